// The splash picture's rendered scene: a vote shown on a monitor on a desk, a green figure beside
// it, and a crowd of red voters on tiered steps, all standing on a floor strip.
#pragma once

#include "assets/generator/rgb_raster.h"

namespace assetgen {
namespace splash {

// The scene's first and last picture rows; everything it draws lies between them.
constexpr int kSceneTop = 294;
constexpr int kSceneBottom = 650;

// Renders the scene into rows kSceneTop..kSceneBottom of a 1024-wide `image`.
void DrawScene(RgbRaster* image);

}  // namespace splash
}  // namespace assetgen
