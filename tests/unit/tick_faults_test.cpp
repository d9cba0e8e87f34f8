// Form1's tick when floating-point flags are raised around it: a fault of the angle or of the
// delay raises the floating-point run-time error, at its own step; what the sine or the move of
// the hand leaves in the flags is cleared and changes nothing. No value in use makes the
// arithmetic fault, so the faults are planted: flags already raised when the tick starts stand
// in for a fault of the degree factor or the angle, and a scripted sine for one of the delay.
#include <gtest/gtest.h>

#include <cfenv>
#include <optional>
#include <string>
#include <vector>

#include "meter/Form1.h"
#include "platform/checked.h"
#include "platform/status.h"
#include "tests/unit/fake_runtime.h"
#include "tests/unit/recording_delay.h"
#include "tests/unit/scripted_sine.h"

namespace {

using testing_support::FakeRuntime;
using testing_support::NextSine;
using testing_support::RecordedDelays;

struct FaultCase {
  const char* name;
  int raisedBeforeTick;         // flags standing in for the angle's arithmetic
  std::optional<double> sine;   // what the sine gives; nothing: the true sine
  int sineRaises, leftRaises;   // flags that the sine and the move leave behind
  bool faults;                  // the tick raises the floating-point run-time error
  bool moves;                   // the hand was moved before that
};

constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

class TickFaults : public ::testing::TestWithParam<FaultCase> {
 protected:
  // One tick from 100 rising, started with the given flags raised; gives the error's text.
  std::optional<std::string> Tick(Form1& form, int raised) {
    form.Position = 100;
    form.Direction = 1;
    RecordedDelays().clear();
    platform::ClearFpFlags();
    if (raised) std::feraiseexcept(raised);
    try {
      form.Timer1_Timer();
    } catch (const platform::RuntimeError& error) {
      return std::string(error.what());
    }
    return std::nullopt;
  }

  FakeRuntime runtime;
};

TEST_P(TickFaults, FaultRaisesAtItsStepAndLeftoverFlagsAreHarmless) {
  const FaultCase& c = GetParam();
  Form1 form;
  ASSERT_EQ(Tick(form, 0), std::nullopt);
  const std::vector<float> cleanDelays = RecordedDelays();
  runtime.lefts.clear();

  NextSine() = {c.sine, c.sineRaises};
  runtime.leftRaises = c.leftRaises;
  const std::optional<std::string> error = Tick(form, c.raisedBeforeTick);

  EXPECT_EQ(form.Position, 101) << "the new position is stored before the arithmetic is checked";
  if (c.faults) {
    ASSERT_TRUE(error) << "no run-time error";
    EXPECT_EQ(error->rfind("Floating-point error:", 0), 0u) << *error;
    EXPECT_TRUE(RecordedDelays().empty()) << "a faulty tick must not wait";
  } else {
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(RecordedDelays(), cleanDelays) << "the same wait as a tick without the flags";
  }
  EXPECT_EQ(runtime.lefts, c.moves ? std::vector<float>{101} : std::vector<float>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickFaults,
    ::testing::Values(
        // The angle: checked before the hand moves.
        FaultCase{"AngleInvalid", FE_INVALID, {}, 0, 0, true, false},
        FaultCase{"AngleDivisionByZero", FE_DIVBYZERO, {}, 0, 0, true, false},
        FaultCase{"AngleOverflow", FE_OVERFLOW, {}, 0, 0, true, false},
        FaultCase{"AngleInexactAndUnderflowPass", FE_INEXACT | FE_UNDERFLOW, {}, 0, 0, false, true},
        // The delay: checked after the move, before the wait.
        FaultCase{"DelayOverflowsUp", 0, 1e308, 0, 0, true, true},
        FaultCase{"DelayOverflowsDown", 0, -1e308, 0, 0, true, true},
        // Flags that the sine or the move leave are cleared before the delay is checked.
        FaultCase{"SineLeavesFlags", 0, {}, kFaults, 0, false, true},
        FaultCase{"MoveLeavesFlags", 0, {}, 0, kFaults, false, true},
        FaultCase{"BothLeaveFlags", 0, {}, kFaults, kFaults, false, true}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
