/*
 * Each window and image operation forwards to the installed runtime, which keeps the window's
 * state. An Image holds only its form and its index into the definition's images.
 */
#include "platform/form.h"

#include "platform/runtime.h"

namespace platform {

Image::Image(Form& owner, std::size_t index) : owner_(&owner), index_(index) {}

const ImageDefinition& Image::Definition() const { return owner_->Definition().images[index_]; }

Status Image::Left(float value) { return CurrentRuntime().Left(*this, value); }

Form::Form(const FormDefinition& definition) : definition_(&definition) {
  // Reserving first means no reallocation while the images are added, so references from
  // ImageControl, such as Form1's Image1, stay valid.
  images_.reserve(definition.images.size());
  for (std::size_t i = 0; i < definition.images.size(); ++i) images_.emplace_back(*this, i);
}

Form::~Form() { CurrentRuntime().FormDestroyed(*this); }

Status Form::Scale(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  return CurrentRuntime().Scale(*this, x1, y1, x2, y2);
}

Status Form::Hide() { return CurrentRuntime().Hide(*this); }

Status Form::Show() { return CurrentRuntime().Show(*this); }

void End() { CurrentRuntime().End(); }

}  // namespace platform
