// Form1's handlers: the user scale, key steering, the pointer step and its pacing.
#include "meter/Form1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "platform/status.h"
#include "tests/unit/fake_runtime.h"
#include "tests/unit/recording_delay.h"

namespace {

using testing_support::FakeRuntime;
using testing_support::RecordedDelays;

// runtime is declared before form, so the fake is installed before the form is built and removed
// only after the form is destroyed. SetUp empties RecordedDelays(), so each test counts only the
// delays of its own ticks.
class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override { RecordedDelays().clear(); }

  // Key 65 with no modifiers stands for any ordinary key; the steering test shows that the code
  // and shift do not change the outcome.
  void KeyDown(std::int16_t code = 65, std::int16_t shift = 0) { form.Form_KeyDown(code, shift); }
  void KeyUp(std::int16_t code = 65, std::int16_t shift = 0) { form.Form_KeyUp(code, shift); }
  void Tick() { form.Timer1_Timer(); }
  // Ticks only while Position lies strictly between 0 and 180, so a call at either end does
  // nothing. The limit stops a pointer that never gets there from hanging the test.
  void TickUntilStill(int limit = 1000) {
    for (int i = 0; i < limit && form.Position > 0 && form.Position < 180; ++i) Tick();
  }
  // Writes the public fields directly, which reaches states the handlers never make, such as -5 or
  // a direction of 32767.
  void SetState(std::int16_t position, std::int16_t direction) {
    form.Position = position;
    form.Direction = direction;
  }

  FakeRuntime runtime;
  Form1 form;
};

// Eight significant digits, as the table below is written: 29.30201f prints as "29.30201" and
// 20.0f prints as "20".
std::string Printed(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8g", value);
  return text;
}

TEST_F(Form1Test, NewWindowRestsWithBothFieldsZero) {
  EXPECT_EQ(form.Position, 0);
  EXPECT_EQ(form.Direction, 0);
}

TEST_F(Form1Test, ActivationSetsTheUserScaleEveryTimeAndMovesNothing) {
  SetState(57, -1);
  form.Form_Activate();
  form.Form_Activate();
  EXPECT_EQ(runtime.log, (std::vector<std::string>{"Scale Form1 0 1 210 -1", "Scale Form1 0 1 210 -1"}));
  EXPECT_EQ(form.Position, 57);
  EXPECT_EQ(form.Direction, -1);
}

// RunEvent applies the default handling. The failed Scale is logged first, then the timers stop,
// the message carries the status and its description, and the program terminates with the runtime
// error code.
TEST_F(Form1Test, FailingScaleGoesToTheDefaultHandling) {
  runtime.failNext["Scale"] = -7;
  platform::RunEvent(runtime, [&] { form.Form_Activate(); });
  ASSERT_EQ(runtime.log.size(), 4u);
  EXPECT_EQ(runtime.log[1], "StopTimers");
  EXPECT_NE(runtime.log[2].find("Scale failed (status -7): fake failure -7"), std::string::npos) << runtime.log[2];
  EXPECT_EQ(runtime.log[3], "Terminate " + std::to_string(platform::kRuntimeErrorExitCode));
}

// What one event does in each of the pointer's states.
struct StateCase {
  const char* name;
  std::int16_t position, direction;
  char event;  // 'D' key down, 'U' key up, 'T' tick
  std::int16_t newPosition, newDirection;
  std::vector<float> lefts;  // where the hand was moved
};

// Each row starts from one state, fires one event, and gives the new fields and every hand move.
class Form1StateTable : public Form1Test, public ::testing::WithParamInterface<StateCase> {};

TEST_P(Form1StateTable, EventChangesStateAsTabulated) {
  const StateCase& c = GetParam();
  SetState(c.position, c.direction);
  if (c.event == 'D') KeyDown();
  if (c.event == 'U') KeyUp();
  if (c.event == 'T') Tick();
  EXPECT_EQ(form.Position, c.newPosition);
  EXPECT_EQ(form.Direction, c.newDirection);
  EXPECT_EQ(runtime.lefts, c.lefts);
  // Every move is paced, and only a move is.
  EXPECT_EQ(RecordedDelays().size(), c.lefts.size());
}

