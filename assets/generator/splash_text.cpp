#include "assets/generator/splash_text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "assets/generator/generator.h"

namespace assetgen {
namespace splash {
namespace {

std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    if (extra > 0 && i + extra >= text.size()) Die("truncated UTF-8 in \"" + text + "\"");
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

// A piecewise linear map from font units to pixels, flat where it clamps overshoots. Knots rise
// strictly in font units; pixel values never fall.
class HeightMap {
 public:
  void Add(double units, double pixels) { knots_.push_back({units, pixels}); }
  double operator()(double units) const {
    if (units <= knots_.front().first) return knots_.front().second;
    for (std::size_t i = 1; i < knots_.size(); ++i) {
      const auto& a = knots_[i - 1];
      const auto& b = knots_[i];
      if (units <= b.first) return a.second + (b.second - a.second) * (units - a.first) / (b.first - a.first);
    }
    return knots_.back().second;
  }

 private:
  std::vector<std::pair<double, double>> knots_;
};

// The heights a Latin face is drawn to, in font units, read from the glyphs themselves.
struct FaceHeights {
  double baseOvershoot;  // bottom of 'o', below 0
  double xHeight;        // top of 'x'
  double xOvershoot;     // top of 'o'
  double capHeight;      // top of 'H'
  double capOvershoot;   // top of 'O'
  double ascender;       // top of 'l'
  double descender;      // bottom of 'p', below 0
};

FaceHeights MeasureHeights(const Font& font) {
  // Design outlines have y growing downward: a glyph's top is the least y.
  auto box = [&font](char32_t c) { return font.DesignOutline(c).ControlBox(); };
  FaceHeights h;
  h.baseOvershoot = -box(U'o').bottom;
  h.xHeight = -box(U'x').top;
  h.xOvershoot = -box(U'o').top;
  h.capHeight = -box(U'H').top;
  h.capOvershoot = -box(U'O').top;
  h.ascender = -box(U'l').top;
  h.descender = -box(U'p').bottom;
  return h;
}

// A glyph drawn with the left edge of its outline box on a pixel boundary, so that stems
// starting there are whole pixels; rows span [-descender, capHeight] around the baseline.
struct Glyph {
  Coverage coverage;
  double leftBearing = 0;  // pixels from the pen to the outline box's left edge
  double advance = 0;      // pixels
};

class GlyphSetter {
 public:
  explicit GlyphSetter(const LineStyle& style) : style_(style), font_(style.fontPath) {
    const FaceHeights h = MeasureHeights(font_);
    if (!(h.baseOvershoot <= 0 && h.xHeight <= h.xOvershoot && h.xOvershoot < h.ascender &&
          h.capHeight <= h.capOvershoot && h.descender < h.baseOvershoot)) {
      Die("unexpected vertical metrics in " + style.fontPath);
    }
    capHeightUnits_ = h.capHeight;
    capOvershootUnits_ = h.capOvershoot;
    // Below the baseline both maps send the deepest descender to its row and the round
    // letters' overshoot to the baseline, so lines without descenders end on it.
    // Lower case: baseline to x-height at one scale, the x overshoot flattened onto the x-height,
    // ascenders stretched or shrunk to end on the capital height.
    lower_.Add(h.descender, -style.descender);
    if (h.baseOvershoot < 0) lower_.Add(h.baseOvershoot, 0);
    lower_.Add(0, 0);
    lower_.Add(h.xHeight, style.xHeight);
    if (h.xOvershoot > h.xHeight) lower_.Add(h.xOvershoot, style.xHeight);
    lower_.Add(h.ascender, style.capHeight);
    // Capitals, figures and anything else as tall: baseline to capital height at one scale.
    upper_.Add(h.descender, -style.descender);
    if (h.baseOvershoot < 0) upper_.Add(h.baseOvershoot, 0);
    upper_.Add(0, 0);
    upper_.Add(h.capHeight, style.capHeight);
    // Horizontally the lower case keeps its own proportions; the stroke weight is then moved
    // so that vertical stems come out as whole pixels.
    // FreeType widens by an even number of 1/64 pixels only, so the scale is nudged (by at most
    // a few parts in ten thousand) until the stem's shortfall is even.
    const Outline::Bounds stem = font_.DesignOutline(U'l').ControlBox();
    const double baseScale = static_cast<double>(style.xHeight) / h.xHeight;
    for (int k = 0;; ++k) {
      if (k == 100) Die("cannot fit the stem width of " + style.fontPath);
      xScale_ = baseScale * (1 + ((k + 1) / 2) * (k % 2 == 1 ? 1e-4 : -1e-4));
      const long stemWidth = std::lround(stem.right * xScale_ * 64) - std::lround(stem.left * xScale_ * 64);
      strength_ = style.stemWidth * 64 - stemWidth;
      if (strength_ % 2 == 0) break;
    }
  }

  const Glyph& Get(char32_t c) {
    auto found = cache_.find(c);
    if (found != cache_.end()) return found->second;
    return cache_.emplace(c, Draw(c)).first->second;
  }

  double SpaceAdvance() { return Get(U' ').advance; }

