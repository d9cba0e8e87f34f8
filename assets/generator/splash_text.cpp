#include "assets/generator/splash_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace assetgen {
namespace splash {
namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "splash text: %s\n", why.c_str());
  std::exit(1);
}

std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    if (extra > 0 && i + extra >= text.size()) Fail("truncated UTF-8 in \"" + text + "\"");
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

// One FreeType library and face, released together.
class Face {
 public:
  explicit Face(const std::string& path) {
    if (FT_Init_FreeType(&library_) != 0) Fail("cannot start FreeType");
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) Fail("cannot open " + path);
  }
  ~Face() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  FT_Library library() const { return library_; }
  FT_Face face() const { return face_; }

  // Loads the unscaled, unhinted outline of `c` into the glyph slot.
  FT_GlyphSlot LoadUnscaled(char32_t c) const {
    const FT_UInt index = FT_Get_Char_Index(face_, c);
    if (index == 0) Fail("the face has no glyph for U+" + std::to_string(c));
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
      Fail("cannot load the outline of U+" + std::to_string(c));
    }
    return face_->glyph;
  }

  FT_BBox UnscaledBox(char32_t c) const {
    FT_BBox box;
    FT_Outline_Get_CBox(&LoadUnscaled(c)->outline, &box);
    return box;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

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

FaceHeights MeasureHeights(const Face& face) {
  FaceHeights h;
  h.baseOvershoot = face.UnscaledBox(U'o').yMin;
  h.xHeight = face.UnscaledBox(U'x').yMax;
  h.xOvershoot = face.UnscaledBox(U'o').yMax;
  h.capHeight = face.UnscaledBox(U'H').yMax;
  h.capOvershoot = face.UnscaledBox(U'O').yMax;
  h.ascender = face.UnscaledBox(U'l').yMax;
  h.descender = face.UnscaledBox(U'p').yMin;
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
  explicit GlyphSetter(const LineStyle& style) : style_(style), face_(style.fontPath) {
    const FaceHeights h = MeasureHeights(face_);
    if (!(h.baseOvershoot <= 0 && h.xHeight <= h.xOvershoot && h.xOvershoot < h.ascender &&
          h.capHeight <= h.capOvershoot && h.descender < h.baseOvershoot)) {
      Fail("unexpected vertical metrics in " + style.fontPath);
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
    const FT_BBox stem = face_.UnscaledBox(U'l');
    const double baseScale = static_cast<double>(style.xHeight) / h.xHeight;
    for (int k = 0;; ++k) {
      if (k == 100) Fail("cannot fit the stem width of " + style.fontPath);
      xScale_ = baseScale * (1 + ((k + 1) / 2) * (k % 2 == 1 ? 1e-4 : -1e-4));
      const long stemWidth = std::lround(stem.xMax * xScale_ * 64) - std::lround(stem.xMin * xScale_ * 64);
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
    FT_GlyphSlot slot = face_.LoadUnscaled(c);
    Glyph glyph;
    glyph.advance = slot->advance.x * xScale_;
    const int rows = style_.capHeight + style_.descender;
    if (slot->outline.n_points == 0) {
      glyph.coverage = Coverage(0, rows);
      return glyph;
    }
    FT_Outline outline;
    if (FT_Outline_New(face_.library(), slot->outline.n_points, slot->outline.n_contours, &outline) != 0 ||
        FT_Outline_Copy(&slot->outline, &outline) != 0) {
      Fail("cannot copy an outline");
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    // Glyphs as tall as the capitals (capitals, figures, quotes) take the capital map.
    const bool capital = box.yMax >= capHeightUnits_ - 1 && box.yMax <= capOvershootUnits_ + 1;
    const HeightMap& heights = capital ? upper_ : lower_;
    for (int i = 0; i < outline.n_points; ++i) {
      FT_Vector& p = outline.points[i];
      p.x = std::lround(p.x * xScale_ * 64);
      p.y = std::lround(heights(static_cast<double>(p.y)) * 64);
    }
    if (strength_ != 0 && FT_Outline_EmboldenXY(&outline, strength_, 0) != 0) Fail("cannot embolden");
    FT_Outline_Get_CBox(&outline, &box);
    glyph.leftBearing = box.xMin / 64.0;
    const int width = static_cast<int>((box.xMax - box.xMin + 63) >> 6);
    FT_Outline_Translate(&outline, -box.xMin, style_.descender * 64);
    glyph.coverage = Coverage(width, rows);
    FT_Bitmap bitmap;
    bitmap.rows = rows;
    bitmap.width = width;
    bitmap.pitch = width;
    bitmap.buffer = glyph.coverage.values.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    bitmap.palette_mode = 0;
    bitmap.palette = nullptr;
    if (width > 0 && FT_Outline_Get_Bitmap(face_.library(), &outline, &bitmap) != 0) Fail("cannot render");
    FT_Outline_Done(face_.library(), &outline);
    return glyph;
  }

  LineStyle style_;
  Face face_;
  HeightMap lower_, upper_;
  double capHeightUnits_ = 0, capOvershootUnits_ = 0;
  double xScale_ = 0;
  FT_Pos strength_ = 0;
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
    if (maxY < 0) Fail("a line without ink");
    Coverage ink(maxX - minX + 1, maxY - minY + 1);
    for (const auto& p : placed_) {
      for (int y = 0; y < p.glyph->height; ++y) {
        for (int x = 0; x < p.glyph->width; ++x) {
          const std::uint8_t v = p.glyph->at(x, y);
          if (v == 0) continue;
          std::uint8_t& d = ink.at(p.x + x - minX, y - minY);
          d = std::max(d, v);
        }
      }
    }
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
    Fail("\"" + text + "\" cannot be spaced to " + std::to_string(inkWidth) + " pixels");
  }
  for (int i = 0; i < 60; ++i) {
    const double mid = (low + high) / 2;
    if (set(mid, &top).width >= inkWidth) high = mid;
    else low = mid;
  }
  SetLine line;
  line.ink = set(high, &top);
  if (line.ink.width != inkWidth) Fail("\"" + text + "\" misses its width");
  line.baselineRow = style.capHeight - 1 - top;
  return line;
}

SetLine SetLabel(const std::string& fontPath, int pixelsPerEm, const std::string& text) {
  Face face(fontPath);
  FT_Face f = face.face();
  if (FT_Set_Pixel_Sizes(f, 0, pixelsPerEm) != 0) Fail("cannot size " + fontPath);
  const int ascent = static_cast<int>((f->size->metrics.ascender + 63) >> 6);
  const int descent = static_cast<int>((-f->size->metrics.descender + 63) >> 6);
  struct Placed {
    Coverage glyph;
    int x, y;
  };
  std::vector<Placed> placed;
  long pen = 0;
  int right = 0;
  for (char32_t c : DecodeUtf8(text)) {
    if (FT_Load_Char(f, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) Fail("cannot render a label");
    const FT_GlyphSlot slot = f->glyph;
    Placed p{Coverage(static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows)),
             static_cast<int>(pen >> 6) + slot->bitmap_left, ascent - slot->bitmap_top};
    for (int y = 0; y < p.glyph.height; ++y) {
      for (int x = 0; x < p.glyph.width; ++x) p.glyph.at(x, y) = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    }
    right = std::max(right, p.x + p.glyph.width);
    pen += slot->advance.x;
    placed.push_back(std::move(p));
  }
  right = std::max(right, static_cast<int>((pen + 63) >> 6));
  SetLine line;
  line.ink = Coverage(right, ascent + descent);
  for (const Placed& p : placed) {
    for (int y = 0; y < p.glyph.height; ++y) {
      for (int x = 0; x < p.glyph.width; ++x) {
        const int tx = p.x + x, ty = p.y + y;
        if (tx < 0 || ty < 0 || tx >= line.ink.width || ty >= line.ink.height) continue;
        line.ink.at(tx, ty) = std::max(line.ink.at(tx, ty), p.glyph.at(x, y));
      }
    }
  }
  line.baselineRow = ascent - 1;
  return line;
}

}  // namespace splash
}  // namespace assetgen
