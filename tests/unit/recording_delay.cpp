/*
 * Replaces Module1::Delay for tests: each call appends its milliseconds to a process-wide list
 * instead of waiting.
 */
#include "tests/unit/recording_delay.h"

#include "meter/Module1.h"

namespace testing_support {

std::vector<float>& RecordedDelays() {
  static std::vector<float> delays;
  return delays;
}

}  // namespace testing_support

void Module1::Delay(float milliseconds) { testing_support::RecordedDelays().push_back(milliseconds); }
