#include "platform/checked.h"

#include <cfenv>
#include <string>

#include "platform/status.h"

#if defined(__i386__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace platform {

#if defined(__i386__) || defined(__x86_64__)
// The flags of both units, read and cleared directly. MinGW's <cfenv> functions ask the
// processor whether it has SSE (cpuid) on every call, which a virtual machine traps: far too
// slow for every pass of a busy-wait. The program is built for SSE2; the library's own code
// (the sine) may still use the x87 unit, so both are covered. The flag bits are the same in
// the x87 status word, in MXCSR and in FE_*.
namespace {
constexpr unsigned kFlagBits = 0x3F;

int RaisedFlags(int which) {
  unsigned short x87 = 0;
  __asm__ volatile("fnstsw %0" : "=am"(x87));
  return static_cast<int>((x87 | _mm_getcsr()) & kFlagBits) & which;
}
}  // namespace

void ClearFpFlags() {
  __asm__ volatile("fnclex");
  _mm_setcsr(_mm_getcsr() & ~kFlagBits);
}
#else
namespace {
int RaisedFlags(int which) { return std::fetestexcept(which); }
}  // namespace

void ClearFpFlags() { std::feclearexcept(FE_ALL_EXCEPT); }
#endif

std::int16_t AddInt16(std::int16_t a, std::int16_t b) {
  const std::int32_t sum = std::int32_t{a} + std::int32_t{b};
  if (sum < INT16_MIN || sum > INT16_MAX) {
    throw RuntimeError("Overflow: " + std::to_string(a) + " + " + std::to_string(b) +
                       " does not fit in a 16-bit integer");
  }
  return static_cast<std::int16_t>(sum);
}

void RaiseOnFpFault() {
  const int raised = RaisedFlags(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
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
