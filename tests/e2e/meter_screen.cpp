/*
 * Maps meter positions to the hand's left pixel edge and back, reads that edge from one screen
 * row's fingertip run, and builds the expected meter screen.
 */
#include "meter_screen.h"

#include <cmath>

namespace e2e {

int HandLeftAt(int position, int screenWidth) {
  // Rounds to the nearest pixel: position 1 on a 1024-pixel screen is 4.88, giving 5.
  return static_cast<int>(std::lround(static_cast<double>(position) * screenWidth / kUserWidth));
}

std::optional<int> PositionAt(int handLeft, int screenWidth) {
  // Inverts by trying every position, so edges that fall between rounded positions give nothing.
  for (int p = 0; p <= kTopPosition; ++p) {
    if (HandLeftAt(p, screenWidth) == handLeft) return p;
  }
  return std::nullopt;
}

std::optional<int> HandLeftInRow(const Image& row) {
  std::optional<int> start;
  int length = 0;
  for (int x = 0; x < row.Width(); ++x) {
    if (row.At(x, 0) != kBlack) continue;
    if (start && *start + length != x) return std::nullopt;  // a second run
    if (!start) start = x;
    ++length;
  }
  if (!start) return std::nullopt;
  // A shorter run that ends at the last column is a fingertip cut off by the screen's edge.
  const bool cutByEdge = *start + length == row.Width() && length < kFingertipWidth;
  if (length != kFingertipWidth && !cutByEdge) return std::nullopt;
  return *start - kFingertipFirstColumn;
}

Image MeterScreen(int width, int height, const Image& scale, const Image& hand, int handLeft) {
  Image screen(width, height, kWhite);
  screen.Draw(scale, 0, 0);
  screen.Draw(hand, handLeft, kHandTop);
  return screen;
}

}  // namespace e2e
