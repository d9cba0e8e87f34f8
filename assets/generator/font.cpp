/*
 * Wraps FreeType for the generator. Font owns a library and a face, and gives out glyph outlines
 * in font units or pixels with y turned to grow downward. It also renders hinted glyphs, resizing
 * the face only when the requested size changes. Outline methods measure exact ink bounds by
 * walking contours the way FreeType does, and they transform and embolden points. Emboldening and
 * Rasterize round the points through FixedOutline into FreeType's y-up 1/64 px grid. Coverage
 * holds the resulting anti-aliased rasters, which can be laid over one another.
 */
#include "assets/generator/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "assets/generator/generator.h"

namespace assetgen {
namespace {

using Point = Outline::Point;

// Gives the on-curve point that FreeType implies between two consecutive conic control points.
Point Mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Where the curve p(t) = sum of Bernstein terms has its extremes along one axis, the bounds
// grow to take them in; the end points are taken in by the caller.
void GrowByQuad(double p0, double p1, double p2, double& lo, double& hi) {
  // Solves the zero of the quadratic's derivative: for p0 = 0, p1 = 10, p2 = 0 it gives t = -10 /
  // -20 = 0.5 and an extreme v = 5. A zero denominator means a constant derivative, so there is no
  // interior extreme.
  const double denominator = p0 - 2 * p1 + p2;
  if (denominator == 0) return;
  const double t = (p0 - p1) / denominator;
  // Extremes at t = 0 or 1 are the end points, which the caller already takes.
  if (t <= 0 || t >= 1) return;
  const double u = 1 - t;
  const double v = u * u * p0 + 2 * u * t * p1 + t * t * p2;
  lo = std::min(lo, v);
  hi = std::max(hi, v);
}

void GrowByCubic(double p0, double p1, double p2, double p3, double& lo, double& hi) {
  // Roots of the derivative: a t^2 + b t + c.
  const double a = (p1 - p0) - 2 * (p2 - p1) + (p3 - p2);
  const double b = 2 * ((p2 - p1) - (p1 - p0));
  const double c = p1 - p0;
  double roots[2];
  int count = 0;
  // With a = 0 the derivative is linear; with b = 0 as well it is constant and has no root.
  if (a == 0) {
    if (b != 0) roots[count++] = -c / b;
  } else {
    const double discriminant = b * b - 4 * a * c;
    // A negative discriminant means the derivative never vanishes, so only the end points bound
    // the curve.
    if (discriminant >= 0) {
      const double s = std::sqrt(discriminant);
      roots[count++] = (-b + s) / (2 * a);
      roots[count++] = (-b - s) / (2 * a);
    }
  }
  for (int i = 0; i < count; ++i) {
    const double t = roots[i];
    if (t <= 0 || t >= 1) continue;
    const double u = 1 - t;
    const double v = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
}

// Font keeps these handles as void*, and these casts restore their FreeType types.
FT_Library AsLibrary(void* p) { return static_cast<FT_Library>(p); }
FT_Face AsFace(void* p) { return static_cast<FT_Face>(p); }

// An outline as FreeType takes it: rounded to 1/64 px, y growing upward. Tags and contour ends
// are copies because FreeType's outline points at them without const.
struct FixedOutline {
  explicit FixedOutline(const Outline& outline)
      : points(outline.points.size()), tags(outline.tags), ends(outline.contourEnds), flags(outline.flags) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      // Scales to 1/64 px and rounds to the nearest unit: 1.3 px becomes 83.2, then 83.
      points[i].x = std::lround(outline.points[i].x * 64);
      // Negated because Outline's y grows downward and FreeType's grows upward.
      points[i].y = -std::lround(outline.points[i].y * 64);
    }
  }
  // The returned outline points into this object's vectors, so it stays usable only while this
  // object lives and its vectors are not resized.
  FT_Outline View() {
    FT_Outline ft{};
    ft.n_contours = static_cast<short>(ends.size());
    ft.n_points = static_cast<short>(points.size());
    ft.points = points.data();
    ft.tags = tags.data();
    ft.contours = ends.data();
    ft.flags = flags;
    return ft;
  }
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> ends;
  int flags;
};

// The number is written in decimal, so 'A' appears as U+65.
std::string CodePoint(char32_t ch) { return "U+" + std::to_string(static_cast<unsigned>(ch)); }

}  // namespace

