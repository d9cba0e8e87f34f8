// How the steering tests judge a watched travel, on traces made by hand: the travels the
// program makes pass, and each kind of wrong travel is refused for its own reason. A checker
// that let one through would make the steering tests pass a faulty program.
#include "travel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr int kW = kPictureWidth;

// One change that the watcher saw: the hand's left edge (nothing for a frame caught half
// drawn) and how long the change may have taken to show, as WatchHand dates it.
struct Reading {
  std::optional<int> handLeft;
  int windowMs = 2;  // close up: shorter than one step of the program
};

std::vector<Reading> Shown(const std::vector<int>& positions, int windowMs = 2) {
  std::vector<Reading> readings;
  for (int p : positions) readings.push_back({HandLeftAt(p, kW), windowMs});
  return readings;
}

// The positions that the program shows when steered through `stops`, one unit a step, each
// seen close up. The first step from rest or from the top moves two units: the key handler
// steps past 1 and 179 without moving the hand.
std::vector<Reading> Travel(std::initializer_list<int> stops) {
  std::vector<Reading> readings;
  int at = *stops.begin();
  readings.push_back({HandLeftAt(at, kW)});
  for (auto stop = stops.begin() + 1; stop != stops.end(); ++stop) {
    const int direction = *stop > at ? 1 : -1;
    if (at == 0 || at == kTopPosition) at += direction;
    while (at != *stop) {
      at += direction;
      readings.push_back({HandLeftAt(at, kW)});
    }
  }
  return readings;
}

std::vector<Reading> Join(std::initializer_list<std::vector<Reading>> parts) {
  std::vector<Reading> readings;
  for (const auto& part : parts) readings.insert(readings.end(), part.begin(), part.end());
  return readings;
}

// The readings 10 ms apart, each dated from its start to the end of its window.
HandTrace Watched(const std::vector<Reading>& readings, bool done) {
  HandTrace trace;
  const std::chrono::steady_clock::time_point start{};
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const auto from = start + std::chrono::milliseconds(10 * i);
    trace.changes.push_back(
        {readings[i].handLeft, from, from + std::chrono::milliseconds(readings[i].windowMs)});
  }
  trace.done = done;
  return trace;
}

std::vector<int> EveryOther(int from, int to) {
  std::vector<int> positions;
  for (int p = from; p <= to; p += 2) positions.push_back(p);
  return positions;
}

// From rest, then `pairs` pairs of steps of one and of two units: half of the changes seen
// close up skip a position.
std::vector<int> OneTwo(int pairs) {
  std::vector<int> positions = {0, 2};
  for (int i = 0; i < pairs; ++i) {
    positions.push_back(positions.back() + 1);
    positions.push_back(positions.back() + 2);
  }
  return positions;
}

struct TravelCase {
  const char* name;
  std::vector<Reading> readings;
  int from;
  std::vector<int> directions;
  std::optional<int> to;
  const char* refusal;  // a part of the failure message; nullptr for a travel that passes
  bool done = true;
};

void PrintTo(const TravelCase& c, std::ostream* out) { *out << c.name; }

class TravelsTest : public testing::TestWithParam<TravelCase> {};

TEST_P(TravelsTest, PassesTheProgramsTravelsAndRefusesEachFault) {
  const TravelCase& c = GetParam();
  const testing::AssertionResult result =
      Travels(Watched(c.readings, c.done), kW, c.from, c.directions, c.to);
  if (!c.refusal) {
    EXPECT_TRUE(result);
  } else {
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.refusal), std::string::npos)
        << "refused for another reason: " << result.message();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Traces, TravelsTest,
    testing::Values(
        // What the program shows.
        TravelCase{"RiseFromRestToTop", Travel({0, kTopPosition}), 0, {+1}, kTopPosition, nullptr},
        TravelCase{"FallFromTopToRest", Travel({kTopPosition, 0}), kTopPosition, {-1}, 0, nullptr},
        TravelCase{"TurnsMidTravel", Travel({0, 100, 60, 120, 40, kTopPosition, 0}), 0,
                   {+1, -1, +1, -1, +1, -1}, 0, nullptr},
        TravelCase{"HalfDrawnFrameIsSkipped",
                   Join({Travel({0, 50}), {Reading{std::nullopt}}, Travel({51, 80})}), 0, {+1},
                   80, nullptr},
        // A change seen within 2 ms may span 11 steps: one, and one for each 10 ms of the
        // window and of the 100 ms that Wine may hold a window's output back.
        TravelCase{"JumpThatTimingCanHide", Join({Travel({0, 50}), Travel({61, 80})}), 0, {+1},
                   80, nullptr},
        TravelCase{"LongerJumpInAWiderWindow",
                   Join({Travel({0, 50}), Shown({70}, 95), Travel({71, 80})}), 0, {+1}, 80,
                   nullptr},
        // Skipped positions.
        TravelCase{"JumpThatTimingCannotHide", Join({Travel({0, 50}), Travel({62, 80})}), 0,
                   {+1}, 80, "jumped from 50 to 62"},
        TravelCase{"EveryOtherPositionSkipped", Shown(EveryOther(0, 80)), 0, {+1}, 80,
                   "changes seen close up were single steps"},
        TravelCase{"HalfTheChangesSkipAPosition", Shown(OneTwo(20)), 0, {+1}, 62,
                   "changes seen close up were single steps"},
        TravelCase{"MostChangesSingleSteps", Join({Shown(OneTwo(20)), Shown({63})}), 0, {+1}, 63,
                   nullptr},
        TravelCase{"TurnsSkipAPosition",
                   Join({Travel({0, 100}), Travel({98, 60}), Travel({62, 120}), Travel({118, 40}),
                         Travel({42, kTopPosition})}),
                   0, {+1, -1, +1, -1, +1}, kTopPosition, "turns in mid-travel were single steps"},
        // Positions that the hand never shows.
        TravelCase{"OneOnRiseFromRest", Join({Shown({0}), Travel({1, 50})}), 0, {+1}, 50,
                   "showed at 1"},
        TravelCase{"OneSeventyNineOnFallFromTop", Join({Shown({kTopPosition}), Travel({179, 100})}),
                   kTopPosition, {-1}, 100, "showed at 179"},
        TravelCase{"LeftEdgeOfNoPosition", Join({Shown({0}), {Reading{7}}}), 0, {+1}, std::nullopt,
                   "at no position: left edge 7"},
        // Directions.
        TravelCase{"RiseSteeredDown", Travel({0, 50}), 0, {-1}, std::nullopt,
                   "wrong way at 0"},
        TravelCase{"TurnNotSteered", Travel({0, 50, 30}), 0, {+1}, 30, "wrong way at 50"},
        TravelCase{"FewerTurnsThanSteered", Travel({0, 50}), 0, {+1, -1}, 50,
                   "turned fewer times"},
        // Ends.
        TravelCase{"StartsElsewhere", Travel({5, 50}), 0, {+1}, 50, "did not start at 0"},
        TravelCase{"EndsElsewhere", Travel({0, 50}), 0, {+1}, kTopPosition,
                   "did not end at 180"},
        TravelCase{"WatchTimedOut", Travel({0, 50}), 0, {+1}, 50, "the travel did not end",
                   false},
        TravelCase{"HandNeverSeen", {Reading{std::nullopt}}, 0, {+1}, std::nullopt,
                   "never seen"}),
    [](const testing::TestParamInfo<TravelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