// The rules the rows encode: key down sets Direction 1 and lifts a resting 0 to 1 without a move.
// Key up sets Direction -1 and drops a top 180 to 179 without a move. A tick steps one unit and
// moves the hand only while Position lies strictly between 0 and 180, so 0, 180 and out-of-range
// values stay put.
INSTANTIATE_TEST_SUITE_P(
    States, Form1StateTable,
    ::testing::Values(StateCase{"RestBeforeAnyKey_Down", 0, 0, 'D', 1, 1, {}},
                      StateCase{"RestBeforeAnyKey_Up", 0, 0, 'U', 0, -1, {}},
                      StateCase{"RestBeforeAnyKey_Tick", 0, 0, 'T', 0, 0, {}},
                      StateCase{"Rest_Down", 0, -1, 'D', 1, 1, {}},
                      StateCase{"Rest_Up", 0, -1, 'U', 0, -1, {}},
                      StateCase{"Rest_Tick", 0, -1, 'T', 0, -1, {}},
                      StateCase{"Rising_Down", 100, 1, 'D', 100, 1, {}},
                      StateCase{"Rising_Up", 100, 1, 'U', 100, -1, {}},
                      StateCase{"Rising_Tick", 100, 1, 'T', 101, 1, {101}},
                      StateCase{"RisingToTop_Tick", 179, 1, 'T', 180, 1, {180}},
                      StateCase{"RisingNextToTop_Up", 179, 1, 'U', 179, -1, {}},
                      StateCase{"Top_Down", 180, 1, 'D', 180, 1, {}},
                      StateCase{"Top_Up", 180, 1, 'U', 179, -1, {}},
                      StateCase{"Top_Tick", 180, 1, 'T', 180, 1, {}},
                      StateCase{"Falling_Down", 100, -1, 'D', 100, 1, {}},
                      StateCase{"FallingNextToRest_Down", 1, -1, 'D', 1, 1, {}},
                      StateCase{"Falling_Up", 100, -1, 'U', 100, -1, {}},
                      StateCase{"Falling_Tick", 100, -1, 'T', 99, -1, {99}},
                      StateCase{"FallingToRest_Tick", 1, -1, 'T', 0, -1, {0}},
                      StateCase{"BelowRange_Tick", -5, 1, 'T', -5, 1, {}},
                      StateCase{"AboveRange_Tick", 200, -1, 'T', 200, -1, {}}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// The delay of the step to each new position 0..180, as the bits of the single-precision value
// passed to Delay. Worked out apart from the program, at high precision; the same for any sine
// within two units in the last place, so every correct platform library must give these bits.
constexpr std::uint32_t kDelayBits[181] = {
    0x41F00000, 0x41ED3526, 0x41EA6A84, 0x41E7A052, 0x41E4D6C6, 0x41E20E1A,
    0x41DF4684, 0x41DC803B, 0x41D9BB78, 0x41D6F872, 0x41D4375F, 0x41D17877,
    0x41CEBBF0, 0x41CC0201, 0x41C94AE1, 0x41C696C6, 0x41C3E5E5, 0x41C13874,
    0x41BE8EAA, 0x41BBE8BA, 0x41B946DB, 0x41B6A940, 0x41B4101D, 0x41B17BA7,
    0x41AEEC11, 0x41AC618E, 0x41A9DC51, 0x41A75C8D, 0x41A4E272, 0x41A26E33,
    0x41A00000, 0x419D980A, 0x419B3682, 0x4198DB96, 0x41968775, 0x41943A4F,
    0x4191F451, 0x418FB5A8, 0x418D7E82, 0x418B4F09, 0x4189276B, 0x418707D2,
    0x4184F069, 0x4182E159, 0x4180DACB, 0x417DB9D0, 0x4179CFAF, 0x4175F781,
    0x41723193, 0x416E7E31, 0x416ADDA4, 0x41675034, 0x4163D629, 0x41606FC7,
    0x415D1D54, 0x4159DF11, 0x4156B53E, 0x4153A01B, 0x41509FE6, 0x414DB4DB,
    0x414ADF33, 0x41481F27, 0x414574EF, 0x4142E0BF, 0x414062CB, 0x413DFB44,
    0x413BAA5B, 0x4139703E, 0x41374D19, 0x41354117, 0x41334C61, 0x41316F1E,
    0x412FA973, 0x412DFB84, 0x412C6571, 0x412AE75B, 0x41298160, 0x4128339B,
    0x4126FE26, 0x4125E11A, 0x4124DC8D, 0x4123F092, 0x41231D3D, 0x4122629F,
    0x4121C0C4, 0x412137BB, 0x4120C78E, 0x41207045, 0x412031E7, 0x41200C7A,
    0x41200000, 0x41200C7A, 0x412031E7, 0x41207045, 0x4120C78E, 0x412137BB,
    0x4121C0C4, 0x4122629F, 0x41231D3D, 0x4123F092, 0x4124DC8D, 0x4125E11A,
    0x4126FE26, 0x4128339B, 0x41298160, 0x412AE75B, 0x412C6571, 0x412DFB84,
    0x412FA973, 0x41316F1E, 0x41334C61, 0x41354117, 0x41374D19, 0x4139703E,
    0x413BAA5B, 0x413DFB44, 0x414062CB, 0x4142E0BF, 0x414574EF, 0x41481F27,
    0x414ADF33, 0x414DB4DB, 0x41509FE6, 0x4153A01B, 0x4156B53E, 0x4159DF11,
    0x415D1D54, 0x41606FC7, 0x4163D629, 0x41675034, 0x416ADDA4, 0x416E7E31,
    0x41723193, 0x4175F781, 0x4179CFAF, 0x417DB9D0, 0x4180DACB, 0x4182E159,
    0x4184F069, 0x418707D2, 0x4189276B, 0x418B4F09, 0x418D7E82, 0x418FB5A8,
    0x4191F451, 0x41943A4F, 0x41968775, 0x4198DB96, 0x419B3682, 0x419D980A,
    0x41A00000, 0x41A26E33, 0x41A4E272, 0x41A75C8D, 0x41A9DC51, 0x41AC618E,
    0x41AEEC11, 0x41B17BA7, 0x41B4101D, 0x41B6A940, 0x41B946DB, 0x41BBE8BA,
    0x41BE8EAA, 0x41C13874, 0x41C3E5E5, 0x41C696C6, 0x41C94AE1, 0x41CC0201,
    0x41CEBBF0, 0x41D17877, 0x41D4375F, 0x41D6F872, 0x41D9BB78, 0x41DC803B,
    0x41DF4684, 0x41E20E1A, 0x41E4D6C6, 0x41E7A052, 0x41EA6A84, 0x41ED3526,
    0x41F00000,
};

// The delays of the steps to `positions`, in order, as bits.
std::vector<std::uint32_t> ExpectedDelayBits(const std::vector<float>& positions) {
  // Each position must be a whole number from 0 to 180, because it indexes kDelayBits.
  std::vector<std::uint32_t> bits;
  for (float p : positions) bits.push_back(kDelayBits[static_cast<int>(p)]);
  return bits;
}

// Copies each float's bits so that delays are compared exactly, to the last bit, not within a
// tolerance.
std::vector<std::uint32_t> RecordedDelayBits() {
  std::vector<std::uint32_t> bits;
  for (float d : RecordedDelays()) {
    std::uint32_t b;
    std::memcpy(&b, &d, sizeof b);
    bits.push_back(b);
  }
  return bits;
}

// Inclusive at both ends and counting down when from exceeds to: Range(2, 5) is 2, 3, 4, 5, and
// Range(178, 0) has 179 values.
std::vector<float> Range(int from, int to) {
  std::vector<float> values;
  for (int p = from; from <= to ? p <= to : p >= to; p += from <= to ? 1 : -1) values.push_back(float(p));
  return values;
}

// Key down at rest lifts Position to 1 without a move, so the first tick moves the hand to 2 and
// the rise makes 179 moves, 2 through 180.
TEST_F(Form1Test, FullRiseFromRestSkipsOneAndStopsAtTheTop) {
  KeyDown();
  TickUntilStill();
  for (int i = 0; i < 5; ++i) {  // held: repeated key-downs and ticks change nothing more
    KeyDown();
    Tick();
  }
  EXPECT_EQ(runtime.lefts, Range(2, 180));
  EXPECT_EQ(form.Position, 180);
  ASSERT_EQ(RecordedDelays().size(), 179u);
  EXPECT_EQ(RecordedDelayBits(), ExpectedDelayBits(Range(2, 180)));
  // The sum of all 179 delays, about 3.08 seconds for the whole sweep.
  const double total = std::accumulate(RecordedDelays().begin(), RecordedDelays().end(), 0.0);
  EXPECT_NEAR(total, 3078.576, 0.0005);
}

// Key up at the top drops Position to 179 without a move, so the fall moves the hand from 178 down
// to 0; the extra tick at 0 must move nothing.
TEST_F(Form1Test, FullFallFromTheTopSkips179AndStopsAtRest) {
  SetState(180, 1);
  KeyUp();
  TickUntilStill();
  Tick();
  EXPECT_EQ(runtime.lefts, Range(178, 0));
  EXPECT_EQ(form.Position, 0);
  EXPECT_EQ(RecordedDelayBits(), ExpectedDelayBits(Range(178, 0)));
  const double total = std::accumulate(RecordedDelays().begin(), RecordedDelays().end(), 0.0);
  EXPECT_NEAR(total, 3078.576, 0.0005);
}

// A key down then key up at rest leaves Position 1 falling, so the next tick moves the hand to 0.
// At the top, the reverse order leaves 179 rising, and the tick moves it to 180. Both steps are
// paced by the 30 ms of the ends.
TEST_F(Form1Test, PressAndReleaseBeforeATickLeavesTheHandWhereItStands) {
  KeyDown();
  KeyUp();
  EXPECT_EQ(form.Position, 1);
  Tick();
  SetState(180, 1);
  KeyUp();
  KeyDown();
  EXPECT_EQ(form.Position, 179);
  Tick();
  EXPECT_EQ(runtime.lefts, (std::vector<float>{0, 180}));
  EXPECT_EQ(RecordedDelays(), (std::vector<float>{30, 30}));
}

// A reversal never jumps: the next tick steps one unit the other way from the current position, as
// 101 to 100 and 1 to 2 show.
TEST_F(Form1Test, ReversalsTurnTheHandOneUnitFromWhereItStands) {
  SetState(100, 1);
  Tick();      // 101
  KeyUp();
  Tick();      // 100
  Tick();      // 99
  KeyDown();
  Tick();      // 100
  SetState(2, -1);
  Tick();      // 1
  KeyDown();
  Tick();      // 2
  EXPECT_EQ(runtime.lefts, (std::vector<float>{101, 100, 99, 100, 1, 2}));
}

// The codes include modifier keys and -1; code is a variable and is checked after each call, and
// Position must stay 50 throughout.
TEST_F(Form1Test, EveryKeyAndModifierStatesSteerAlikeAndKeyCodeIsLeftAsItWas) {
  const std::int16_t keys[] = {16, 17, 18, 20, 65, 91, 112, 121, 144, 255, -1};
  for (std::int16_t key : keys) {
    for (std::int16_t shift : {0, 1, 2, 4, 7}) {
      SetState(50, -1);
      std::int16_t code = key;
      form.Form_KeyDown(code, shift);
      EXPECT_EQ(code, key);
      EXPECT_EQ(form.Direction, 1) << key;
      form.Form_KeyUp(code, shift);
      EXPECT_EQ(code, key);
      EXPECT_EQ(form.Direction, -1) << key;
      EXPECT_EQ(form.Position, 50);
    }
  }
  EXPECT_TRUE(runtime.log.empty());  // no key but Esc ends the program
}

// Esc first steers as a key down would, lifting a resting 0 to 1, and only then logs End. It is
// pressed with and without a modifier, so each case expects two End entries.
TEST_F(Form1Test, EscSetsTheFieldsFirstThenEnds) {
  struct Case {
    std::int16_t position, direction, endPosition;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{0, -1, 1}, Case{90, -1, 90}, Case{180, 1, 180}}) {
    SetState(c.position, c.direction);
    runtime.log.clear();
    for (std::int16_t shift : {0, 4}) {
      KeyDown(27, shift);
      EXPECT_EQ(form.Position, c.endPosition);
      EXPECT_EQ(form.Direction, 1);
    }
    EXPECT_EQ(runtime.log, (std::vector<std::string>{"End", "End"}));
  }
  runtime.log.clear();
  KeyUp(27);  // only its key-down ends the program
  EXPECT_TRUE(runtime.log.empty());
}

TEST_F(Form1Test, PacingIsSymmetricAndMatchesItsTable) {
  std::vector<float> delay(181);
  for (int p = 0; p <= 180; ++p) {
    // Reach new position p by one tick: rising from p-1, or falling from p+1 near rest.
    if (p >= 2) SetState(std::int16_t(p - 1), 1);
    else SetState(std::int16_t(p + 1), -1);
    // Clearing before each tick leaves exactly the one delay of that step.
    RecordedDelays().clear();
    Tick();
    ASSERT_EQ(RecordedDelays().size(), 1u) << p;
    delay[p] = RecordedDelays()[0];
  }
  for (int p = 0; p <= 180; ++p) {
    EXPECT_EQ(delay[p], delay[180 - p]) << p;  // to the last bit
    // Every delay lies between 10 ms at position 90 and 30 ms at either end.
    EXPECT_GE(delay[p], 10.0f);
    EXPECT_LE(delay[p], 30.0f);
  }
  const struct {
    int position;
    const char* delay;
  } table[] = {{0, "30"},       {1, "29.650951"},  {2, "29.30201"},   {10, "26.527037"}, {30, "20"},
               {45, "15.857864"}, {60, "12.679492"}, {90, "10"},        {150, "20"},       {180, "30"}};
  // Values such as 29.650951 are checked as printed, and the exact ones follow as equalities.
  for (const auto& row : table) EXPECT_EQ(Printed(delay[row.position]), row.delay) << row.position;
  EXPECT_EQ(delay[30], 20.0f);
  EXPECT_EQ(delay[90], 10.0f);
  EXPECT_EQ(delay[180], 30.0f);
}

// The failing Left is logged with the new position 101, so Position changes before the move, and
// no delay is recorded after the error.
TEST_F(Form1Test, FailingMoveRaisesWithThePositionAlreadyNewAndNoDelay) {
  SetState(100, 1);
  runtime.failNext["Left"] = -2147467259;
  platform::RunEvent(runtime, [&] { Tick(); });
  EXPECT_EQ(form.Position, 101);
  EXPECT_TRUE(RecordedDelays().empty());
  ASSERT_EQ(runtime.log.size(), 4u);
  EXPECT_EQ(runtime.log[0], "Left Image1 101");
  EXPECT_EQ(runtime.log[1], "StopTimers");
  EXPECT_NE(runtime.log[2].find("Left failed"), std::string::npos);
  EXPECT_EQ(runtime.log[3], "Terminate " + std::to_string(platform::kRuntimeErrorExitCode));
}

// 100 + 32767 does not fit in 16 bits, so the tick must raise before storing a position or moving
// the hand.
TEST_F(Form1Test, StepThatWouldOverflowRaisesAndLeavesThePosition) {
  SetState(100, 32767);  // out of the handlers' reach; shows the sum is checked
  EXPECT_THROW(Tick(), platform::RuntimeError);
  EXPECT_EQ(form.Position, 100);
  EXPECT_TRUE(runtime.lefts.empty());
  EXPECT_TRUE(RecordedDelays().empty());
}

}  // namespace
