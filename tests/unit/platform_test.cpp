// The portable platform: unit conversion, checked arithmetic, the event boundary, global
// instances and picture parsing.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <vector>

#include "platform/checked.h"
#include "platform/picture.h"
#include "platform/runtime.h"
#include "platform/units.h"
#include "tests/unit/fake_runtime.h"

namespace {

using testing_support::FakeRuntime;

// Twips are 1/1440 inch, so pixels = twips × dpi / 1440; every row divides exactly, e.g. 4920 × 96
// / 1440 = 328 and 4920 × 120 / 1440 = 410.
TEST(Units, TwipsToPixels) {
  const struct {
    int twips, dpi, pixels;
  } table[] = {{4920, 96, 328},  {2190, 96, 146},  {3930, 96, 262}, {15255, 96, 1017}, {9585, 96, 639},
               {9240, 96, 616},  {5700, 96, 380},  {0, 96, 0},      {4920, 120, 410},  {4920, 144, 492}};
  for (const auto& row : table) EXPECT_EQ(platform::TwipsToPixels(row.twips, row.dpi), row.pixels) << row.twips;
}

TEST(Units, UserUnitsLandOnTheNearestPixelOfTheClientWidth) {
  const struct {
    int width;
    float position;
    int pixels;
  } table[] = {{1024, 0, 0},     {1024, 2, 10},    {1024, 88, 429},   {1024, 176, 858},
               {1024, 179, 873}, {1024, 180, 878}, {1280, 180, 1097}, {1280, 90, 549},
               {800, 180, 686},  {800, 1, 4},      {800, 90, 343}};
  for (const auto& row : table) {
    // The scale is rebuilt for each row because the client width is one of its fields; the other
    // fields stay fixed.
    const platform::UserScale scale{0, 1, 210, -1, row.width, 768};
    EXPECT_EQ(platform::XToPixels(row.position, scale, 96), row.pixels) << row.width << " " << row.position;
  }
  // Before a scale is set, positions are in twips.
  EXPECT_EQ(platform::XToPixels(4920, std::nullopt, 96), 328);
}

// The sum must fit the signed 16-bit range, -32768 to 32767: both ends are reached exactly, and
// one past either end throws instead of wrapping.
TEST(Checked, SixteenBitAdditionRaisesInsteadOfWrapping) {
  EXPECT_EQ(platform::AddInt16(179, 1), 180);
  EXPECT_EQ(platform::AddInt16(0, -1), -1);
  EXPECT_EQ(platform::AddInt16(32766, 1), 32767);
  EXPECT_EQ(platform::AddInt16(-32767, -1), -32768);
  EXPECT_THROW(platform::AddInt16(32767, 1), platform::RuntimeError);
  EXPECT_THROW(platform::AddInt16(-32768, -1), platform::RuntimeError);
}

// Only invalid, divide-by-zero and overflow raise: 1e308 / 1e-10 exceeds even the double range,
// while 1e-300 / 1e300 only underflows to 0 and a third is only inexact.
TEST(Checked, DivisionFaultsRaiseButInexactAndUnderflowPass) {
  EXPECT_THROW(platform::CheckedDivideToSingle(0.0, 0.0), platform::RuntimeError);     // invalid
  EXPECT_THROW(platform::CheckedDivideToSingle(5.0, 0.0), platform::RuntimeError);     // by zero
  EXPECT_THROW(platform::CheckedDivideToSingle(1e308, 1e-10), platform::RuntimeError);  // overflow
  EXPECT_EQ(platform::CheckedDivideToSingle(1.0, 3.0), 1.0f / 3.0f);                    // inexact
  EXPECT_EQ(platform::CheckedDivideToSingle(1e-300, 1e300), 0.0f);                      // underflow
  // The quotient is rounded to float, so it equals the float literal 0.03f rather than the double
  // 0.03.
  EXPECT_EQ(platform::CheckedDivideToSingle(30.0, 1000.0), 0.03f);
}

TEST(Checked, FlagsOfEitherFloatingPointUnitCount) {
  // long double arithmetic runs on the x87 unit, double on SSE: the library's sine may use
  // either, so both must be seen and both cleared.
  platform::ClearFpFlags();
  // volatile keeps the division from being folded at compile time, so it really runs and sets the
  // divide-by-zero flag.
  volatile long double zero = 0;
  volatile long double x87Quotient = 1.0L / zero;
  (void)x87Quotient;
  EXPECT_THROW(platform::RaiseOnFpFault(), platform::RuntimeError);
  // Clearing has to reset the x87 flag as well, or the check on the next line would still throw.
  platform::ClearFpFlags();
  EXPECT_NO_THROW(platform::RaiseOnFpFault());
  volatile double sseZero = 0;
  volatile double sseQuotient = 1.0 / sseZero;
  (void)sseQuotient;
  EXPECT_THROW(platform::RaiseOnFpFault(), platform::RuntimeError);
  platform::ClearFpFlags();
}

TEST(Checked, StatusesBelowZeroRaiseNamingTheOperation) {
  // The fake runtime supplies the text after the colon in the error message, as the expected
  // string shows.
  FakeRuntime runtime;
  // Zero and positive statuses pass; only negative ones throw.
  EXPECT_NO_THROW(platform::CheckStatus(0, "Show"));
  EXPECT_NO_THROW(platform::CheckStatus(1, "Show"));
  try {
    platform::CheckStatus(-3, "Show");
    FAIL() << "no error raised";
  } catch (const platform::RuntimeError& error) {
    EXPECT_STREQ(error.what(), "Show failed (status -3): fake failure -3");
  }
}

TEST(RunEvent, AnErrorGetsTheDefaultHandlingTimersFirst) {
  FakeRuntime runtime;
  // RunEvent catches the RuntimeError itself: timers stop first, then the message is shown with
  // its prefix, then the program ends with kRuntimeErrorExitCode.
  platform::RunEvent(runtime, [] { throw platform::RuntimeError("Overflow"); });
  EXPECT_EQ(runtime.log, (std::vector<std::string>{"StopTimers", "ShowError Run-time error: Overflow",
                                                   "Terminate " + std::to_string(platform::kRuntimeErrorExitCode)}));
  runtime.log.clear();
  // A handler that returns normally leaves nothing in the log.
  platform::RunEvent(runtime, [] {});
  EXPECT_TRUE(runtime.log.empty());
}

TEST(RunEvent, HandlersStartWithClearFloatingPointFlags) {
  FakeRuntime runtime;
  // These flags would make RaiseOnFpFault throw unless RunEvent clears them before it calls the
  // handler; the empty log shows that it does.
  std::feraiseexcept(FE_OVERFLOW | FE_INVALID);  // left behind by code outside the program
  platform::RunEvent(runtime, [] { platform::RaiseOnFpFault(); });
  EXPECT_TRUE(runtime.log.empty());
}

// Counts constructions and destructions over the whole process; the counters are never reset, so
// the totals below assume no other test makes a Widget.
struct Widget {
  static int made, destroyed;
  Widget() { ++made; }
  ~Widget() { ++destroyed; }
};
int Widget::made = 0;
int Widget::destroyed = 0;

TEST(GlobalInstance, CreatedOnFirstUseKeptAndGoneWithItsStore) {
  {
    testing_support::InstalledGlobalInstances instances;
    // Nothing is in the store until the first call of GlobalInstance.
    EXPECT_EQ(instances.Find<Widget>(), nullptr);
    Widget* first = &platform::GlobalInstance<Widget>();
    EXPECT_EQ(instances.Find<Widget>(), first);
    // A second call returns the same object without constructing another.
    EXPECT_EQ(&platform::GlobalInstance<Widget>(), first);
    EXPECT_EQ(Widget::made, 1);
  }
  // Leaving the scope destroyed the store, and the Widget with it.
  EXPECT_EQ(Widget::destroyed, 1);
  // A store of its own starts without one.
  testing_support::InstalledGlobalInstances fresh;
  EXPECT_EQ(fresh.Find<Widget>(), nullptr);
  platform::GlobalInstance<Widget>();
  // The new store has no Widget yet, so this call constructs a second one.
  EXPECT_EQ(Widget::made, 2);
}

// Builds a BMP in memory: a 14-byte file header and a 40-byte info header (54 bytes), then zeroed
// rows sized for 24 bits; bits sets only the bit-count field, and cut drops that many bytes from
// the end to make a truncated file.
std::vector<unsigned char> Bitmap(int width, int height, int bits = 24, std::size_t cut = 0) {
  // Rows are padded to a multiple of 4 bytes: width 146 gives 438 bytes, rounded up to 440.
  const std::size_t stride = (width * 3 + 3) & ~3;
  std::vector<unsigned char> file(54 + stride * height, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&file[at], &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<std::uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  // One plane at offset 26; the bit count goes at offset 28.
  file[26] = 1;
  file[28] = static_cast<unsigned char>(bits);
  file.resize(file.size() - cut);
  return file;
}

TEST(Pictures, BitmapsAreCheckedBeforeUse) {
  std::string why;
  const auto good = Bitmap(146, 262);
  const auto view = platform::ParseBitmap({good.data(), good.size()}, &why);
  ASSERT_TRUE(view);
  // The view points into the caller's buffer: the pixel rows start right after the 54-byte
  // headers.
  EXPECT_EQ(view->stride, 440);
  EXPECT_EQ(view->bits, good.data() + 54);

  const struct {
    std::vector<unsigned char> file;
    const char* why;
  } bad[] = {{{}, "not a bitmap file"},
             {Bitmap(4, 4, 8), "not an uncompressed 24-bit bitmap"},
             {Bitmap(146, 262, 24, 1), "bitmap file is truncated"},
             {Bitmap(0, 5), "unsupported bitmap size"}};
  for (const auto& c : bad) {
    // why is reused: each failing case overwrites it with its own reason.
    EXPECT_FALSE(platform::ParseBitmap({c.file.data(), c.file.size()}, &why));
    EXPECT_EQ(why, c.why);
  }
}

// PickIconImage prefers the requested size, then the greater bit depth among images of that size,
// and falls back to the first image.
TEST(Pictures, IconImagesArePickedBySizeThenDepth) {
  // Directory of three images: 32x32 4-bit, 32x32 32-bit, 16x16 8-bit; each image a bare header.
  std::vector<unsigned char> file(6 + 3 * 16 + 3 * 40, 0);
  // Type 1 marks an icon file; offset 4 holds the image count, 3. The file is 6 + 48 + 120 = 174
  // bytes.
  file[2] = 1;
  file[4] = 3;
  const int sizes[] = {32, 32, 16};
  const int depths[] = {4, 32, 8};
  for (int i = 0; i < 3; ++i) {
    unsigned char* entry = &file[6 + 16 * i];
    // Width and height bytes; the size field at 8 is 40 and the offset at 12 points at 54, 94 and
    // 134, just past the three entries.
    entry[0] = entry[1] = static_cast<unsigned char>(sizes[i]);
    entry[8] = 40;
    entry[12] = static_cast<unsigned char>(54 + 40 * i);
    // Offset 14 of each 40-byte image header is its bit count.
    file[54 + 40 * i + 14] = static_cast<unsigned char>(depths[i]);
  }
  std::string why;
  const auto images = platform::ParseIcon({file.data(), file.size()}, &why);
  ASSERT_TRUE(images) << why;
  EXPECT_EQ(platform::PickIconImage(*images, 32)->bitCount, 32);
  EXPECT_EQ(platform::PickIconImage(*images, 16)->bitCount, 8);
  EXPECT_EQ(platform::PickIconImage(*images, 48)->bitCount, 4);  // none that size: the first

  // The first entry's size becomes 200, so its image would span bytes 54 to 254 of a 174-byte
  // file.
  file[6 + 8] = 200;  // first image now runs past the end of the file
  EXPECT_FALSE(platform::ParseIcon({file.data(), file.size()}, &why));
  EXPECT_EQ(why, "icon image lies outside the file");
}

}  // namespace
