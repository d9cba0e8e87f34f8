// Glyph drawing with FreeType: outlines in picture pixels that the caller may place, stretch or
// edit, and their anti-aliased coverage; hinted glyphs for small labels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// The font files every picture's text is drawn from.
inline constexpr char kSansBoldPath[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
inline constexpr char kSansRegularPath[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// A glyph outline in picture pixels, y growing downward. Points and tags follow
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
  // FreeType's control box: the extent of every point, control points included (all zero for
  // an empty outline).
  Bounds ControlBox() const;

  // x' = sx * x + dx, y' = sy * y + dy for every point.
  void Transform(double sx, double sy, double dx, double dy);
  // Thickens the strokes by `pixels` across, half on each side, with FreeType's emboldening
  // along x only. Each side moves by whole 1/64 px, so an odd strength in 1/64 px loses one.
  // The points are first rounded to the 1/64 px grid Rasterize works on, and stay on it.
  void Embolden(double pixels);
};

// Anti-aliased coverage: 0 untouched, 255 fully covered. Rasterize fills it from the exact area
// of each pixel that the outline covers (FreeType's smooth rasterizer, on the outline rounded
// to 1/64 px).
struct Coverage {
  Coverage() = default;
  // A blank raster whose first value is at picture pixel (left, top).
  Coverage(int left, int top, int width, int height);
  int left = 0, top = 0;  // picture column and row of the first value
  int width = 0, height = 0;
  std::vector<std::uint8_t> values;  // row after row, top row first
  // Coverage at a picture pixel; 0 outside the raster.
  std::uint8_t at(int x, int y) const;
  // Lays `other`, moved by (dx, dy), over this raster: where both have ink the stronger value
  // stays, and whatever falls outside this raster is cut off.
  void Lay(const Coverage& other, int dx, int dy);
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

  // The glyph of `ch` with its pen origin at (0, 0), the baseline at y = 0.
  Outline GlyphOutline(char32_t ch, double pixelSize) const;
  // The same in font units, as designed, for callers that map the design to pixels their own
  // way (y still grows downward).
  Outline DesignOutline(char32_t ch) const;
  double DesignAdvance(char32_t ch) const;

  // FreeType's own hinted rendering at a whole pixel size, for small text where crisp stems
  // matter more than the exact design. The face's ascent and descent at that size, each
  // rounded up to whole pixels:
  struct HintedExtent {
    int ascent = 0, descent = 0;
  };
  HintedExtent HintedMetrics(int pixelsPerEm) const;
  // `ch` with its pen origin at (0, 0) on the baseline; *advance64 gets its advance in 1/64 px.
  Coverage HintedGlyph(char32_t ch, int pixelsPerEm, long* advance64) const;

 private:
  unsigned GlyphIndex(char32_t ch) const;
  void LoadGlyph(char32_t ch, int flags) const;
  void UseHintedSize(int pixelsPerEm) const;
  void* library_ = nullptr;  // FT_Library, kept out of this header
  void* face_ = nullptr;     // FT_Face
  mutable int hintedSize_ = 0;
};

}  // namespace assetgen
