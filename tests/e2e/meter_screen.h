// What the screen shows of Zephandrel's meter window, and how the hand's place is read from
// it. Pure functions of pictures and numbers: no display and no process, so that host unit
// tests can check the checkers themselves.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "picture.h"

namespace e2e {

constexpr int kPictureWidth = 1024;  // the splash and scale pictures
constexpr int kPictureHeight = 768;
constexpr int kHandTop = 328;  // the hand picture's top row on the screen
constexpr int kHandWidth = 146;
constexpr int kHandHeight = 262;
// The fingertip is the hand picture's only ink in its row 5: black in columns 116-124.
constexpr int kFingertipRow = kHandTop + 5;
constexpr int kFingertipFirstColumn = 116;
constexpr int kFingertipWidth = 9;
constexpr int kTopPosition = 180;
constexpr int kUserWidth = 210;  // the meter window's width in its own horizontal units

// The hand's left edge in pixels at `position` on a screen `screenWidth` pixels wide.
int HandLeftAt(int position, int screenWidth);
// The position whose left edge that is, if any.
std::optional<int> PositionAt(int handLeft, int screenWidth);

// The hand's left edge read from the fingertip's row (one row of the screen, full width): the
// start of its one black run, less 116. Nothing if the row has no black, more than one run,
// or a run of another length (unless the screen's edge cuts it).
std::optional<int> HandLeftInRow(const Image& row);

// The meter window's screen with the hand's left edge at `handLeft`: white, the scale picture
// from the top-left corner, the hand over it.
Image MeterScreen(int width, int height, const Image& scale, const Image& hand, int handLeft);

// A change of the fingertip row's reading, dated to the window of time in which the screen
// changed: from when the read before it was sent to when the read that saw it was answered.
struct HandChange {
  std::optional<int> handLeft;
  std::chrono::steady_clock::time_point from, to;
};
struct HandTrace {
  std::vector<HandChange> changes;  // the first reading, then each change
  bool done = false;                // whether the watch's `done` held before its timeout
  long reads = 0;                   // of the row, in all
};

}  // namespace e2e
