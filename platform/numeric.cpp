/*
 * Forwards the platform sine to the C library's std::sin, unchanged.
 */
#include "platform/numeric.h"

#include <cmath>

namespace platform {

double Sin(double radians) { return std::sin(radians); }

}  // namespace platform
