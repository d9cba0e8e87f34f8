// How the benchmark turns a watch of the screen into the steps it judges: a step dated wrongly
// or a stale frame taken for a step would make every pacing figure wrong.
#include "sightings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <optional>
#include <vector>

namespace bench {
namespace {

// What a watch saw becomes the positions the hand took, each dated to the middle of the window
// in which it changed: a frame caught half drawn, a left edge of no position, and the same
// position read again after either say nothing.
TEST(SightingsOf, DatesEachNewPositionToTheMiddleOfItsWindow) {
  constexpr int kW = 800;  // not the pictures' width: the positions follow the screen's
  const auto origin = std::chrono::steady_clock::time_point{} + std::chrono::seconds(7);
  const auto at = [&](int us) { return origin + std::chrono::microseconds(us); };
  e2e::HandTrace trace;
  trace.changes = {
      {e2e::HandLeftAt(0, kW), at(-300), at(-100)},  // the first reading, before the key event
      {std::nullopt, at(1000), at(5200)},
      {e2e::HandLeftAt(2, kW), at(5000), at(5400)},
      {std::nullopt, at(5300), at(5500)},
      {e2e::HandLeftAt(2, kW), at(5400), at(5600)},
      {e2e::HandLeftAt(2, kW) + 2, at(5500), at(5700)},  // between positions 2 and 3
      {e2e::HandLeftAt(2, kW), at(5600), at(5800)},
      {e2e::HandLeftAt(3, kW), at(34000), at(34600)},
      {e2e::HandLeftAt(180, kW), at(90000), at(90010)},
  };
  const std::vector<Sighting> sightings = SightingsOf(trace, origin, kW);
  const struct {
    int position;
    double atMs;
  } expected[] = {{0, -0.2}, {2, 5.2}, {3, 34.3}, {180, 90.005}};
  ASSERT_EQ(sightings.size(), std::size(expected));
  for (std::size_t i = 0; i < sightings.size(); ++i) {
    EXPECT_EQ(sightings[i].position, expected[i].position) << "sighting " << i;
    EXPECT_NEAR(sightings[i].atMs, expected[i].atMs, 1e-9) << "sighting " << i;
  }
}

}  // namespace
}  // namespace bench
