// Text for the splash picture: lines set in a TrueType face with their ink fitted to exact pixel
// rows and an exact pixel width, and small labels for the scene's screen.
#pragma once

#include <string>

#include "assets/generator/font.h"

namespace assetgen {
namespace splash {

// How a line's letters meet the pixel grid. The face's own proportions rarely give the wanted
// heights at one scale, so each height band is scaled on its own (see splash_text.cpp).
struct LineStyle {
  std::string fontPath;
  int capHeight = 0;  // pixels from the baseline to the top of capitals and ascenders
  int xHeight = 0;    // pixels from the baseline to the top of flat lower-case letters
  int descender = 0;  // pixels below the baseline reached by p, q, g, y
  int stemWidth = 0;  // pixels across the stem of 'l'
};

// A set line: its ink box, exactly, and where the baseline falls in it.
struct SetLine {
  Coverage ink;          // from (0, 0), cropped to the ink: every edge row and column holds ink
  int baselineRow = 0;   // row of `ink` just above the baseline (the bottom row of capitals)
};

// Sets `text` (UTF-8) in `style`, spacing the letters so the ink is exactly `inkWidth` pixels
// wide. Aborts if the width cannot be met with sane letter spacing.
SetLine SetLineToWidth(const LineStyle& style, const std::string& text, int inkWidth);

// A label for a texture: `text` in the face at `pixelsPerEm`, FreeType's own hinting, no
// fitting. `baselineRow` is the row above the baseline; the box spans the face's ascent and
// descent, not just the ink.
SetLine SetLabel(const std::string& fontPath, int pixelsPerEm, const std::string& text);

}  // namespace splash
}  // namespace assetgen
