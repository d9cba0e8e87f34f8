// Module1::Delay on a scripted counter: no test really waits.
#include "meter/Module1.h"

#include <gtest/gtest.h>

#include "platform/status.h"
#include "tests/unit/fake_runtime.h"

namespace {

using testing_support::ScriptedCounter;

// One scripted wait: the requested time, the counter's frequency and the readings Delay is
// expected to take, no more and no fewer.
struct DelayCase {
  const char* name;
  float milliseconds;
  std::int64_t frequency;
  std::deque<std::int64_t> readings;  // start reading first; Delay must use every one
};

class DelayReturns : public ::testing::TestWithParam<DelayCase> {};

// Left() of 0 shows that no reading was skipped, and a reading past the script would throw
// Exhausted out of Delay and fail the test. In HighFrequency, 29.30201 ms at 10 MHz is about
// 293020.1 ticks, so 293020 goes on waiting and 293021 ends the wait.
TEST_P(DelayReturns, AtTheFirstReadingStrictlyPastTheTarget) {
  const DelayCase& c = GetParam();
  ScriptedCounter counter(c.frequency, c.readings);
  Module1::Delay(c.milliseconds);
  EXPECT_EQ(counter.Left(), 0u) << "returned before the reading that ends the wait";
  EXPECT_EQ(counter.counterReads, static_cast<int>(c.readings.size()));
  EXPECT_EQ(counter.frequencyReads, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayReturns,
    ::testing::Values(
        // Equality does not end the wait: 30 ticks of a 1000 Hz counter is exactly 30 ms.
        DelayCase{"ThirtyGoesOnAtThirtyEndsAt31", 30, 1000, {0, 1, 29, 30, 31}},
        DelayCase{"TenEndsAtElevenNotTen", 10, 1000, {5000, 5010, 5011}},
        DelayCase{"ZeroEndsAtFirstAdvance", 0, 1000, {7, 7, 7, 8}},
        DelayCase{"ZeroEndsAtOnceIfAlreadyAdvanced", 0, 1000, {7, 8}},
        DelayCase{"NegativeEndsAfterOneReading", -5, 1000, {7, 7}},
        DelayCase{"NegativeEndsEvenOnAStillCounter", -0.001f, 10000000, {0, 0}},
        DelayCase{"StillCounterKeepsWaiting", 1, 1000, {0, 0, 0, 0, 0, 2}},
        DelayCase{"CounterSteppingBackKeepsWaiting", 0, 1000, {100, 50, 99, 100, 101}},
        DelayCase{"HighFrequency", 29.30201f, 10000000, {0, 293020, 293021}}),
    [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

// With frequency 0, every case expects RuntimeError after exactly two readings, the start and one
// more; readings 10 and 20 are there to catch any read after the error.
TEST(Delay, ZeroFrequencyRaisesInTheFirstPassForEveryArgument) {
  for (float milliseconds : {30.0f, 10.0f, 0.0f, -5.0f}) {
    for (std::int64_t first : {0, 5}) {  // 0/0 is invalid, 5/0 a division by zero
      ScriptedCounter counter(0, {0, first, 10, 20});
      EXPECT_THROW(Module1::Delay(milliseconds), platform::RuntimeError) << milliseconds;
      EXPECT_EQ(counter.counterReads, 2) << "no reading after the error";
      EXPECT_EQ(counter.frequencyReads, 1);
    }
  }
}

}  // namespace
