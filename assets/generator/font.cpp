#include "assets/generator/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen {
namespace {

using Point = Outline::Point;

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "zeph_assetgen: %s\n", what.c_str());
  std::exit(1);
}

Point Mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Where the curve p(t) = sum of Bernstein terms has its extremes along one axis, the bounds
// grow to take them in; the end points are taken in by the caller.
void GrowByQuad(double p0, double p1, double p2, double& lo, double& hi) {
  const double denominator = p0 - 2 * p1 + p2;
  if (denominator == 0) return;
  const double t = (p0 - p1) / denominator;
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
  if (a == 0) {
    if (b != 0) roots[count++] = -c / b;
  } else {
    const double discriminant = b * b - 4 * a * c;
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

FT_Library AsLibrary(void* p) { return static_cast<FT_Library>(p); }
FT_Face AsFace(void* p) { return static_cast<FT_Face>(p); }

}  // namespace

Outline::Bounds Outline::ExactBounds() const {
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
    auto pointAt = [&](std::size_t k) { return points[first + k % n]; };
    auto tagAt = [&](std::size_t k) { return FT_CURVE_TAG(tags[first + k % n]); };
    // Start on an on-curve point, or on the implied one before a leading conic.
    std::size_t start = 0;
    while (start < n && tagAt(start) != FT_CURVE_TAG_ON) ++start;
    Point current;
    std::size_t k;
    if (start == n) {
      current = Mid(pointAt(0), pointAt(n - 1));
      k = 0;
    } else {
      current = pointAt(start);
      k = start + 1;
    }
    const Point startPoint = current;
    take(current);
    const std::size_t stop = (start == n ? 0 : start) + n;
    while (k < stop) {
      if (tagAt(k) == FT_CURVE_TAG_ON) {
        current = pointAt(k);
        take(current);
        ++k;
      } else if (tagAt(k) == FT_CURVE_TAG_CONIC) {
        const Point control = pointAt(k);
        const Point next = k + 1 == stop ? startPoint : pointAt(k + 1);
        const Point end = (k + 1 == stop || tagAt(k + 1) == FT_CURVE_TAG_ON)
                              ? next
                              : Mid(control, next);
        quad(current, control, end);
        current = end;
        take(current);
        k += (k + 1 == stop || tagAt(k + 1) == FT_CURVE_TAG_ON) ? 2 : 1;
      } else {
        const Point c1 = pointAt(k), c2 = pointAt(k + 1);
        const Point end = k + 2 == stop ? startPoint : pointAt(k + 2);
        GrowByCubic(current.x, c1.x, c2.x, end.x, b.left, b.right);
        GrowByCubic(current.y, c1.y, c2.y, end.y, b.top, b.bottom);
        current = end;
        take(current);
        k += 3;
      }
    }
    first = last + 1;
  }
  return b;
}

void Outline::Transform(double sx, double sy, double dx, double dy) {
  for (Point& p : points) p = {sx * p.x + dx, sy * p.y + dy};
}

void Outline::Append(const Outline& other) {
  const short offset = static_cast<short>(points.size());
  points.insert(points.end(), other.points.begin(), other.points.end());
  tags.insert(tags.end(), other.tags.begin(), other.tags.end());
  for (short end : other.contourEnds) contourEnds.push_back(static_cast<short>(end + offset));
  if (flags == 0) flags = other.flags;
}

std::uint8_t Coverage::at(int x, int y) const {
  if (x < left || y < top || x >= left + width || y >= top + height) return 0;
  return values[static_cast<std::size_t>(y - top) * width + (x - left)];
}

