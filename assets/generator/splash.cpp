// The splash picture: five lines about the maker, a rendered scene of a vote, and two lines of
// usage instructions, white on black.
#include <cstdint>

#include "assets/generator/bmp_file.h"
#include "assets/generator/font.h"
#include "assets/generator/generator.h"
#include "assets/generator/rgb_raster.h"
#include "assets/generator/splash_scene.h"
#include "assets/generator/splash_text.h"

namespace assetgen {
namespace {

const splash::LineStyle kHeadline{kSansBoldPath, 19, 14, 5, 4};
const splash::LineStyle kInstruction{kSansRegularPath, 19, 14, 5, 2};

struct TextLine {
  const splash::LineStyle* style;
  const char* text;
  int baseline;  // picture row of the capitals' bottom
  int left;      // first ink column
  int right;     // last ink column
};

// Ink boxes are fixed to the pixel: the text is spaced to fill [left, right] exactly.
const TextLine kLines[] = {
    {&kHeadline, "Nodrake Measuring Instruments", 59, 288, 697},
    {&kHeadline, "Simple to use", 105, 410, 573},
    {&kHeadline, "Inexpensive", 151, 421, 564},
    {&kHeadline, "Reliable", 197, 445, 540},
    {&kHeadline, "www.nodrake.test", 243, 371, 614},
    {&kInstruction, "To use the Nodrake zephandrel, press any key to move the pointer right, release it to move it",
     700, 14, 1006},
    {&kInstruction, "left. To end the program, press \u201CEsc\u201D. To run the program, click on this screen.", 730, 77,
     941},
};

void DrawLine(const TextLine& line, RgbRaster* image) {
  const splash::SetLine set = splash::SetLineToWidth(*line.style, line.text, line.right - line.left + 1);
  const int top = line.baseline - set.baselineRow;
  for (int y = 0; y < set.ink.height; ++y) {
    for (int x = 0; x < set.ink.width; ++x) {
      const std::uint8_t v = set.ink.at(x, y);
      image->at(line.left + x, top + y) = Rgb{v, v, v};
    }
  }
}

Bytes DrawSplash() {
  RgbRaster image(1024, 768);
  for (const TextLine& line : kLines) DrawLine(line, &image);
  splash::DrawScene(&image);
  return EncodeBmp24(image, 3779);
}

const Registration registration("splash.bmp", &DrawSplash);

}  // namespace
}  // namespace assetgen
