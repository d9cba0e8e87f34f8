/*
 * Holds the installed Counter; CurrentCounter terminates the program if none is set.
 */
#include "platform/counter.h"

#include <exception>

namespace platform {
namespace {
Counter* current = nullptr;
}  // namespace

Counter& CurrentCounter() {
  if (!current) std::terminate();
  return *current;
}

void SetCounter(Counter* counter) { current = counter; }

}  // namespace platform
