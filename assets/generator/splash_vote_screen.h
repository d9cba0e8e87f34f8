// The picture on the splash scene's monitor: the result of a vote, drawn flat and then mapped
// onto the monitor's screen by the ray tracer.
#pragma once

#include "assets/generator/rgb_raster.h"
#include "assets/generator/raytrace.h"

namespace assetgen {
namespace splash {

// Draws the vote result at `width` x `height` texels.
RgbRaster DrawVoteScreen(int width, int height);

// Bilinear sample of `texture` at (s, t) in [0, 1] x [0, 1], t = 0 being its top row.
raytrace::Colour Sample(const RgbRaster& texture, double s, double t);

}  // namespace splash
}  // namespace assetgen
