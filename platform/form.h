// Windows and their controls as the program sees them: a definition (data) and an object whose
// handlers the runtime calls, one event at a time. Nothing here knows Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/picture.h"
#include "platform/status.h"

namespace platform {

struct Rgb {
  std::uint8_t red, green, blue;
};

enum class BorderStyle { kNone, kFixedDialog };
enum class WindowState { kNormal, kMaximized };
enum class StartUpPosition { kWindowsDefault, kCenterScreen };

// A window timer control.
struct TimerDefinition {
  const char* name;  // names the timer when it cannot be started
  std::uint32_t intervalMs;
  bool enabled;
};

// An image control: a picture drawn by its window over the background, unstretched.
struct ImageDefinition {
  const char* name;
  PictureData picture;
  int leftTwips, topTwips, widthTwips, heightTwips;
  bool visible;  // false: loaded and moved as any other, but not drawn
};

// Everything fixed about a window; nothing changes it at run time.
struct FormDefinition {
  const char* name;
  const char* caption;
  BorderStyle border;
  bool controlBox, minButton, maxButton;
  WindowState state;
  int clientWidthTwips, clientHeightTwips;  // while not maximised
  StartUpPosition position;
  std::optional<Rgb> backColor;  // nothing: the platform's default window colour
  PictureData picture;           // drawn unscaled from the top-left corner of the client area
  PictureData mouseIcon;         // custom pointer (an icon file); empty: the normal pointer
  PictureData icon;              // empty: no icon of its own
  // Whether the form sees keys before its controls do. Nothing reads it: no control here takes
  // keys, so every key reaches its form whatever this says.
  bool keyPreview;
  std::vector<TimerDefinition> timers;
  std::vector<ImageDefinition> images;
};

class Form;

// An image control of a form at run time.
class Image {
 public:
  Image(Form& owner, std::size_t index);
  Form& Owner() const { return *owner_; }
  const ImageDefinition& Definition() const;
  std::size_t Index() const { return index_; }

  // Writes Left: the control's left edge, in its window's current units.
  Status Left(float value);

 private:
  Form* owner_;
  std::size_t index_;
};

// A window at run time. Its handlers are the events; a form overrides those it handles and
// every other event gets the platform's default behaviour. The runtime keeps the window itself
// (whether it is loaded, its user scale); a form must go while its runtime is still installed.
class Form {
 public:
  explicit Form(const FormDefinition& definition);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormDefinition& Definition() const { return *definition_; }

  // Events.
  virtual void Form_Activate() {}
  virtual void Form_Click() {}
  // Whether the form handles Form_Click: the runtime follows a button only where a click
  // means something (taking the mouse for it costs every click a round of messages).
  virtual bool HandlesClick() const { return false; }
  virtual void Form_KeyDown(std::int16_t& KeyCode, std::int16_t Shift) {
    (void)KeyCode;
    (void)Shift;
  }
  virtual void Form_KeyUp(std::int16_t& KeyCode, std::int16_t Shift) {
    (void)KeyCode;
    (void)Shift;
  }
  // The tick of the timer at `index` in the definition.
  virtual void TimerTick(std::size_t index) { (void)index; }

  // Operations on the window itself.
  Status Scale(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
  Status Hide();
  Status Show();

  // The image controls, in definition order.
  Image& ImageControl(std::size_t index) { return images_.at(index); }

 private:
  const FormDefinition* definition_;
  std::vector<Image> images_;
};

// Ends the program at once, with all its windows; no close path runs.
void End();

}  // namespace platform
