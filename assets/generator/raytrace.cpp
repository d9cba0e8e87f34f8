/*
 * Intersects rays with boxes, spheres and upright cones and shades the nearest hit. Render sends
 * rays from the camera at the origin through a grid of points in each pixel and averages them.
 * Trace tests every shape in scene order and shrinks tMax to each hit, so only a nearer shape can
 * replace the current one. Shading is ambient plus diffuse from one directional light plus an
 * optional highlight, with no test of whether anything blocks the light. Emissive materials are
 * shown unlit.
 */
#include "assets/generator/raytrace.h"

#include <algorithm>
#include <limits>

namespace assetgen {
namespace raytrace {

Box::Box(Vec3 corner, Vec3 ax, Vec3 ay, Vec3 az, Vec3 size, Material material)
    : Shape(std::move(material)), corner_(corner), axis_{ax, ay, az}, size_{size.x, size.y, size.z} {}

// Slab method: the ray is projected into the box's own axes, and the t interval spent inside [0,
// size] on each axis is intersected.
bool Box::Intersect(Vec3 origin, Vec3 dir, double tMin, double tMax, Hit* hit) const {
  const Vec3 rel = origin - corner_;
  double tNear = -std::numeric_limits<double>::infinity();
  double tFar = std::numeric_limits<double>::infinity();
  int nearFace = -1, farFace = -1;
  double o[3], d[3];
  for (int i = 0; i < 3; ++i) {
    o[i] = Dot(rel, axis_[i]);
    d[i] = Dot(dir, axis_[i]);
    // When the ray runs parallel to a slab, it misses unless its origin already lies between that
    // slab's planes.
    if (d[i] == 0) {
      if (o[i] < 0 || o[i] > size_[i]) return false;
      continue;
    }
    // t0 meets the plane at 0 (face 2i, the minus side) and t1 meets the plane at size (face 2i +
    // 1).
    double t0 = -o[i] / d[i], t1 = (size_[i] - o[i]) / d[i];
    int f0 = 2 * i, f1 = 2 * i + 1;
    // When the ray runs in the minus direction along the axis, swapping makes t0 the entry and
    // keeps the faces paired with their times.
    if (t0 > t1) {
      std::swap(t0, t1);
      std::swap(f0, f1);
    }
    if (t0 > tNear) {
      tNear = t0;
      nearFace = f0;
    }
    if (t1 < tFar) {
      tFar = t1;
      farFace = f1;
    }
    if (tNear > tFar) return false;
  }
  double t = tNear;
  int face = nearFace;
  // An entry at or before tMin means the origin is inside the box, or the box lies behind the ray.
  if (t <= tMin) {  // starting inside: the exit face
    t = tFar;
    face = farFace;
  }
  if (t <= tMin || t >= tMax || face < 0) return false;
  const int axis = face / 2;
  hit->t = t;
  hit->point = origin + dir * t;
  // Even faces lie on the minus side, so their normal is the negated axis.
  hit->normal = face % 2 == 0 ? axis_[axis] * -1.0 : axis_[axis];
  hit->face = face;
  // The two remaining axes in order: axis 0 gives (1, 2), axis 1 gives (0, 2) and axis 2 gives (0,
  // 1).
  const int a = axis == 0 ? 1 : 0;
  const int b = axis == 2 ? 1 : 2;
  hit->u = o[a] + d[a] * t;
  hit->v = o[b] + d[b] * t;
  return true;
}

Sphere::Sphere(Vec3 centre, double radius, Material material)
    : Shape(std::move(material)), centre_(centre), radius_(radius) {}

// Uses the half-b quadratic: t = (-halfB ± sqrt(halfB² - a·c)) / a.
bool Sphere::Intersect(Vec3 origin, Vec3 dir, double tMin, double tMax, Hit* hit) const {
  const Vec3 oc = origin - centre_;
  const double a = Dot(dir, dir);
  const double halfB = Dot(oc, dir);
  const double c = Dot(oc, oc) - radius_ * radius_;
  const double disc = halfB * halfB - a * c;
  if (disc < 0) return false;
  const double root = std::sqrt(disc);
  double t = (-halfB - root) / a;
  // When the near root lies at or before tMin, the origin is inside the sphere and the far root is
  // used.
  if (t <= tMin) t = (-halfB + root) / a;
  if (t <= tMin || t >= tMax) return false;
  hit->t = t;
  hit->point = origin + dir * t;
  // Dividing by the radius makes the outward normal unit length.
  hit->normal = (hit->point - centre_) * (1.0 / radius_);
  hit->face = 0;
  hit->u = hit->v = 0;
  return true;
}

Cone::Cone(Vec3 base, double radius, double height, Material material)
    : Shape(std::move(material)), base_(base), radius_(radius), height_(height) {}

bool Cone::Intersect(Vec3 origin, Vec3 dir, double tMin, double tMax, Hit* hit) const {
  // k is the radius lost per unit of height: radius 2 and height 4 give k = 0.5, so the radius is
  // 1 at mid-height.
  const double k = radius_ / height_;
  const double k2 = k * k;
  const double apexY = base_.y + height_;
  const double ox = origin.x - base_.x, oz = origin.z - base_.z, oy = apexY - origin.y;
  bool found = false;
  double best = tMax;
  // Side: x^2 + z^2 = k^2 (apexY - y)^2 about the axis, between base and apex.
  const double a = dir.x * dir.x + dir.z * dir.z - k2 * dir.y * dir.y;
  const double b = 2 * (ox * dir.x + oz * dir.z + k2 * oy * dir.y);
  const double c = ox * ox + oz * oz - k2 * oy * oy;
  double roots[2];
  int count = 0;
  // When a is 0 the ray runs parallel to a line of the side, and the equation becomes linear.
  if (a != 0) {
    const double disc = b * b - 4 * a * c;
    if (disc >= 0) {
      const double s = std::sqrt(disc);
      roots[count++] = (-b - s) / (2 * a);
      roots[count++] = (-b + s) / (2 * a);
    }
  } else if (b != 0) {
    roots[count++] = -c / b;
  }
  for (int i = 0; i < count; ++i) {
    const double t = roots[i];
    // best starts at tMax, and each accepted root lowers it, so the nearer valid root wins.
    if (t <= tMin || t >= best) continue;
    const double y = origin.y + dir.y * t;
    // Rejects hits on the mirrored cone above the apex and on the side below the base.
    if (y < base_.y || y > apexY) continue;
    best = t;
    found = true;
    const Vec3 p = origin + dir * t;
    hit->t = t;
    hit->point = p;
    // The gradient of x² + z² - k²(apexY - y)², halved.
    hit->normal = Normalize({p.x - base_.x, k2 * (apexY - y), p.z - base_.z});
    hit->face = 0;
    hit->u = hit->v = 0;
  }
  // Base disc.
  if (dir.y != 0) {
    const double t = (base_.y - origin.y) / dir.y;
    // The base replaces a side hit only when it is nearer.
    if (t > tMin && t < best) {
      const Vec3 p = origin + dir * t;
      const double dx = p.x - base_.x, dz = p.z - base_.z;
      if (dx * dx + dz * dz <= radius_ * radius_) {
        found = true;
        hit->t = t;
        hit->point = p;
        hit->normal = {0, -1, 0};
        hit->face = 1;
        hit->u = hit->v = 0;
      }
    }
  }
  return found;
}

Colour Trace(const Scene& scene, Vec3 dir) {
  const Vec3 origin{0, 0, 0};
  Hit best, hit;
  const Shape* shape = nullptr;
  double tMax = std::numeric_limits<double>::infinity();
  for (const auto& s : scene.shapes) {
    // On equal t the earlier shape is kept, because Intersect needs t < tMax.
    if (s->Intersect(origin, dir, 1e-9, tMax, &hit)) {
      best = hit;
      tMax = hit.t;
      shape = s.get();
    }
  }
  if (!shape) return {};
  const Material& m = shape->material();
  // The texture receives the whole Hit, so it can use u, v and face.
  const Colour base = m.texture ? m.texture(best) : m.albedo;
  if (m.emissive) return base;
  Vec3 n = best.normal;
  // The normal is flipped to face the ray, so back faces and box interiors are lit from the
  // viewer's side.
  if (Dot(n, dir) > 0) n = n * -1.0;
  const double facing = std::max(0.0, Dot(n, scene.toLight));
  // For example, ambient 0.3, diffuse 0.7 and facing 0.5 give base × 0.65.
  Colour c = base * (scene.ambient + scene.diffuse * facing);
  if (m.specular > 0 && facing > 0) {
    // Blinn half vector between the light and the reversed view direction; dir is normalised here
    // because Render's rays are not unit length.
    const Vec3 half = Normalize(scene.toLight - Normalize(dir));
    const double s = m.specular * 255 * std::pow(std::max(0.0, Dot(n, half)), m.shininess);
    // This can exceed 255; Render clamps each channel.
    c = c + Colour{s, s, s};
  }
  return c;
}

void Render(const Scene& scene, int rowBegin, int rowEnd, int grid, RgbRaster* image) {
  const Camera& cam = scene.camera;
  const double weight = 1.0 / (grid * grid);
  for (int row = rowBegin; row < rowEnd; ++row) {
    for (int col = 0; col < image->width; ++col) {
      Colour sum;
      for (int j = 0; j < grid; ++j) {
        for (int i = 0; i < grid; ++i) {
          // Samples sit at the centres of grid cells: grid 2 gives offsets 0.25 and 0.75.
          const double x = col + (i + 0.5) / grid;
          const double y = row + (j + 0.5) / grid;
          // Picture rows grow downward while camera y grows upward, hence centreY - y.
          const Vec3 dir{(x - cam.centreX) / cam.focal, (cam.centreY - y) / cam.focal, -1};
          sum = sum + Trace(scene, dir);
        }
      }
      auto channel = [&](double v) {
        // Rounds half up, then clamps to 0..255.
        return static_cast<std::uint8_t>(std::clamp(std::floor(v * weight + 0.5), 0.0, 255.0));
      };
      image->at(col, row) = Rgb{channel(sum.r), channel(sum.g), channel(sum.b)};
    }
  }
}

}  // namespace raytrace
}  // namespace assetgen
