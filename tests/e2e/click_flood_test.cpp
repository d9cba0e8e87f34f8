// A flood of mouse clicks on the meter window, which handles no click, while a key is held:
// the hand goes on to the top, and Esc sent right after a flood still ends the program. How
// long a flood holds the hand up depends on the machine and on Wine as much as on the program
// (under Wine every mouse event over a full-screen window costs several round trips between
// processes, for a minimal program as much as for the meter): it is printed, not asserted.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "fixture.h"
#include "hand_watch.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClicks = 1000;
constexpr Millis kFloodSpan(1400);

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

TEST(ClickFloodTest, HeldKeyTakesTheHandToTheTopAndEscStillEnds) {
  constexpr int kW = kPictureWidth, kH = kPictureHeight;
  std::unique_ptr<Session> session = Start(kW, kH);
  ASSERT_NO_FATAL_FAILURE(OpenMeter(*session));
  VirtualDisplay& display = session->display;

  display.KeyDown(XK_a);
  ASSERT_TRUE(WatchHand(display, [&](std::optional<int> left) { return left && *left >= HandLeftAt(10, kW); },
                        kTravelTimeout)
                  .done);
  std::thread flood([&] { display.FloodClicks(kW / 2, kH / 2, kClicks, kFloodSpan); });
  const HandTrace trace = WatchHand(
      display, [&](std::optional<int> left) { return left && *left == HandLeftAt(kTopPosition, kW); },
      kTravelTimeout);
  flood.join();
  double longest = 0;
  for (std::size_t i = 1; i < trace.changes.size(); ++i) {
    longest = std::max(longest, Ms(trace.changes[i].to - trace.changes[i - 1].to));
  }
  std::printf("longest pause of the hand during the flood: %.0f ms\n", longest);
  EXPECT_TRUE(trace.done) << "the hand did not reach the top";
  EXPECT_EQ(display.CursorOpaquePixels(), 0);

  display.FloodClicks(kW / 2, kH / 2, kClicks, kFloodSpan);
  const auto esc = Clock::now();
  display.KeyDown(XK_Escape);
  EXPECT_EQ(session->program.WaitForExit(kScreenTimeout), std::optional<int>(0));
  std::printf("Esc right after a flood ended the program in %.0f ms\n", Ms(Clock::now() - esc));
}

}  // namespace
}  // namespace e2e
