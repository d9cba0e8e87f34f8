// Text and glyph drawing with FreeType: outlines in picture pixels that the caller may place,
// stretch or edit, and their anti-aliased coverage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// A glyph or text outline in picture pixels, y growing downward. Points and tags follow
// FreeType's conventions (tag bit 0 set: on the curve; clear: a conic or cubic control point).
struct Outline {
  struct Point {
    double x = 0, y = 0;
  };
  std::vector<Point> points;
  std::vector<char> tags;
  std::vector<short> contourEnds;  // index of each contour's last point
  int flags = 0;                   // FreeType outline flags (fill rule)

  // The exact ink extent: curve extremes included, control points that the curve never
  // reaches excluded.
  struct Bounds {
    double left = 0, top = 0, right = 0, bottom = 0;
  };
  Bounds ExactBounds() const;

  // x' = sx * x + dx, y' = sy * y + dy for every point.
  void Transform(double sx, double sy, double dx, double dy);
  void Append(const Outline& other);
};

// Anti-aliased coverage: 0 untouched, 255 fully covered, from the exact area of each pixel
// that the outline covers (FreeType's smooth rasterizer, on the outline rounded to 1/64 px).
struct Coverage {
  int left = 0, top = 0;  // picture column and row of the first value
  int width = 0, height = 0;
  std::vector<std::uint8_t> values;  // row after row, top row first
  // Coverage at a picture pixel; 0 outside the raster.
  std::uint8_t at(int x, int y) const;
};

Coverage Rasterize(const Outline& outline);

// One face of a font file. Sizes are the em size in pixels; every outline is unhinted, so
// glyphs keep their designed shapes at fractional positions.
class Font {
 public:
  // Exits the generator with a message if the file cannot be loaded: a picture drawn with a
  // missing font must never be written.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Face-wide measures in pixels: distances above the baseline are positive.
  struct Metrics {
    double ascender = 0, descender = 0, capHeight = 0, xHeight = 0;
  };
  Metrics FaceMetrics(double pixelSize) const;

  // The glyph of `ch` with its pen origin at (0, 0), the baseline at y = 0.
  Outline GlyphOutline(char32_t ch, double pixelSize) const;
  double Advance(char32_t ch, double pixelSize) const;
  // The font's pair adjustment between two characters (0 where the face has none).
  double Kerning(char32_t left, char32_t right, double pixelSize) const;

  // A line of text with its pen starting at (x, baseline): each glyph `tracking` px further
  // on than the font's advance and kerning say, and every horizontal distance times xScale.
  Outline TextOutline(const std::u32string& text, double x, double baseline, double pixelSize,
                      double tracking = 0, double xScale = 1) const;

 private:
  unsigned GlyphIndex(char32_t ch) const;
  void* library_ = nullptr;  // FT_Library, kept out of this header
  void* face_ = nullptr;     // FT_Face
};

}  // namespace assetgen
