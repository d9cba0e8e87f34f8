#include "assets/generator/splash_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/generator/splash_vote_screen.h"

namespace assetgen {
namespace splash {
namespace {

using raytrace::Box;
using raytrace::Colour;
using raytrace::Cone;
using raytrace::Hit;
using raytrace::Material;
using raytrace::Scene;
using raytrace::Sphere;
using raytrace::Vec3;

// The eye sits exactly at floor level: the floor's top is seen edge-on, so everything standing
// on it ends on the same picture row whatever its distance, and the floor shows only its front
// edge as a strip. A shifted lens puts that horizon near the bottom of the scene while keeping
// verticals upright. Units are centimetres.
constexpr double kFocal = 1000;
constexpr double kCentreX = 512;
constexpr double kHorizon = 641;  // picture row boundary between the scene and the floor strip
constexpr double kPi = 3.14159265358979323846;

const Vec3 kRight{1, 0, 0}, kUp{0, 1, 0}, kFront{0, 0, 1};

// The point at height `y` that the camera sees at picture position (col, row).
Vec3 AtHeight(double col, double row, double y) {
  const double depth = kFocal * y / (kHorizon - row);
  return {(col - kCentreX) * depth / kFocal, y, -depth};
}

// The point at `depth` in front of the camera seen at picture position (col, row).
Vec3 AtDepth(double col, double row, double depth) {
  return {(col - kCentreX) * depth / kFocal, (kHorizon - row) * depth / kFocal, -depth};
}

// Smooth value noise on a unit lattice, from a fixed integer hash: the same on every run.
double Lattice(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

double Noise(double x, double y) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const double tx = x - fx, ty = y - fy;
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * sx;
  const double bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Brightness of planed wood at a point of a face: `along` the board and `height` across it.
// Averages about 1 so the wood's mean colour is the albedo's.
double WoodGrain(double along, double height) {
  const double warp = 5 * Noise(along / 55, height / 9) + 1.5 * Noise(along / 14, height / 3);
  const double stripe = 0.5 + 0.5 * std::sin((height + warp) * 2 * kPi / 6.5);
  const double streak = Noise(along / 2.5, height / 0.5) - 0.5;
  return 0.93 + 0.14 * stripe + 0.08 * streak;
}

struct Lighting {
  Vec3 toLight;
  double ambient, diffuse;
  // The albedo that shows as `seen` on a face turned to `normal`.
  Colour AlbedoFor(Colour seen, Vec3 normal) const {
    return seen * (1.0 / (ambient + diffuse * std::max(0.0, raytrace::Dot(normal, toLight))));
  }
};

Material Plain(Colour albedo) {
  Material m;
  m.albedo = albedo;
  return m;
}

// Figures: a cone for a body under a sphere for a head, `kFigureHeight` tall in all.
constexpr double kBodyRadius = 26;
constexpr double kBodyHeight = 56;
constexpr double kHeadRadius = 12;
constexpr double kFigureHeight = kBodyHeight + 3 + kHeadRadius;

void AddFigure(Scene* scene, const Lighting& light, Vec3 base, Colour colour, bool withHandset) {
  // `colour` is what the body shows where it faces the camera (the camera is at the origin);
  // the side towards the light is brighter.
  const Vec3 toCamera = raytrace::Normalize({-base.x, 0, -base.z});
  const Vec3 facing = raytrace::Normalize(toCamera + kUp * (kBodyRadius / kBodyHeight));
  Material body = Plain(light.AlbedoFor(colour, facing));
  Material head = body;
  head.specular = 0.9;
  head.shininess = 80;
  scene->Add<Cone>(base, kBodyRadius, kBodyHeight, body);
  scene->Add<Sphere>(base + Vec3{0, kBodyHeight + 3, 0}, kHeadRadius, head);
  if (withHandset) {
    // Held against the body's left side at chest height, tipped a little towards the face.
    const double y = kBodyHeight * 0.55;
    const double r = kBodyRadius * (1 - y / kBodyHeight);
    const Vec3 tilted = raytrace::Normalize({0.35, 1, 0});
    const Vec3 across = raytrace::Cross(tilted, kFront);
    scene->Add<Box>(base + Vec3{-r - 1, y - 5, 3}, across * -1.0, tilted, kFront * -1.0, Vec3{5, 13, 4},
                    Plain(light.AlbedoFor({150, 150, 150}, kFront)));
  }
}

Scene BuildScene() {
  Scene scene;
  scene.camera = {kFocal, kCentreX, kHorizon};
  scene.toLight = raytrace::Normalize({0.45, 0.75, 0.5});  // from above, right and in front
  scene.ambient = 0.3;
  scene.diffuse = 0.7;
  const Lighting light{scene.toLight, scene.ambient, scene.diffuse};

  // Floor: a slab whose front edge, 9.5 rows tall, lies just under the horizon; its lower edge
  // halves the last row into a darker fringe.
  const double floorFront = 600;
  const double floorThickness = 9.5 * floorFront / kFocal;
  scene.Add<Box>(Vec3{-5000, -floorThickness, -5000}, kRight, kUp, kFront, Vec3{10000, floorThickness, 5000 - floorFront},
                 Plain(light.AlbedoFor({139, 80, 22}, kFront)));

  // Desk: a wooden block turned so that its right end recedes; the front-left top corner and the
  // front-right top corner are placed on the picture, the rest follows.
  const double deskHeight = 75, deskDepth = 100;
  const Vec3 deskLeft = AtHeight(48, 537, deskHeight);
  const Vec3 deskRight = AtHeight(430.6, 570, deskHeight);
  const Vec3 deskAlong = raytrace::Normalize(deskRight - deskLeft);
  const Vec3 deskFront = raytrace::Cross(deskAlong, kUp);
  {
    Material wood;
    const Colour albedo = light.AlbedoFor({148, 112, 85}, deskFront);
    wood.albedo = albedo;
    wood.texture = [albedo](const Hit& hit) {
      // Face 5 is the front (u along the desk, v up); face 0 the left end (u up, v back to front).
      const bool front = hit.face == 5;
      return albedo * WoodGrain(front ? hit.u : hit.v + 500, front ? hit.v : hit.u);
    };
    const Vec3 corner = Vec3{deskLeft.x, 0, deskLeft.z} - deskFront * deskDepth;
    scene.Add<Box>(corner, deskAlong, kUp, deskFront, Vec3{raytrace::Length(deskRight - deskLeft), deskHeight, deskDepth},
                   wood);
  }

  // Monitor: a thin panel standing on the desk, turned a little less than the desk. Its top edge
  // is placed on the picture; the screen lies on its front, with a narrow bezel at the left and a
  // broad one at the top.
  {
    const Vec3 topLeft = AtDepth(101, 295, 850);
    const Vec3 topRight = AtHeight(342, 345, topLeft.y);
    const Vec3 along = raytrace::Normalize(topRight - topLeft);
    const Vec3 front = raytrace::Cross(along, kUp);
    const double width = raytrace::Length(topRight - topLeft);
    const double bottom = 81, height = topLeft.y - bottom, thickness = 2.5;
    const Vec3 frontBottomLeft{topLeft.x, bottom, topLeft.z};
    scene.Add<Box>(frontBottomLeft - front * thickness, along, kUp, front, Vec3{width, height, thickness},
                   Plain(light.AlbedoFor({185, 185, 185}, front)));
    // A short foot down to the desk top, mostly hidden behind the desk's front edge.
    scene.Add<Box>(frontBottomLeft + along * (width / 2 - 20) - front * (thickness + 10), along, kUp, front,
                   Vec3{40, bottom - deskHeight, 12}, Plain(light.AlbedoFor({150, 150, 150}, front)));
    const double bezelLeft = 0.5, bezelRight = 17, bezelTop = 24, bezelBottom = 9;
    const double screenWidth = width - bezelLeft - bezelRight, screenHeight = height - bezelTop - bezelBottom;
    auto texture = std::make_shared<RgbRaster>(DrawVoteScreen(static_cast<int>(std::lround(screenWidth * 2)),
                                                          static_cast<int>(std::lround(screenHeight * 2))));
    Material screen;
    screen.emissive = true;
    screen.texture = [texture, screenWidth, screenHeight](const Hit& hit) {
      return Sample(*texture, hit.u / screenWidth, 1 - hit.v / screenHeight);
    };
    // Proud of the frame by a millimetre so the two never tie.
    scene.Add<Box>(frontBottomLeft + along * bezelLeft + kUp * bezelBottom - front * 0.1, along, kUp, front,
                   Vec3{screenWidth, screenHeight, 0.2}, screen);
  }

  // The green figure on the desk's left end, behind its front edge.
  {
    const double depth = kFocal * (deskHeight + kFigureHeight) / (kHorizon - 458.5);
    const Vec3 base{(67.5 - kCentreX) * depth / kFocal, deskHeight, -depth};
    AddFigure(&scene, light, base, {45, 155, 55}, false);
  }

  // Right group: three tiers of steps rising away from the camera, red voters on each.
  {
    const double tierFront[3] = {900, 960, 1020};
    // The back tier's top edge lies on row 480.
    const double tops[3] = {60, 112, (kHorizon - 480) * tierFront[2] / kFocal};
    const double back = 1080;
    const double left = (769.3 - kCentreX) * back / kFocal;
    // The risers all face the camera squarely, so the middle one is stained a shade darker to
    // part it from its neighbours.
    const Colour stepColour{105, 60, 16};
    const double stain[3] = {1.0, 0.9, 1.0};
    for (int i = 0; i < 3; ++i) {
      scene.Add<Box>(Vec3{left, 0, -back}, kRight, kUp, kFront, Vec3{2000, tops[i], back - tierFront[i]},
                     Plain(light.AlbedoFor(stepColour * stain[i], kFront)));
    }
    struct Tier {
      int tier;
      std::vector<double> columns;  // picture columns of the figures' axes
    };
    const Tier crowd[] = {{2, {835, 930, 1025}}, {1, {815, 885, 955, 1025}}, {0, {812, 855, 898, 941, 984, 1027}}};
    for (const Tier& t : crowd) {
      const double depth = tierFront[t.tier] + 33;
      for (double col : t.columns) {
        AddFigure(&scene, light, Vec3{(col - kCentreX) * depth / kFocal, tops[t.tier], -depth}, {235, 0, 0}, true);
      }
    }
  }
  return scene;
}

}  // namespace

void DrawScene(RgbRaster* image) {
  const Scene scene = BuildScene();
  raytrace::Render(scene, kSceneTop, kSceneBottom + 1, 4, image);
}

}  // namespace splash
}  // namespace assetgen
