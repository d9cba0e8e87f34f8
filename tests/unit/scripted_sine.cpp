/*
 * Defines platform::Sin for tests: returns the scripted result or the library sine, then raises
 * any scripted flags and resets the script for the next call.
 */
#include "tests/unit/scripted_sine.h"

#include <cfenv>
#include <cmath>

#include "platform/numeric.h"

namespace testing_support {

SineScript& NextSine() {
  static SineScript script;
  return script;
}

}  // namespace testing_support

double platform::Sin(double radians) {
  testing_support::SineScript& script = testing_support::NextSine();
  const double result = script.result ? *script.result : std::sin(radians);
  if (script.raises) std::feraiseexcept(script.raises);
  script = {};
  return result;
}
