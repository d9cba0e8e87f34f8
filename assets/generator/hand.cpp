// The pointing hand of the meter: a fist seen from the palm side, its index finger raised at
// the right of the picture so that the fingertip points at the scale above it.
//
// The drawing is geometry: closed outlines of lines and cubic curves, painted back to front,
// each part its own fill inside a black edge. Every pixel takes the colour of the part under its
// centre, so edges stay hard and the picture holds exactly four colours.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/generator/bmp_file.h"
#include "assets/generator/generator.h"
#include "assets/generator/rgb_raster.h"

namespace assetgen {
namespace {

constexpr int kWidth = 146;
constexpr int kHeight = 262;
constexpr int kCutRow = 257;  // the wrist is cut off here

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kSkin{217, 217, 217};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kNail{229, 229, 229};

struct Vec {
  double x, y;
};
using Polyline = std::vector<Vec>;

Vec Lerp(Vec a, Vec b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Lines and cubic curves, flattened finely (well under a tenth of a pixel off the curve).
class Path {
 public:
  explicit Path(Vec start) : points_{start} {}
  Path& LineTo(Vec p) {
    points_.push_back(p);
    return *this;
  }
  Path& CurveTo(Vec c1, Vec c2, Vec end) {
    const Vec start = points_.back();
    constexpr int kSteps = 48;
    for (int i = 1; i <= kSteps; ++i) {
      const double t = static_cast<double>(i) / kSteps;
      const Vec a = Lerp(start, c1, t), b = Lerp(c1, c2, t), c = Lerp(c2, end, t);
      points_.push_back(Lerp(Lerp(a, b, t), Lerp(b, c, t), t));
    }
    return *this;
  }
  // A circular arc about `centre` from angle `from` to `to` (degrees, y down, clockwise).
  Path& ArcTo(Vec centre, double radius, double from, double to) {
    constexpr double kPi = 3.14159265358979323846;
    constexpr int kStepsPerTurn = 360;
    const int steps = std::max(1, static_cast<int>(std::fabs(to - from) * kStepsPerTurn / 360));
    for (int i = 0; i <= steps; ++i) {
      const double a = (from + (to - from) * i / steps) * kPi / 180;
      points_.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return *this;
  }
  const Polyline& points() const { return points_; }

 private:
  Polyline points_;
};

double SegmentDistance(Vec p, Vec a, Vec b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// Distance to a closed outline's edge, negative inside (even-odd).
double SignedDistance(const Polyline& shape, Vec p) {
  double distance = HUGE_VAL;
  bool inside = false;
  for (std::size_t i = 0, j = shape.size() - 1; i < shape.size(); j = i++) {
    const Vec a = shape[j], b = shape[i];
    distance = std::min(distance, SegmentDistance(p, a, b));
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      inside = !inside;
    }
  }
  return inside ? -distance : distance;
}

double LineDistance(const Polyline& line, Vec p) {
  double distance = HUGE_VAL;
  for (std::size_t i = 1; i < line.size(); ++i) {
    distance = std::min(distance, SegmentDistance(p, line[i - 1], line[i]));
  }
  return distance;
}

// A part of the drawing: a closed shape with its fill inside a black edge `edge` px wide, or
// an open line that blackens every pixel whose centre lies within `edge` px of it.
struct Part {
  Polyline points;
  bool open;
  Rgb fill;
  double edge;
};

Part Shape(const Path& path, Rgb fill, double edge) { return {path.points(), false, fill, edge}; }
Part Line(const Path& path, double width) { return {path.points(), true, kInk, width}; }

// A column of a curled finger seen from the palm side: its bent middle joint on top, its nail
// near the bottom where the tip folds into the palm.
void AddCurledFinger(std::vector<Part>& parts, double left, double right, double top,
                     double bottom) {
  const double r = (right - left) / 2;
  const Vec topCentre{left + r, top + r};
  const Vec bottomCentre{left + r, bottom - r};
  Path column({right, bottomCentre.y});
  column.LineTo({right, topCentre.y}).ArcTo(topCentre, r, 0, -180);
  column.LineTo({left, bottomCentre.y}).ArcTo(bottomCentre, r, 180, 0);
  parts.push_back(Shape(column, kSkin, 2));

  const double nailHalf = r - 7;
  const double nailBottom = bottom - 6;
  const double nailTop = nailBottom - 17;
  const Vec nailCentre{left + r, nailBottom - nailHalf};
  Path nail({nailCentre.x + nailHalf, nailCentre.y});
  nail.LineTo({nailCentre.x + nailHalf, nailTop + 4})
      .CurveTo({nailCentre.x + nailHalf, nailTop}, {nailCentre.x - nailHalf, nailTop},
               {nailCentre.x - nailHalf, nailTop + 4})
      .LineTo({nailCentre.x - nailHalf, nailCentre.y})
      .ArcTo(nailCentre, nailHalf, 180, 0);
  parts.push_back(Shape(nail, kNail, 1.5));
}

std::vector<Part> HandParts() {
  std::vector<Part> parts;

  // The raised index finger with the palm and the wrist: one outline. The fingertip is a half
  // circle centred on x = 120.5 whose top row, row 5, is columns 116-124: the pointer's centre
  // line. Below it the finger leans a little to the left and spans columns 102-134 at row 50.
  const Vec tip{120.5, 20.9};
  const double tipRadius = 16;
  // The hand's right edge along the ball of the thumb, which the folded thumb shares.
  const Vec thumbTop{138.5, 128};
  const Vec thumbBottom{136, 193};
  auto thumbEdge = [&](Path& path) {
    path.CurveTo({140.5, 140}, {141, 152}, {141, 164}).CurveTo({141, 176}, {139, 185}, thumbBottom);
  };
  Path body({36, 262});
  body.LineTo({33, 234})
      .CurveTo({31, 222}, {18, 214}, {13, 198})
      .CurveTo({8, 182}, {9, 150}, {12, 126})
      .LineTo({40, 112})
      .LineTo({101.5, 112})
      .LineTo({102.0, 50})
      .LineTo({tip.x - tipRadius, tip.y})
      .ArcTo(tip, tipRadius, 180, 360)
      .LineTo({135.0, 50})
      .LineTo({135.5, 104})
      .CurveTo({136.5, 114}, {137.5, 121}, thumbTop);
  thumbEdge(body);
  body.CurveTo({132, 202}, {125, 209}, {120, 216}).LineTo({117, 234}).LineTo({118, 262});
  parts.push_back(Shape(body, kSkin, 2));

  // The rim of the nail, seen edge-on over the top of the fingertip.
  Path rim({tip.x - tipRadius, tip.y});
  rim.ArcTo(tip, tipRadius, 180, 360);
  rim.ArcTo({tip.x, tip.y + 6.5}, tipRadius, 350, 190);
  parts.push_back(Shape(rim, kNail, 2));

  // Joint creases of the raised finger.
  parts.push_back(Line(Path({108, 52}).CurveTo({114, 55}, {124, 55}, {130, 52}), 0.8));
  parts.push_back(Line(Path({107, 86}).CurveTo({113, 89}, {124, 89}, {131, 86}), 0.8));

  // Curled fingers, back to front: little, ring, middle. The middle one's joint is the highest,
  // at row 89: above it the raised finger stands alone. The little finger makes the left edge.
  AddCurledFinger(parts, 5, 41, 108, 184);
  AddCurledFinger(parts, 38.5, 72.5, 93, 190);
  AddCurledFinger(parts, 70, 104, 89, 194);

  // The thumb folded over the middle finger, tip to the left; its base shares the hand's edge.
  Path thumb(thumbTop);
  thumbEdge(thumb);
  thumb.CurveTo({112, 185}, {84, 166}, {64, 160})
      .CurveTo({50, 156}, {49, 137}, {63, 133})
      .CurveTo({90, 127}, {118, 131}, thumbTop);
  parts.push_back(Shape(thumb, kSkin, 2));
  Path thumbNail({58, 137});
  thumbNail.CurveTo({64, 133}, {76, 133}, {80, 137})
      .CurveTo({82, 143}, {80, 150}, {76, 153})
      .CurveTo({68, 156}, {58, 155}, {56, 149})
      .CurveTo({54, 144}, {55, 140}, {58, 137});
  parts.push_back(Shape(thumbNail, kNail, 1.5));
  parts.push_back(Line(Path({96, 132}).CurveTo({99, 140}, {99, 152}, {96, 160}), 0.8));

  return parts;
}

Bytes DrawHand() {
  const std::vector<Part> parts = HandParts();
  RgbRaster image(kWidth, kHeight, kWhite);
  for (int y = 0; y < kCutRow; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Vec centre{x + 0.5, y + 0.5};
      Rgb colour = kWhite;
      for (const Part& part : parts) {
        if (part.open) {
          if (LineDistance(part.points, centre) < part.edge) colour = kInk;
          continue;
        }
        const double d = SignedDistance(part.points, centre);
        if (d < 0) colour = d > -part.edge ? kInk : part.fill;
      }
      image.at(x, y) = colour;
    }
  }
  return EncodeBmp24(image, 2835);  // 72 dpi
}

const Registration kRegistration("hand.bmp", &DrawHand);

}  // namespace
}  // namespace assetgen
