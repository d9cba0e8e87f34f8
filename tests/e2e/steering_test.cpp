// Steering the hand from the keyboard, watched on the screen as the operator sees it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "fixture.h"
#include "hand_watch.h"
#include "travel.h"

namespace e2e {
namespace {

constexpr int kW = kPictureWidth;
constexpr int kH = kPictureHeight;

// One thing the operator does once the hand reaches a place.
struct Action {
  std::function<bool(int position)> when;
  std::function<void()> act;
};

// Watches the hand while playing `actions` in order, each as soon as its condition holds for
// the hand's position, until the hand stands at `end` after the last one or `timeout` has
// passed. The first reading is taken before any action is played.
HandTrace Steer(const VirtualDisplay& display, const std::vector<Action>& actions, int end,
                Millis timeout = kTravelTimeout) {
  std::size_t next = 0;
  return WatchHand(
      display,
      [&](std::optional<int> left) {
        const std::optional<int> position = left ? PositionAt(*left, kW) : std::nullopt;
        if (!position) return false;
        if (next < actions.size() && actions[next].when(*position)) actions[next++].act();
        return next == actions.size() && *position == end;
      },
      timeout);
}

std::function<bool(int)> At(int p) {
  return [p](int position) { return position == p; };
}
std::function<bool(int)> AtLeast(int p) {
  return [p](int position) { return position >= p; };
}
std::function<bool(int)> AtMost(int p) {
  return [p](int position) { return position <= p; };
}

// A held key takes the hand through every position to the top, where it stays while the key
// is held (the key repeats); its release takes the hand back through every position to rest.
TEST(SteeringTest, HeldKeyRaisesHandToTopAndReleaseReturnsItToRest) {
  std::unique_ptr<Session> session = Start(kW, kH);
  ASSERT_NO_FATAL_FAILURE(OpenMeter(*session));
  VirtualDisplay& display = session->display;
  const auto press = [&] { display.KeyDown(XK_a); };
  const auto release = [&] { display.KeyUp(XK_a); };

  EXPECT_TRUE(Travels(Steer(display, {{At(0), press}}, kTopPosition), kW, 0, {+1}, kTopPosition));
  EXPECT_EQ(HandLeftAt(kTopPosition, kW), 878);
  EXPECT_TRUE(ScreenStays(*session, MeterAt(kTopPosition, kW, kH)));

  EXPECT_TRUE(Travels(Steer(display, {{At(kTopPosition), release}}, 0), kW, kTopPosition, {-1}, 0));
  EXPECT_TRUE(ScreenStays(*session, MeterAt(0, kW, kH)));
}

// A release while rising and a press while falling turn the hand where it stands: the next
// step is one unit the other way, nothing skipped or repeated. Four turns in mid-travel, then
// up to the top and back to rest, all in one trace.
TEST(SteeringTest, ReleaseAndPressMidTravelTurnHandOneUnitAtATime) {
  std::unique_ptr<Session> session = Start(kW, kH);
  ASSERT_NO_FATAL_FAILURE(OpenMeter(*session));
  VirtualDisplay& display = session->display;
  const auto press = [&] { display.KeyDown(XK_a); };
  const auto release = [&] { display.KeyUp(XK_a); };

  const HandTrace trace = Steer(display,
                                {{At(0), press},
                                 {AtLeast(100), release},
                                 {AtMost(60), press},
                                 {AtLeast(120), release},
                                 {AtMost(40), press},
                                 {At(kTopPosition), release}},
                                0, 4 * kTravelTimeout);
  EXPECT_TRUE(Travels(trace, kW, 0, {+1, -1, +1, -1, +1, -1}, 0));
  EXPECT_TRUE(ScreenStays(*session, MeterAt(0, kW, kH)));
}

// Modifier keys and the keys that open a window's menu steer like any other, one after the
// other in one run: none of them may leave the window in a mode that keeps the next key from
// steering.
TEST(SteeringTest, ModifierAndMenuKeysSteerLikeAnyKey) {
  std::unique_ptr<Session> session = Start(kW, kH);
  ASSERT_NO_FATAL_FAILURE(OpenMeter(*session));
  VirtualDisplay& display = session->display;

  const struct {
    const char* name;
    unsigned long keysym;
  } keys[] = {{"Alt", XK_Alt_L},
              {"F10", XK_F10},
              {"Shift", XK_Shift_L},
              {"Control", XK_Control_L},
              {"Alt Gr", XK_ISO_Level3_Shift},
              {"A", XK_a}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.name);
    const HandTrace trace = Steer(display,
                                  {{At(0), [&] { display.KeyDown(key.keysym); }},
                                   {AtLeast(20), [&] { display.KeyUp(key.keysym); }}},
                                  0);
    ASSERT_TRUE(Travels(trace, kW, 0, {+1, -1}, 0));
  }
  EXPECT_TRUE(ScreenStays(*session, MeterAt(0, kW, kH)));
}

// Esc ends the program at once, at rest and mid-travel with a modifier held; it is never
// released, so only its key-down can have done it.
struct EscCase {
  const char* name;
  unsigned long heldKey;  // 0: none, the hand at rest
};

class EscTest : public testing::TestWithParam<EscCase> {};

TEST_P(EscTest, EscKeyDownEndsProgram) {
  std::unique_ptr<Session> session = Start(kW, kH);
  ASSERT_NO_FATAL_FAILURE(OpenMeter(*session));
  VirtualDisplay& display = session->display;

  if (GetParam().heldKey) {
    display.KeyDown(GetParam().heldKey);
    ASSERT_TRUE(WatchHand(
                    display,
                    [&](std::optional<int> left) { return left && *left >= HandLeftAt(60, kW); },
                    kTravelTimeout)
                    .done);
  }
  display.KeyDown(XK_Escape);
  EXPECT_EQ(session->program.WaitForExit(kScreenTimeout), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Steering, EscTest,
                         testing::Values(EscCase{"AtRest", 0}, EscCase{"MidTravel", XK_Shift_L}),
                         [](const testing::TestParamInfo<EscCase>& info) {
                           return std::string(info.param.name);
                         });

// A key released while another program has the focus is never seen: the hand goes on to the
// top and stays there. Once a click makes the meter window active again, a press and a
// release bring the hand back to rest, and Esc ends the program.
TEST(SteeringTest, ReleaseWhileAnotherWindowHasFocusIsNotSeen) {
  std::unique_ptr<Session> session = Start(kW, kH);
  ASSERT_NO_FATAL_FAILURE(OpenMeter(*session));
  VirtualDisplay& display = session->display;

  display.KeyDown(XK_a);
  ASSERT_TRUE(Steer(display, {}, 30).done);
  display.FocusElsewhere();
  display.KeyUp(XK_a);
  ASSERT_TRUE(Steer(display, {}, kTopPosition).done) << "the hand did not go on to the top";
  EXPECT_TRUE(ScreenStays(*session, MeterAt(kTopPosition, kW, kH)));

  // Back from the other program, the operator clicks the meter: the click makes it the active
  // window again, and only the active window gets the keys.
  display.CloseElsewhere();
  display.Click(kW / 2, kH / 2);
  const HandTrace trace = Steer(display,
                                {{AtLeast(0), [&] { display.KeyDown(XK_a); }},
                                 {AtLeast(0), [&] { display.KeyUp(XK_a); }}},
                                0);
  EXPECT_TRUE(trace.done) << "the hand did not come back to rest";
  display.KeyDown(XK_Escape);
  EXPECT_EQ(session->program.WaitForExit(kScreenTimeout), std::optional<int>(0));
}

// Thousands of random presses and releases of many keys, faster than the program steps: it
// keeps running, and once every key is up the hand returns to rest. Left out are Esc and the
// combinations that mean something to the platform rather than to the program (Alt+F4
// closes a window, Alt+Space opens its window menu, Alt+Tab switches windows) and the lock
// keys, whose state would outlive the test.
TEST(SteeringTest, KeyStormLeavesProgramRunningAndHandAtRest) {
  std::unique_ptr<Session> session = Start(kW, kH);
  ASSERT_NO_FATAL_FAILURE(OpenMeter(*session));
  VirtualDisplay& display = session->display;

  std::vector<unsigned long> keys = {
      XK_Shift_L, XK_Shift_R, XK_Control_L, XK_Control_R, XK_Alt_L, XK_F1,    XK_F2,    XK_F3,
      XK_F5,      XK_F6,      XK_F7,        XK_F8,        XK_F9,    XK_F10,   XK_F11,   XK_F12,
      XK_Left,    XK_Right,   XK_Up,        XK_Down,      XK_Home,  XK_End,   XK_Prior, XK_Next,
      XK_Insert,  XK_Delete,  XK_Return,    XK_BackSpace, XK_minus, XK_equal, XK_comma, XK_period};
  for (unsigned long k = XK_a; k <= XK_z; ++k) keys.push_back(k);
  for (unsigned long k = XK_0; k <= XK_9; ++k) keys.push_back(k);

  std::mt19937 random(20240611);
  std::vector<bool> down(keys.size(), false);
  for (int i = 0; i < 4000; ++i) {
    const std::size_t k = random() % keys.size();
    if (down[k]) {
      display.KeyUp(keys[k]);
    } else {
      display.KeyDown(keys[k]);
    }
    down[k] = !down[k];
  }
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (down[k]) display.KeyUp(keys[k]);
  }

  EXPECT_TRUE(ScreenBecomes(display, MeterAt(0, kW, kH), 2 * kTravelTimeout));
  EXPECT_TRUE(session->program.Running());
  EXPECT_TRUE(ScreenStays(*session, MeterAt(0, kW, kH)));
}

}  // namespace
}  // namespace e2e
