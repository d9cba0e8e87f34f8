// Checked arithmetic: 16-bit signed addition that raises on overflow, and the floating-point
// fault test (invalid operation, division by zero, overflow; inexact and underflow pass).
#pragma once

#include <cstdint>

namespace platform {

// a + b in 16-bit signed arithmetic; raises the overflow run-time error instead of wrapping.
std::int16_t AddInt16(std::int16_t a, std::int16_t b);

// Clears every floating-point exception flag.
void ClearFpFlags();

// Raises the floating-point run-time error if invalid operation, division by zero or overflow
// is flagged since the flags were last cleared.
void RaiseOnFpFault();

// Returns v after it has really been computed. The flags are read through library calls that
// the compiler does not see as depending on the arithmetic, so without this it could compute
// a value after the test that is meant to check it.
inline double Evaluated(double v) {
  volatile double forced = v;
  return forced;
}

// numerator / denominator in double precision with the fault test, rounded to single precision.
float CheckedDivideToSingle(double numerator, double denominator);

}  // namespace platform
