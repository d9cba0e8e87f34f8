// The meter window as it opens, on screens smaller than, equal to and larger than its pictures.
#include <gtest/gtest.h>

#include "fixture.h"

namespace e2e {
namespace {

struct ScreenSize {
  int width, height;
};

class MeterWindowTest : public testing::TestWithParam<ScreenSize> {};

// The screen is white, the scale picture from the top-left corner (cut off on a smaller
// screen) and the hand at rest; the pointer is invisible over all of it, the hand included;
// clicks change nothing.
TEST_P(MeterWindowTest, ShowsScaleAndHandAtRestWithoutPointerAndIgnoresClicks) {
  const auto [width, height] = GetParam();
  std::unique_ptr<Session> session = Start(width, height);
  ASSERT_NO_FATAL_FAILURE(OpenMeter(*session));
  VirtualDisplay& display = session->display;
  const Image atRest = MeterAt(0, width, height);

  const struct {
    const char* where;
    int x, y;
  } points[] = {
      {"middle", width / 2, height / 2},
      {"on the hand", kHandWidth / 2, kHandTop + kHandHeight / 2},
      {"on the fingertip", kFingertipFirstColumn + 4, kFingertipRow},
      {"bottom-right corner", width - 1, height - 1},
  };
  for (const auto& point : points) {
    SCOPED_TRACE(point.where);
    display.MovePointer(point.x, point.y);
    EXPECT_TRUE(WaitUntil([&] { return display.CursorOpaquePixels() == 0; }, kScreenTimeout));
    EXPECT_FALSE(WaitUntil([&] { return display.CursorOpaquePixels() != 0; }, kQuietTime))
        << "the pointer showed";
  }
  for (const auto& point : points) {
    SCOPED_TRACE(point.where);
    display.Click(point.x, point.y);
    EXPECT_TRUE(ScreenStays(*session, atRest));
    EXPECT_EQ(display.CursorOpaquePixels(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MeterWindowTest,
                         testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 1024},
                                         ScreenSize{800, 600}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace e2e
