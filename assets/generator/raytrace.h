// A small deterministic ray tracer for the splash picture's scene: boxes, spheres and upright
// cones under one directional light, seen through a pinhole camera and supersampled on a fixed
// grid. No randomness, no threads: the same picture on every run.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "assets/generator/rgb_raster.h"

namespace assetgen {
namespace raytrace {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(double s, Vec3 a) { return a * s; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalize(Vec3 a) { return a * (1.0 / Length(a)); }

// Colours are 0..255 per channel, kept in double until the pixel is written.
struct Colour {
  double r = 0, g = 0, b = 0;
};
inline Colour operator*(Colour c, double s) { return {c.r * s, c.g * s, c.b * s}; }
inline Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

// Where a ray met a surface. `u`, `v` are the surface's own coordinates (for a box face: distance
// along the face's two edges from its corner; see Box), `face` which face of a box it was.
struct Hit {
  double t = 0;
  Vec3 point;
  Vec3 normal;  // unit, facing the ray's origin side of the surface
  double u = 0, v = 0;
  int face = -1;
};

// What a surface looks like at a hit: lit by the light, or glowing on its own (a screen).
struct Material {
  Colour albedo;                      // reflectance times 255
  double specular = 0;                // strength of the light's white highlight
  double shininess = 1;               // Phong exponent: higher is a smaller highlight
  bool emissive = false;              // shown as `albedo` (or the texture), unlit
  std::function<Colour(const Hit&)> texture;  // replaces `albedo` where set
};

class Shape {
 public:
  explicit Shape(Material material) : material_(std::move(material)) {}
  virtual ~Shape() = default;
  // The nearest hit with t in (tMin, tMax), if any.
  virtual bool Intersect(Vec3 origin, Vec3 dir, double tMin, double tMax, Hit* hit) const = 0;
  const Material& material() const { return material_; }

 private:
  Material material_;
};

// A box with edges along the unit axes `ax`, `ay`, `az` (right-handed, orthogonal), spanning
// [0, size] along each from `corner`. Faces: 0/1 = -ax/+ax, 2/3 = -ay/+ay, 4/5 = -az/+az;
// a face's (u, v) run along its first and second remaining axes in ax, ay, az order.
class Box : public Shape {
 public:
  Box(Vec3 corner, Vec3 ax, Vec3 ay, Vec3 az, Vec3 size, Material material);
  bool Intersect(Vec3 origin, Vec3 dir, double tMin, double tMax, Hit* hit) const override;

 private:
  Vec3 corner_, axis_[3];
  double size_[3];
};

class Sphere : public Shape {
 public:
  Sphere(Vec3 centre, double radius, Material material);
  bool Intersect(Vec3 origin, Vec3 dir, double tMin, double tMax, Hit* hit) const override;

 private:
  Vec3 centre_;
  double radius_;
};

// An upright solid cone: base disc of `radius` at `base` (in the plane y = base.y), apex `height`
// above it.
class Cone : public Shape {
 public:
  Cone(Vec3 base, double radius, double height, Material material);
  bool Intersect(Vec3 origin, Vec3 dir, double tMin, double tMax, Hit* hit) const override;

 private:
  Vec3 base_;
  double radius_, height_;
};

// Pinhole camera at the origin looking down -z with y up. Picture coordinates are continuous:
// pixel (col, row) covers [col, col + 1) x [row, row + 1); the optical axis meets the picture
// at (centreX, centreY), which need not be the picture's middle (a shifted lens keeps
// verticals upright).
struct Camera {
  double focal = 1000;  // pixels
  double centreX = 0, centreY = 0;
};

struct Scene {
  Camera camera;
  Vec3 toLight{0, 1, 0};  // unit, towards the light
  double ambient = 0.3;   // light reaching every surface, whatever its facing
  double diffuse = 0.7;   // added for a surface facing the light squarely
  std::vector<std::unique_ptr<Shape>> shapes;

  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    shapes.push_back(std::make_unique<T>(std::forward<Args>(args)...));
    return static_cast<T&>(*shapes.back());
  }
};

// The colour seen along one ray; black where it meets nothing.
Colour Trace(const Scene& scene, Vec3 dir);

// Draws rows [rowBegin, rowEnd) of `image`, each pixel the mean of `grid` x `grid` rays through
// evenly spaced points of it; rays that meet nothing count as black.
void Render(const Scene& scene, int rowBegin, int rowEnd, int grid, RgbRaster* image);

}  // namespace raytrace
}  // namespace assetgen