 private:
  Glyph Draw(char32_t c) {
    Glyph glyph;
    glyph.advance = font_.DesignAdvance(c) * xScale_;
    const int rows = style_.capHeight + style_.descender;
    Outline outline = font_.DesignOutline(c);
    if (outline.points.empty()) {
      glyph.coverage = Coverage(0, 0, 0, rows);
      return glyph;
    }
    // Glyphs as tall as the capitals (capitals, figures, quotes) take the capital map.
    const double top = -outline.ControlBox().top;
    const bool capital = top >= capHeightUnits_ - 1 && top <= capOvershootUnits_ + 1;
    const HeightMap& heights = capital ? upper_ : lower_;
    for (Outline::Point& p : outline.points) p = {p.x * xScale_, -heights(-p.y)};
    outline.Embolden(strength_ / 64.0);
    // Row 0 is the capital height; the box's left edge goes on column 0.
    const Outline::Bounds box = outline.ControlBox();
    glyph.leftBearing = box.left;
    outline.Transform(1, 1, -box.left, style_.capHeight);
    glyph.coverage = Coverage(0, 0, static_cast<int>(std::ceil(box.right - box.left)), rows);
    glyph.coverage.Lay(Rasterize(outline), 0, 0);
    return glyph;
  }

  LineStyle style_;
  Font font_;
  HeightMap lower_, upper_;
  double capHeightUnits_ = 0, capOvershootUnits_ = 0;
  double xScale_ = 0;
  long strength_ = 0;  // 1/64 px
  std::map<char32_t, Glyph> cache_;
};

// Composes glyphs into one coverage raster; overlapping ink keeps the stronger value.
class Composer {
 public:
  explicit Composer(int rows) : rows_(rows) {}
  void Put(const Coverage& g, int x) { placed_.push_back({&g, x}); }
  // The ink box of everything put so far, cropped; *left gets its first column.
  Coverage Ink(int* left, int* top) const {
    int minX = 1 << 30, maxX = -(1 << 30), minY = rows_, maxY = -1;
    for (const auto& p : placed_) {
      for (int y = 0; y < p.glyph->height; ++y) {
        for (int x = 0; x < p.glyph->width; ++x) {
          if (p.glyph->at(x, y) == 0) continue;
          minX = std::min(minX, p.x + x);
          maxX = std::max(maxX, p.x + x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
      }
    }
    if (maxY < 0) Die("a line without ink");
    Coverage ink(0, 0, maxX - minX + 1, maxY - minY + 1);
    for (const auto& p : placed_) ink.Lay(*p.glyph, p.x - minX, -minY);
    *left = minX;
    *top = minY;
    return ink;
  }

 private:
  struct Placed {
    const Coverage* glyph;
    int x;
  };
  int rows_;
  std::vector<Placed> placed_;
};

}  // namespace

SetLine SetLineToWidth(const LineStyle& style, const std::string& text, int inkWidth) {
  GlyphSetter setter(style);
  const std::vector<char32_t> chars = DecodeUtf8(text);
  const int rows = style.capHeight + style.descender;
  // Every letter's box starts on a whole pixel: the pen moves in fractions, each glyph snaps to
  // the nearest column, so stems stay crisp and the spacing error stays under half a pixel.
  auto set = [&](double tracking, int* top) {
    Composer composer(rows);
    double pen = 0;
    for (char32_t c : chars) {
      const Glyph& g = setter.Get(c);
      if (g.coverage.width > 0) composer.Put(g.coverage, static_cast<int>(std::floor(pen + g.leftBearing + 0.5)));
      pen += g.advance + tracking;
    }
    int left = 0;
    return composer.Ink(&left, top);
  };
  // The width only grows with the tracking, one pixel at a time: bisect for the least tracking
  // that reaches the target.
  double low = -3.0, high = 3.0;
  int top = 0;
  if (set(low, &top).width > inkWidth || set(high, &top).width < inkWidth) {
    Die("\"" + text + "\" cannot be spaced to " + std::to_string(inkWidth) + " pixels");
  }
  for (int i = 0; i < 60; ++i) {
    const double mid = (low + high) / 2;
    if (set(mid, &top).width >= inkWidth) high = mid;
    else low = mid;
  }
  SetLine line;
  line.ink = set(high, &top);
  if (line.ink.width != inkWidth) Die("\"" + text + "\" misses its width");
  line.baselineRow = style.capHeight - 1 - top;
  return line;
}

SetLine SetLabel(const std::string& fontPath, int pixelsPerEm, const std::string& text) {
  const Font font(fontPath);
  const Font::HintedExtent extent = font.HintedMetrics(pixelsPerEm);
  struct Placed {
    Coverage glyph;
    int x;
  };
  std::vector<Placed> placed;
  long pen = 0;
  int right = 0;
  for (char32_t c : DecodeUtf8(text)) {
    long advance = 0;
    Placed p{font.HintedGlyph(c, pixelsPerEm, &advance), static_cast<int>(pen >> 6)};
    right = std::max(right, p.x + p.glyph.left + p.glyph.width);
    pen += advance;
    placed.push_back(std::move(p));
  }
  right = std::max(right, static_cast<int>((pen + 63) >> 6));
  SetLine line;
  line.ink = Coverage(0, 0, right, extent.ascent + extent.descent);
  for (const Placed& p : placed) line.ink.Lay(p.glyph, p.x, extent.ascent);
  line.baselineRow = extent.ascent - 1;
  return line;
}

}  // namespace splash
}  // namespace assetgen
