// The committed pointing hand, measured: its four colours, its ink box and fingertip, the raised
// finger and the nails.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "tests/assets/asset_file.h"
#include "tests/assets/pixel_search.h"
#include "tests/support/bitmap.h"

namespace {

using asset_test::Neighbours;
using asset_test::Patches;
using asset_test::ReadAsset;
using asset_test::Runs;
using test_support::Bitmap;
using test_support::Rgb;

constexpr Rgb kWhite{255, 255, 255}, kSkin{217, 217, 217}, kBlack{0, 0, 0}, kNail{229, 229, 229};

class HandPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hand_.ok()) << hand_.error();
    ASSERT_EQ(hand_.width(), 146);
    ASSERT_EQ(hand_.height(), 262);
  }
  bool Ink(int x, int y) const { return hand_.at(x, y) != kWhite; }
  // Columns of the ink in a row, as runs.
  std::vector<std::pair<int, int>> InkRuns(int y) const {
    return Runs(0, 145, [&](int x) { return Ink(x, y); });
  }
  Bitmap hand_{ReadAsset("hand.bmp")};
};

TEST_F(HandPicture, HoldsExactlyFourColours) {
  std::set<Rgb> colours;
  for (int y = 0; y < 262; ++y) {
    for (int x = 0; x < 146; ++x) colours.insert(hand_.at(x, y));
  }
  EXPECT_EQ(colours, (std::set<Rgb>{kWhite, kSkin, kBlack, kNail}));
}

TEST_F(HandPicture, InkBoxAndFingertip) {
  int left = 146, right = -1, top = 262, bottom = -1;
  for (int y = 0; y < 262; ++y) {
    for (int x = 0; x < 146; ++x) {
      if (!Ink(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, 5);
  EXPECT_EQ(right, 140);
  EXPECT_EQ(top, 5);
  EXPECT_EQ(bottom, 256);
  // The fingertip: black in columns 116-124 of row 5, nothing else there.
  for (int x = 0; x < 146; ++x) {
    EXPECT_EQ(hand_.at(x, 5), x >= 116 && x <= 124 ? kBlack : kWhite) << "column " << x;
  }
}

// The raised finger, about 30 px wide and nearly upright, stands alone down to row 88; the
// curled fingers begin at row 89, left of it.
TEST_F(HandPicture, RaisedFingerStandsAloneAboveTheCurledFingers) {
  EXPECT_EQ(InkRuns(50), (std::vector<std::pair<int, int>>{{102, 134}}));
  for (int y = 5; y <= 88; ++y) {
    const auto runs = InkRuns(y);
    ASSERT_EQ(runs.size(), 1u) << "row " << y;
    EXPECT_GE(runs[0].first, 100) << "row " << y;
    EXPECT_LE(runs[0].second, 137) << "row " << y;
  }
  const auto row89 = InkRuns(89);
  ASSERT_FALSE(row89.empty());
  EXPECT_LT(row89.front().first, 100);
}

// Light-grey nails: the rim over the raised fingertip, the three curled fingers' nails and the
// thumb's, each a separate patch.
TEST_F(HandPicture, NailsAreLightGreyPatches) {
  // The first pixel found of each patch.
  const std::vector<std::pair<int, int>> patchTops =
      Patches({0, 0, 145, 261}, [&](int x, int y) { return hand_.at(x, y) == kNail; }, Neighbours::kFour);
  ASSERT_GE(patchTops.size(), 5u);
  // The first patch from the top is the rim, just under the fingertip's outline.
  EXPECT_GE(patchTops[0].second, 6);
  EXPECT_LE(patchTops[0].second, 10);
  EXPECT_GE(patchTops[0].first, 104);
  EXPECT_LE(patchTops[0].first, 137);
}

}  // namespace
