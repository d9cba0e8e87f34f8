// The one place where window units become pixels.
#pragma once

#include <optional>

namespace platform {

// The user coordinate scale set by Scale: corners, and the client size it was set against.
struct UserScale {
  double x1, y1, x2, y2;
  int clientWidth, clientHeight;  // pixels
};

// Twips (1440 per inch) to pixels at `dpi` dots per inch, to the nearest pixel: 15 twips a
// pixel at 96 dpi.
int TwipsToPixels(int twips, int dpi);

// A horizontal position in the window's current units to the nearest whole pixel from the
// client area's left edge: user units once Scale has set them, twips before.
int XToPixels(double x, const std::optional<UserScale>& scale, int dpi);

}  // namespace platform
