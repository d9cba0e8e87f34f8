/*
 * Converts twips and user-scale positions to pixels, rounding to nearest with std::lround.
 */
#include "platform/units.h"

#include <cmath>

namespace platform {
namespace {
double TwipsToPixelsExact(double twips, int dpi) { return twips * dpi / 1440.0; }
}  // namespace

int TwipsToPixels(int twips, int dpi) {
  return static_cast<int>(std::lround(TwipsToPixelsExact(twips, dpi)));
}

int XToPixels(double x, const std::optional<UserScale>& scale, int dpi) {
  if (!scale) return static_cast<int>(std::lround(TwipsToPixelsExact(x, dpi)));
  const double width = scale->x2 - scale->x1;
  if (width == 0) return 0;  // a degenerate scale puts everything at the left edge
  // With a scale from 0 to 100 over a 400-pixel client, x = 25 gives 25 * 400 / 100 = 100.
  return static_cast<int>(std::lround((x - scale->x1) * scale->clientWidth / width));
}

}  // namespace platform