Outline::Bounds Outline::ExactBounds() const {
  // Starts at infinities, so an outline without contours returns left and top HUGE_VAL and right
  // and bottom -HUGE_VAL, unlike ControlBox's zeros.
  Bounds b{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  auto take = [&b](Point p) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y);
    b.bottom = std::max(b.bottom, p.y);
  };
  auto quad = [&b](Point p0, Point p1, Point p2) {
    GrowByQuad(p0.x, p1.x, p2.x, b.left, b.right);
    GrowByQuad(p0.y, p1.y, p2.y, b.top, b.bottom);
  };
  // Walks each contour as FreeType does: consecutive conic control points imply an on-curve
  // point midway between them.
  std::size_t first = 0;
  for (short endIndex : contourEnds) {
    const std::size_t last = static_cast<std::size_t>(endIndex);
    const std::size_t n = last - first + 1;
    // Indices past the contour's end wrap around, so a walk of n steps from the start revisits the
    // start and closes the contour.
    auto pointAt = [&](std::size_t k) { return points[first + k % n]; };
    auto tagAt = [&](std::size_t k) { return FT_CURVE_TAG(tags[first + k % n]); };
    // Start on an on-curve point, or on the implied one before a leading conic.
    std::size_t start = 0;
    while (start < n && tagAt(start) != FT_CURVE_TAG_ON) ++start;
    Point current;
    std::size_t k;
    // An all-conic contour starts at the implied midpoint between its last and first points, and
    // the walk then covers indices 0 to n-1.
    if (start == n) {
      current = Mid(pointAt(0), pointAt(n - 1));
      k = 0;
    } else {
      current = pointAt(start);
      k = start + 1;
    }
    const Point startPoint = current;
    take(current);
    // For example, with n = 5 and start = 2, k runs from 3 to 6, reaching points 3, 4, 0 and 1.
    const std::size_t stop = (start == n ? 0 : start) + n;
    while (k < stop) {
      if (tagAt(k) == FT_CURVE_TAG_ON) {
        current = pointAt(k);
        take(current);
        ++k;
      } else if (tagAt(k) == FT_CURVE_TAG_CONIC) {
        const Point control = pointAt(k);
        // A conic right before stop closes back on the start point.
        const Point next = k + 1 == stop ? startPoint : pointAt(k + 1);
        const Point end = (k + 1 == stop || tagAt(k + 1) == FT_CURVE_TAG_ON)
                              ? next
                              : Mid(control, next);
        quad(current, control, end);
        current = end;
        take(current);
        // A following on-curve point is this segment's end and is consumed with it. A following
        // conic is left to start the next segment from the implied midpoint.
        k += (k + 1 == stop || tagAt(k + 1) == FT_CURVE_TAG_ON) ? 2 : 1;
      } else {
        const Point c1 = pointAt(k), c2 = pointAt(k + 1);
        // A cubic uses two control points and then its end point, which is the start point when it
        // closes the contour.
        const Point end = k + 2 == stop ? startPoint : pointAt(k + 2);
        GrowByCubic(current.x, c1.x, c2.x, end.x, b.left, b.right);
        GrowByCubic(current.y, c1.y, c2.y, end.y, b.top, b.bottom);
        current = end;
        take(current);
        k += 3;
      }
    }
    // Contours are stored back to back, so the next one starts right after this one's last point.
    first = last + 1;
  }
  return b;
}

void Outline::Transform(double sx, double sy, double dx, double dy) {
  for (Point& p : points) p = {sx * p.x + dx, sy * p.y + dy};
}

