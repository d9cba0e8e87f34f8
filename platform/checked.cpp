#include "platform/checked.h"

#include <cfenv>
#include <string>

#include "platform/status.h"

namespace platform {

std::int16_t AddInt16(std::int16_t a, std::int16_t b) {
  const std::int32_t sum = std::int32_t{a} + std::int32_t{b};
  if (sum < INT16_MIN || sum > INT16_MAX) {
    throw RuntimeError("Overflow: " + std::to_string(a) + " + " + std::to_string(b) +
                       " does not fit in a 16-bit integer");
  }
  return static_cast<std::int16_t>(sum);
}

void ClearFpFlags() { std::feclearexcept(FE_ALL_EXCEPT); }

void RaiseOnFpFault() {
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised == 0) return;
  std::string what;
  if (raised & FE_INVALID) what += " invalid operation";
  if (raised & FE_DIVBYZERO) what += " division by zero";
  if (raised & FE_OVERFLOW) what += " overflow";
  throw RuntimeError("Floating-point error:" + what);
}

float CheckedDivideToSingle(double numerator, double denominator) {
  ClearFpFlags();
  const double quotient = Evaluated(numerator / denominator);
  RaiseOnFpFault();
  return static_cast<float>(quotient);
}

}  // namespace platform
