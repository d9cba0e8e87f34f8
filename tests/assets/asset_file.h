// Reading the committed pictures and icons in the asset tests, and what every committed bitmap
// file's headers must say.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/bytes.h"

namespace asset_test {

inline std::string AssetPath(const std::string& name) { return std::string(ZEPH_ASSETS_DIR) + "/" + name; }
// The whole file; empty if it cannot be read.
inline test_support::Bytes ReadAsset(const std::string& name) {
  return test_support::ReadFileBytes(AssetPath(name)).value_or(test_support::Bytes{});
}

struct BitmapFileCase {
  const char* name;
  std::uint32_t fileSize;
  int width, height;
  std::uint32_t pixelsPerMetre;
};

// Checks a bitmap file against its case field by field: an uncompressed bottom-up 24-bit
// picture without a palette, its pixels right after the two headers, every row padded with
// zeros; and that the program's parser takes it.
void ExpectBitmapFile(const test_support::Bytes& b, const BitmapFileCase& c);

}  // namespace asset_test