Outline::Bounds Outline::ControlBox() const {
  if (points.empty()) return {};
  Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

void Outline::Embolden(double pixels) {
  FixedOutline fixed(*this);
  // Strength is in 1/64 px, so 1.5 px gives 96.
  const long strength = std::lround(pixels * 64);
  if (strength != 0 && !points.empty()) {
    FT_Outline ft = fixed.View();
    // The view points into fixed.points, so FreeType moves those points in place.
    if (FT_Outline_EmboldenXY(&ft, strength, 0) != 0) Die("FreeType could not embolden an outline");
  }
  // Reads the points back, undoing the scaling and y negation: 83 becomes 1.296875 px. Even at
  // zero strength the points come back rounded to 1/64 px.
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {fixed.points[i].x / 64.0, -fixed.points[i].y / 64.0};
}

Coverage::Coverage(int x, int y, int w, int h)
    : left(x), top(y), width(w), height(h), values(static_cast<std::size_t>(w) * h, 0) {}

std::uint8_t Coverage::at(int x, int y) const {
  if (x < left || y < top || x >= left + width || y >= top + height) return 0;
  // Values are stored row-major, relative to the raster's first pixel.
  return values[static_cast<std::size_t>(y - top) * width + (x - left)];
}

void Coverage::Lay(const Coverage& other, int dx, int dy) {
  for (int y = 0; y < other.height; ++y) {
    // Maps other's row to a local row of this raster: with other.top = -10, dy = 20, y = 0 and top
    // = 5, the row is 5.
    const int row = other.top + dy + y - top;
    if (row < 0 || row >= height) continue;
    for (int x = 0; x < other.width; ++x) {
      const int column = other.left + dx + x - left;
      if (column < 0 || column >= width) continue;
      std::uint8_t& d = values[static_cast<std::size_t>(row) * width + column];
      d = std::max(d, other.values[static_cast<std::size_t>(y) * other.width + x]);
    }
  }
}

Coverage Rasterize(const Outline& outline) {
  Coverage coverage;
  // An empty outline yields a 0 by 0 raster at (0, 0).
  if (outline.points.empty()) return coverage;
  // Rounded once to FreeType's 1/64 px, then moved into a raster whose edges enclose every
  // point; picture rows grow downward, so the raster's top lies above the highest point.
  FixedOutline fixed(outline);
  FT_Outline ft = fixed.View();
  FT_BBox box;
  FT_Outline_Get_CBox(&ft, &box);
  // Division that floors toward minus infinity: -65 gives -2 and 65 gives 1.
  auto floorDiv64 = [](long v) { return v >= 0 ? v / 64 : -((-v + 63) / 64); };
  coverage.left = static_cast<int>(floorDiv64(box.xMin));
  // Picture rows are FreeType y negated, so the highest point, yMax, sets the top row.
  coverage.top = static_cast<int>(floorDiv64(-box.yMax));
  // Computes a ceiling as the negated floor of the negated value: xMax = 130 gives 193 / 64 = 3.
  const int right = static_cast<int>(-floorDiv64(-box.xMax));
  const int bottom = static_cast<int>(-floorDiv64(box.yMin));
  coverage.width = right - coverage.left;
  coverage.height = bottom - coverage.top;
  if (coverage.width <= 0 || coverage.height <= 0) {
    coverage.width = coverage.height = 0;
    return coverage;
  }
  coverage.values.assign(static_cast<std::size_t>(coverage.width) * coverage.height, 0);
  // Shifts the outline so the raster's left edge lies at x = 0 and its bottom row at y = 0, which
  // is where FreeType places the bitmap's lower edge.
  FT_Outline_Translate(&ft, -static_cast<long>(coverage.left) * 64, static_cast<long>(bottom) * 64);

  FT_Bitmap bitmap{};
  bitmap.rows = static_cast<unsigned>(coverage.height);
  bitmap.width = static_cast<unsigned>(coverage.width);
  bitmap.pitch = coverage.width;  // positive: first row is the top one
  bitmap.buffer = coverage.values.data();
  // 256 gray levels let FreeType write coverage directly as 0 to 255.
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;

  // Each call opens and closes its own FreeType library, so Rasterize needs no Font.
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) Die("cannot start FreeType");
  const FT_Error error = FT_Outline_Get_Bitmap(library, &ft, &bitmap);
  FT_Done_FreeType(library);
  if (error != 0) Die("FreeType could not rasterize an outline");
  return coverage;
}

Font::Font(const std::string& path) {
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) Die("cannot start FreeType");
  FT_Face face;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) Die("cannot load font " + path);
  // The handles are stored only after both calls succeed; any failure ends the generator through
  // Die.
  library_ = library;
  face_ = face;
}

Font::~Font() {
  // The face is released before the library it was created in.
  FT_Done_Face(AsFace(face_));
  FT_Done_FreeType(AsLibrary(library_));
}