Coverage Rasterize(const Outline& outline) {
  Coverage coverage;
  if (outline.points.empty()) return coverage;
  // FreeType works in 1/64 px with y growing upward: round once here, flip into a raster
  // whose edges enclose every point.
  std::vector<FT_Vector> fixed(outline.points.size());
  long minX = LONG_MAX, minY = LONG_MAX, maxX = LONG_MIN, maxY = LONG_MIN;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    fixed[i].x = std::lround(outline.points[i].x * 64);
    fixed[i].y = std::lround(outline.points[i].y * 64);
    minX = std::min(minX, fixed[i].x);
    maxX = std::max(maxX, fixed[i].x);
    minY = std::min(minY, fixed[i].y);
    maxY = std::max(maxY, fixed[i].y);
  }
  auto floorDiv64 = [](long v) { return v >= 0 ? v / 64 : -((-v + 63) / 64); };
  coverage.left = static_cast<int>(floorDiv64(minX));
  coverage.top = static_cast<int>(floorDiv64(minY));
  const int right = static_cast<int>(-floorDiv64(-maxX));
  const int bottom = static_cast<int>(-floorDiv64(-maxY));
  coverage.width = right - coverage.left;
  coverage.height = bottom - coverage.top;
  if (coverage.width <= 0 || coverage.height <= 0) {
    coverage.width = coverage.height = 0;
    return coverage;
  }
  coverage.values.assign(static_cast<std::size_t>(coverage.width) * coverage.height, 0);
  for (FT_Vector& v : fixed) {
    v.x -= static_cast<long>(coverage.left) * 64;
    v.y = static_cast<long>(bottom) * 64 - v.y;
  }

  std::vector<char> tags(outline.tags);
  std::vector<short> ends(outline.contourEnds);
  FT_Outline ft{};
  ft.n_contours = static_cast<short>(ends.size());
  ft.n_points = static_cast<short>(fixed.size());
  ft.points = fixed.data();
  ft.tags = tags.data();
  ft.contours = ends.data();
  ft.flags = outline.flags;

  FT_Bitmap bitmap{};
  bitmap.rows = static_cast<unsigned>(coverage.height);
  bitmap.width = static_cast<unsigned>(coverage.width);
  bitmap.pitch = coverage.width;  // positive: first row is the top one
  bitmap.buffer = coverage.values.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;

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
  library_ = library;
  face_ = face;
}

Font::~Font() {
  FT_Done_Face(AsFace(face_));
  FT_Done_FreeType(AsLibrary(library_));
}

unsigned Font::GlyphIndex(char32_t ch) const {
  const unsigned index = FT_Get_Char_Index(AsFace(face_), ch);
  if (index == 0) Die("the font has no glyph for U+" + std::to_string(static_cast<unsigned>(ch)));
  return index;
}

Outline Font::GlyphOutline(char32_t ch, double pixelSize) const {
  FT_Face face = AsFace(face_);
  // Font units, unhinted: the caller places and scales the exact design.
  if (FT_Load_Glyph(face, GlyphIndex(ch), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    Die("cannot load an outline for U+" + std::to_string(static_cast<unsigned>(ch)));
  }
  const FT_Outline& ft = face->glyph->outline;
  const double scale = pixelSize / face->units_per_EM;
  Outline outline;
  outline.flags = ft.flags;
  for (int i = 0; i < ft.n_points; ++i) {
    outline.points.push_back({ft.points[i].x * scale, -ft.points[i].y * scale});
    outline.tags.push_back(ft.tags[i]);
  }
  outline.contourEnds.assign(ft.contours, ft.contours + ft.n_contours);
  return outline;
}

double Font::Advance(char32_t ch, double pixelSize) const {
  FT_Face face = AsFace(face_);
  if (FT_Load_Glyph(face, GlyphIndex(ch), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
    Die("cannot load the glyph for U+" + std::to_string(static_cast<unsigned>(ch)));
  }
  return face->glyph->metrics.horiAdvance * pixelSize / face->units_per_EM;
}

double Font::Kerning(char32_t left, char32_t right, double pixelSize) const {
  FT_Face face = AsFace(face_);
  if (!FT_HAS_KERNING(face)) return 0;
  FT_Vector kern{};
  if (FT_Get_Kerning(face, GlyphIndex(left), GlyphIndex(right), FT_KERNING_UNSCALED, &kern) != 0) {
    return 0;
  }
  return kern.x * pixelSize / face->units_per_EM;
}

Font::Metrics Font::FaceMetrics(double pixelSize) const {
  FT_Face face = AsFace(face_);
  const double scale = pixelSize / face->units_per_EM;
  Metrics m;
  m.ascender = face->ascender * scale;
  m.descender = -face->descender * scale;
  // Measured on the glyphs themselves: the tables' figures are not always filled in.
  m.capHeight = -GlyphOutline('H', pixelSize).ExactBounds().top;
  m.xHeight = -GlyphOutline('x', pixelSize).ExactBounds().top;
  return m;
}

Outline Font::TextOutline(const std::u32string& text, double x, double baseline, double pixelSize,
                          double tracking, double xScale) const {
  Outline line;
  double pen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) pen += Kerning(text[i - 1], text[i], pixelSize) + tracking / xScale;
    Outline glyph = GlyphOutline(text[i], pixelSize);
    glyph.Transform(xScale, 1, x + pen * xScale, baseline);
    line.Append(glyph);
    pen += Advance(text[i], pixelSize);
  }
  return line;
}

}  // namespace assetgen
