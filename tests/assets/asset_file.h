// Reading the committed pictures and icons in the asset tests.
#pragma once

#include <string>

#include "tests/support/bytes.h"

namespace asset_test {

inline std::string AssetPath(const std::string& name) { return std::string(ZEPH_ASSETS_DIR) + "/" + name; }
// The whole file; empty if it cannot be read.
inline test_support::Bytes ReadAsset(const std::string& name) {
  return test_support::ReadFileBytes(AssetPath(name)).value_or(test_support::Bytes{});
}

}  // namespace asset_test
