// The one place where window units become pixels.
#pragma once

#include "platform/form.h"

namespace platform {

// Twips (1440 per inch) to pixels at `dpi` dots per inch, to the nearest pixel: 15 twips a
// pixel at 96 dpi.
int TwipsToPixels(int twips, int dpi);

// A horizontal position in the window's current units to the nearest whole pixel from the
// client area's left edge: user units once Scale has set them, twips before.
int XToPixels(double x, const std::optional<UserScale>& scale, int dpi);

}  // namespace platform