unsigned Font::GlyphIndex(char32_t ch) const {
  const unsigned index = FT_Get_Char_Index(AsFace(face_), ch);
  // Index 0 is FreeType's missing glyph, so a character the font lacks stops the generator instead
  // of drawing a placeholder.
  if (index == 0) Die("the font has no glyph for " + CodePoint(ch));
  return index;
}

void Font::LoadGlyph(char32_t ch, int flags) const {
  if (FT_Load_Glyph(AsFace(face_), GlyphIndex(ch), flags) != 0) Die("cannot load the glyph for " + CodePoint(ch));
}

Outline Font::DesignOutline(char32_t ch) const {
  // Font units, unhinted: the caller places and scales the exact design.
  LoadGlyph(ch, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  const FT_GlyphSlot slot = AsFace(face_)->glyph;
  // FT_LOAD_NO_BITMAP keeps embedded bitmaps out, and any other non-outline format ends the
  // generator.
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) Die("no outline for " + CodePoint(ch));
  const FT_Outline& ft = slot->outline;
  Outline outline;
  outline.flags = ft.flags;
  for (int i = 0; i < ft.n_points; ++i) {
    // Coordinates stay in unscaled font units; only y is negated so it grows downward.
    outline.points.push_back({static_cast<double>(ft.points[i].x), static_cast<double>(-ft.points[i].y)});
    outline.tags.push_back(ft.tags[i]);
  }
  outline.contourEnds.assign(ft.contours, ft.contours + ft.n_contours);
  return outline;
}

double Font::DesignAdvance(char32_t ch) const {
  LoadGlyph(ch, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
  // With FT_LOAD_NO_SCALE, the advance is in font units.
  return static_cast<double>(AsFace(face_)->glyph->metrics.horiAdvance);
}

Outline Font::GlyphOutline(char32_t ch, double pixelSize) const {
  Outline outline = DesignOutline(ch);
  // With a pixel size of 32 and 2048 units per em, the scale is 1/64, so 1024 units become 16 px.
  const double scale = pixelSize / AsFace(face_)->units_per_EM;
  outline.Transform(scale, scale, 0, 0);
  return outline;
}

void Font::UseHintedSize(int pixelsPerEm) const {
  // Sizing the face again would rerun its hinting setup between glyphs: only on a change.
  if (pixelsPerEm == hintedSize_) return;
  if (FT_Set_Pixel_Sizes(AsFace(face_), 0, pixelsPerEm) != 0) {
    Die("cannot size the font to " + std::to_string(pixelsPerEm) + " px");
  }
  hintedSize_ = pixelsPerEm;
}

Font::HintedExtent Font::HintedMetrics(int pixelsPerEm) const {
  UseHintedSize(pixelsPerEm);
  const FT_Size_Metrics& m = AsFace(face_)->size->metrics;
  // Metrics are in 1/64 px and are rounded up: an ascender of 1000 gives (1000 + 63) >> 6 = 16.
  // The descender is negative in FreeType, so it is negated first.
  return {static_cast<int>((m.ascender + 63) >> 6), static_cast<int>((-m.descender + 63) >> 6)};
}

Coverage Font::HintedGlyph(char32_t ch, int pixelsPerEm, long* advance64) const {
  UseHintedSize(pixelsPerEm);
  LoadGlyph(ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL);
  const FT_GlyphSlot slot = AsFace(face_)->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // bitmap_top counts upward from the baseline, so a value of 12 places the first row at picture
  // row -12.
  Coverage coverage(slot->bitmap_left, -slot->bitmap_top, static_cast<int>(bitmap.width),
                    static_cast<int>(bitmap.rows));
  for (int y = 0; y < coverage.height; ++y) {
    for (int x = 0; x < coverage.width; ++x) {
      // Rows are read through the bitmap's pitch rather than its width, because FreeType may pad
      // each row. The pixels are copied out because the next glyph load reuses the slot's bitmap.
      coverage.values[static_cast<std::size_t>(y) * coverage.width + x] = bitmap.buffer[y * bitmap.pitch + x];
    }
  }
  *advance64 = slot->advance.x;
  return coverage;
}

}  // namespace assetgen
