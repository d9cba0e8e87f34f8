/*
 * Paints the picture shown on the monitor in the splash scene, and samples it for the ray tracer.
 * DrawVoteScreen fills a dark blue raster, adds faint contour rings, then draws a yellow question
 * and two answers. Each answer gets a shaded green bar and a white percentage. Every size and
 * position is a fraction of the raster's width or height, so the layout scales with the resolution
 * asked for. Text comes from SetLabel and is blended by its coverage. Sample reads the finished
 * raster bilinearly, clamped at the edges.
 */
#include "assets/generator/splash_vote_screen.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "assets/generator/font.h"
#include "assets/generator/splash_text.h"

namespace assetgen {
namespace splash {
namespace {

const Rgb kBackground{0, 0, 90};
const Rgb kContour{24, 24, 128};
const Rgb kYellow{210, 210, 20};
const Rgb kWhite{255, 255, 255};
const Rgb kGreen{40, 190, 60};
const Rgb kBandGrey{170, 170, 170};

// Rounds to nearest by adding 0.5 before flooring. The uint8 operands promote to int, so b - a may
// be negative: a=90, b=0, amount 0.5 gives 45.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double amount) {
  return static_cast<std::uint8_t>(std::floor(a + (b - a) * amount + 0.5));
}

Rgb Mix(Rgb a, Rgb b, double amount) {
  return {Mix(a.r, b.r, amount), Mix(a.g, b.g, amount), Mix(a.b, b.b, amount)};
}

Rgb Scale(Rgb c, double s) {
  // Each channel is scaled, rounded and clamped to 0..255, so a shade a little above 1 cannot wrap
  // around.
  auto ch = [s](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(std::floor(v * s + 0.5), 0.0, 255.0)); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

// Lays `text` with its baseline's left end at (x, baselineY).
void DrawText(RgbRaster* image, const char* font, int pixelsPerEm, const char* text, int x, int baselineY, Rgb colour) {
  const SetLine label = SetLabel(font, pixelsPerEm, text);
  const int top = baselineY - label.baselineRow;
  for (int y = 0; y < label.ink.height; ++y) {
    for (int i = 0; i < label.ink.width; ++i) {
      const int px = x + i, py = top + y;
      // Pixels outside the raster are skipped, so a label may run off the screen's edges safely.
      if (px < 0 || py < 0 || px >= image->width || py >= image->height) continue;
      const std::uint8_t a = label.ink.at(i, y);
      // Zero coverage leaves the background and rings untouched; partial coverage blends towards
      // `colour`.
      if (a != 0) image->at(px, py) = Mix(image->at(px, py), colour, a / 255.0);
    }
  }
}

// A horizontal bar seen as a lit rod: bright along the upper middle, darker towards its edges,
// with a grey band along its middle and a rounded right end.
void DrawBar(RgbRaster* image, int x, int y, int length, int thickness) {
  const double radius = thickness / 2.0;
  const double cy = y + radius;
  const double capWidth = radius * 0.5;  // the end seen in perspective: a flattened ellipse
  for (int py = y; py < y + thickness; ++py) {
    const double across = (py + 0.5 - cy) / radius;  // -1 top .. 1 bottom
    // At the middle row (across=0) the shade is 1.0. At the top edge (across=-1) it is
    // 0.45+0.15=0.6, and at the bottom 0.45-0.15=0.3, so the upper side reads as lit.
    const double shade = 0.45 + 0.55 * std::sqrt(std::max(0.0, 1 - across * across)) - 0.15 * across;
    const bool band = std::fabs(across) < 0.22;
    const Rgb colour = Scale(band ? kBandGrey : kGreen, shade);
    // The end bulges past the flat length by capWidth times the half-circle profile: fully at the
    // middle row, not at all on the top and bottom rows.
    const double capEnd = x + length + capWidth * std::sqrt(std::max(0.0, 1 - across * across));
    for (int px = x; px < static_cast<int>(std::ceil(capEnd)); ++px) {
      // The last column is blended by how much of it lies inside capEnd, which smooths the rounded
      // end.
      const double cover = std::clamp(capEnd - px, 0.0, 1.0);
      // Columns past the flat length belong to the end cap and are drawn at 80% brightness.
      const Rgb c = px + 1 > x + length ? Scale(colour, 0.8) : colour;
      image->at(px, py) = Mix(image->at(px, py), c, cover);
    }
  }
}

}  // namespace

RgbRaster DrawVoteScreen(int width, int height) {
  RgbRaster screen(width, height, kBackground);
  // Faint contour rings about a point low on the right, as on a relief map.
  const double cx = width * 0.78, cy = height * 0.64, spacing = width * 0.055;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / spacing;
      // This is the distance in texels to the nearest whole ring radius. Texels within 1.2 of a
      // ring are tinted, and the closest are tinted most.
      const double fromRing = std::fabs(r - std::floor(r + 0.5)) * spacing;  // texels to the ring
      const double line = std::clamp(1.2 - fromRing, 0.0, 1.0);
      if (line > 0) screen.at(x, y) = Mix(kBackground, kContour, line);
    }
  }
  const int margin = static_cast<int>(width * 0.07);
  const int big = static_cast<int>(height * 0.078);
  const int lineGap = static_cast<int>(height * 0.095);
  int baseline = static_cast<int>(height * 0.13);
  for (const char* line : {"Should the town", "build a new bridge?", "Please choose:"}) {
    DrawText(&screen, kSansBoldPath, big, line, margin, baseline, kYellow);
    baseline += lineGap;
  }
  const int barLength = static_cast<int>(width * 0.2);
  const int thickness = static_cast<int>(height * 0.07);
  const int small = static_cast<int>(height * 0.07);
  struct Answer {
    const char* text;
    const char* share;
    int barLength;
  };
  // The second bar is three times as long as the first.
  const Answer answers[] = {{"1  Yes, I agree", "21 %", barLength}, {"2  No, I disagree", "79 %", 3 * barLength}};
  baseline = static_cast<int>(height * 0.47);
  for (const Answer& a : answers) {
    DrawText(&screen, kSansBoldPath, big, a.text, margin, baseline, kYellow);
    const int barTop = baseline + static_cast<int>(height * 0.045);
    DrawBar(&screen, margin, barTop, a.barLength, thickness);
    // The share starts just past the bar's rounded end. Its baseline sits 0.35 em below the bar's
    // middle row.
    DrawText(&screen, kSansBoldPath, small, a.share, margin + a.barLength + thickness / 2 + width / 40,
             barTop + thickness / 2 + small * 7 / 20, kWhite);
    baseline = barTop + thickness + static_cast<int>(height * 0.11);
  }
  return screen;
}

raytrace::Colour Sample(const RgbRaster& texture, double s, double t) {
  // Texel centres lie at half-integers, hence the -0.5. Clamping holds samples on the edge texels,
  // so s=0 gives x=-0.5, which is clamped to 0.
  const double x = std::clamp(s * texture.width - 0.5, 0.0, texture.width - 1.0);
  const double y = std::clamp(t * texture.height - 0.5, 0.0, texture.height - 1.0);
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, texture.width - 1), y1 = std::min(y0 + 1, texture.height - 1);
  const double fx = x - x0, fy = y - y0;
  auto at = [&](int px, int py) {
    const Rgb& c = texture.at(px, py);
    return raytrace::Colour{static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
  };
  const raytrace::Colour top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
  const raytrace::Colour bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
  return top * (1 - fy) + bottom * fy;
}

}  // namespace splash
}  // namespace assetgen
