// What the end-to-end tests share: the program and pictures they were built against, and the
// steps that every test takes on its way to the meter window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "meter_screen.h"
#include "picture.h"
#include "process.h"
#include "virtual_display.h"
#include "wine.h"

namespace e2e {

// Generous bounds: they only decide how long a failing test waits, never whether a slow
// machine passes.
constexpr Millis kStartTimeout(60000);  // Wine's first start in a fresh prefix included
constexpr Millis kScreenTimeout(15000);
constexpr Millis kTravelTimeout(30000);  // a full travel takes about 3.1 s
// How long a test watches for something that must not happen (a key or click that does
// nothing); only its absence is asserted, so a slow machine can make it pass, never fail.
constexpr Millis kQuietTime(500);

inline const Image& SplashPicture() {
  static const Image picture = LoadBmp(std::string(ZEPH_ASSETS_DIR) + "/splash.bmp");
  return picture;
}
inline const Image& ScalePicture() {
  static const Image picture = LoadBmp(std::string(ZEPH_ASSETS_DIR) + "/scale.bmp");
  return picture;
}
inline const Image& HandPicture() {
  static const Image picture = LoadBmp(std::string(ZEPH_ASSETS_DIR) + "/hand.bmp");
  return picture;
}

inline Image MeterAt(int position, int width, int height) {
  return MeterScreen(width, height, ScalePicture(), HandPicture(), HandLeftAt(position, width));
}

// The program on a screen of its own. Fails the test (rather than skipping it) when the
// program or the template prefix is missing.
inline std::unique_ptr<Session> Start(int width, int height) {
  return std::make_unique<Session>(ZEPH_EXE, ZEPH_E2E_PREFIX, width, height);
}

// Waits until the whole screen equals `expected`; on a timeout the message names the first
// pixel that still differs.
inline testing::AssertionResult ScreenBecomes(const VirtualDisplay& display, const Image& expected,
                                              Millis timeout) {
  std::optional<PixelDifference> difference;
  WaitUntil([&] { return !(difference = FirstDifference(display.Grab(), expected)); }, timeout);
  if (!difference) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "screen differs: " << *difference;
}

// Watches the screen for kQuietTime and fails at the first moment it differs from `expected`
// or the program has ended.
inline testing::AssertionResult ScreenStays(Session& session, const Image& expected) {
  std::optional<PixelDifference> difference;
  const bool changed = WaitUntil(
      [&] {
        difference = FirstDifference(session.display.Grab(), expected);
        return difference || !session.program.Running();
      },
      kQuietTime);
  if (!changed) return testing::AssertionSuccess();
  if (!session.program.Running()) return testing::AssertionFailure() << "the program ended";
  return testing::AssertionFailure() << "screen changed: " << *difference;
}

// The splash picture where the screen shows it: from the top-left corner, cut off at the
// screen's edges. What lies beyond it on a larger screen is the platform's colour.
inline Rect SplashArea(const VirtualDisplay& display) {
  return {0, 0, std::min(display.Width(), kPictureWidth),
          std::min(display.Height(), kPictureHeight)};
}

inline testing::AssertionResult SplashShows(const VirtualDisplay& display, Millis timeout) {
  Image expected(display.Width(), display.Height());
  expected.Draw(SplashPicture(), 0, 0);
  std::optional<PixelDifference> difference;
  WaitUntil(
      [&] {
        return !(difference = FirstDifference(display.Grab(), expected, SplashArea(display)));
      },
      timeout);
  if (!difference) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the splash picture does not show: " << *difference;
}

// From the start to the meter window at rest: waits for the splash picture, clicks in the
// middle of the screen, waits for the meter window with the hand at 0.
inline void OpenMeter(Session& session) {
  VirtualDisplay& display = session.display;
  ASSERT_TRUE(SplashShows(display, kStartTimeout)) << session.program.Log();
  display.Click(display.Width() / 2, display.Height() / 2);
  ASSERT_TRUE(
      ScreenBecomes(display, MeterAt(0, display.Width(), display.Height()), kScreenTimeout));
}

}  // namespace e2e
