// The program's icons, drawn here and written both as zephandrel.ico and as the program's own
// icon resources.
#pragma once

#include <vector>

#include "assets/generator/icon_file.h"

namespace assetgen {

// The application icon's nine images: 48, 32 and 16 px in 16 colours, then 256, then true colour.
std::vector<IconEntry> ApplicationIconImages();

}  // namespace assetgen
