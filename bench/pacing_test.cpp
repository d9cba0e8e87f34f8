// How the benchmark judges a watched travel, on travels made by hand with a known latency per
// step: a fault here would make it report wrong pacing figures with nothing to show for it.
#include "pacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace bench {
namespace {

constexpr double kTolerance = 1e-9;  // ms; the sums below are of a few hundred doubles

// The ideal delays at the ends and the middle of the sine, each rounded once to single
// precision, and the whole travel.
TEST(IdealDelay, FollowsTheSineInSinglePrecision) {
  const struct {
    int position;
    double ms;
  } cases[] = {
      {0, 30.0},
      {2, 29.3020096f},  // the single-precision value, not the double 29.30200961...
      {30, 20.0},
      {90, 10.0},
      {178, 29.3020096f},
      {180, 30.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position));
    EXPECT_EQ(IdealDelayMs(c.position), c.ms);
  }
  EXPECT_NEAR(IdealTravelMs(), 3078.576, 0.001);
}

TEST(IdealDelay, TravelsStepFromTheEndsPastOneAndPast179) {
  const std::vector<int> rise = TravelPositions(true), fall = TravelPositions(false);
  ASSERT_EQ(rise.size(), static_cast<std::size_t>(kTravelSteps));
  ASSERT_EQ(fall.size(), static_cast<std::size_t>(kTravelSteps));
  EXPECT_EQ(rise.front(), 2);
  EXPECT_EQ(rise.back(), 180);
  EXPECT_EQ(fall.front(), 178);
  EXPECT_EQ(fall.back(), 0);
}

// A travel as the screen shows it: the hand at its start when the key event is sent (t = 0),
// each step `lateMs(step)` after the previous one's time plus that one's ideal delay (the
// first step 5 ms after the key), steps in `hidden` never seen.
struct Shown {
  std::vector<Sighting> sightings;
  std::vector<double> atMs;  // of every step, seen or not
};

Shown ShowTravel(bool rising, double (*lateMs)(int step), const std::set<int>& hidden) {
  const std::vector<int> positions = TravelPositions(rising);
  Shown shown;
  shown.sightings.push_back({rising ? 0 : 180, 0.0});
  double at = 5;
  for (int step = 0; step < kTravelSteps; ++step) {
    if (step > 0) at += IdealDelayMs(positions[step - 1]) + lateMs(step);
    shown.atMs.push_back(at);
    if (!hidden.count(step)) shown.sightings.push_back({positions[step], at});
  }
  return shown;
}

double OnTime(int) { return 0; }
// Uneven, so that an error paired with the wrong step or delay shows.
double Uneven(int step) { return 0.1 * (step % 7) + (step == 120 ? 40.0 : 0.0); }

struct TravelCase {
  const char* name;
  bool rising;
  double (*lateMs)(int step);
  std::set<int> hidden;
};

void PrintTo(const TravelCase& c, std::ostream* out) { *out << c.name; }

class AnalyseTravelTest : public testing::TestWithParam<TravelCase> {};

// What the figures must say of a travel whose every step's lateness is known: the error of each
// two consecutive steps seen is the later one's lateness; the length is the ideal plus the
// lateness of every step after the first one seen, whatever steps the screen did not show.
TEST_P(AnalyseTravelTest, ReportsEachStepsLatenessAndTheWholeLength) {
  const TravelCase& c = GetParam();
  const Shown shown = ShowTravel(c.rising, c.lateMs, c.hidden);
  const TravelFigures f = AnalyseTravel(shown.sightings, c.rising);

  int firstSeen = 0;
  while (c.hidden.count(firstSeen)) ++firstSeen;
  std::vector<double> errors;
  double late = 0;
  for (int step = firstSeen + 1; step < kTravelSteps; ++step) {
    late += c.lateMs(step);
    if (!c.hidden.count(step) && !c.hidden.count(step - 1)) errors.push_back(c.lateMs(step));
  }
  EXPECT_EQ(f.seen, kTravelSteps - static_cast<int>(c.hidden.size()));
  EXPECT_EQ(f.unseenAtStart, firstSeen);
  ASSERT_EQ(f.errorsMs.size(), errors.size());
  for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_NEAR(f.errorsMs[i], errors[i], kTolerance) << "pair " << i;
  ASSERT_TRUE(f.durationMs.has_value());
  EXPECT_NEAR(*f.durationMs, IdealTravelMs() + late, kTolerance);
  EXPECT_NEAR(f.Ratio(), (IdealTravelMs() + late) / IdealTravelMs(), kTolerance);
  ASSERT_TRUE(f.latencyMs.has_value());
  EXPECT_NEAR(*f.latencyMs, late / (kTravelSteps - 1 - firstSeen), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Travels, AnalyseTravelTest,
    testing::Values(TravelCase{"RiseOnTime", true, OnTime, {}},
                    TravelCase{"FallOnTime", false, OnTime, {}},
                    TravelCase{"RiseLate", true, Uneven, {}},
                    TravelCase{"FallLate", false, Uneven, {}},
                    // Wine held the first output back: the length still counts their delays.
                    TravelCase{"RiseFirstTwoUnseen", true, Uneven, {0, 1}},
                    TravelCase{"FallFirstFourUnseen", false, OnTime, {0, 1, 2, 3}},
                    // No pair spans a step not seen, yet the length is whole.
                    TravelCase{"RiseStepsUnseenMidway", true, Uneven, {50, 51, 119}},
                    TravelCase{"FallStepUnseenMidway", false, Uneven, {90}}),
    [](const testing::TestParamInfo<TravelCase>& info) { return std::string(info.param.name); });

// Readings that are not steps of the travel, or that go back against it, say nothing: 1 and 179
// are never shown, and a hand read again at an earlier step is a stale frame.
TEST(AnalyseTravel, LeavesOutWhatIsNoStepOfTheTravel) {
  for (const bool rising : {true, false}) {
    SCOPED_TRACE(rising ? "rise" : "fall");
    const Shown shown = ShowTravel(rising, Uneven, {});
    std::vector<Sighting> noisy;
    for (std::size_t i = 0; i < shown.sightings.size(); ++i) {
      noisy.push_back(shown.sightings[i]);
      if (i == 0) noisy.push_back({rising ? 1 : 179, 1.0});
      if (i == 60) noisy.push_back({shown.sightings[30].position, shown.sightings[i].atMs + 0.5});
      if (i == 61) noisy.push_back(shown.sightings[i]);  // the same step read again
    }
    noisy.push_back({rising ? 181 : -1, shown.atMs.back() + 1});
    const TravelFigures clean = AnalyseTravel(shown.sightings, rising), f = AnalyseTravel(noisy, rising);
    EXPECT_EQ(f.seen, kTravelSteps);
    EXPECT_EQ(f.unseenAtStart, 0);
    EXPECT_EQ(f.errorsMs, clean.errorsMs);
    EXPECT_EQ(f.durationMs, clean.durationMs);
  }
}

// Without the arrival at the end the travel's length is unknown, not short.
TEST(AnalyseTravel, GivesNoLengthWithoutTheArrival) {
  std::set<int> notArrived;
  for (int step = 150; step < kTravelSteps; ++step) notArrived.insert(step);
  const TravelFigures stopped = AnalyseTravel(ShowTravel(true, Uneven, notArrived).sightings, true);
  EXPECT_EQ(stopped.seen, 150);
  EXPECT_EQ(stopped.errorsMs.size(), 149u);
  EXPECT_FALSE(stopped.durationMs);
  EXPECT_FALSE(stopped.latencyMs);
  EXPECT_TRUE(std::isnan(stopped.Ratio()));

  std::set<int> onlyLast;
  for (int step = 0; step < kTravelSteps - 1; ++step) onlyLast.insert(step);
  const TravelFigures arrival = AnalyseTravel(ShowTravel(false, OnTime, onlyLast).sightings, false);
  EXPECT_EQ(arrival.seen, 1);
  EXPECT_TRUE(arrival.errorsMs.empty());
  EXPECT_FALSE(arrival.durationMs);

  const TravelFigures nothing = AnalyseTravel({{0, 0.0}}, true);
  EXPECT_EQ(nothing.seen, 0);
  EXPECT_FALSE(nothing.durationMs);
}

// The summaries of the report; nearest rank for the percentile, NaN for no values.
TEST(Statistics, SummariseAsTheReportSaysTheyDo) {
  const std::vector<double> twenty = {20, 1, 19, 2, 18, 3, 17, 4, 16, 5, 15, 6, 14, 7, 13, 8, 12, 9, 11, 10};
  EXPECT_EQ(Median({3, 1, 2}), 2);
  EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
  EXPECT_EQ(Percentile(twenty, 0.95), 19);
  EXPECT_EQ(Percentile(twenty, 0.5), 10);
  EXPECT_EQ(Percentile(twenty, 1.0), 20);
  EXPECT_EQ(Percentile({7, 3, 5}, 0.95), 7);
  EXPECT_EQ(Percentile({7, 3, 5}, 0.0), 3);
  EXPECT_EQ(Max({-2, -1, -3}), -1);
  EXPECT_EQ(Mean({1, 2, 6}), 3);
  for (double empty : {Median({}), Percentile({}, 0.95), Max({}), Mean({})}) EXPECT_TRUE(std::isnan(empty));
}

}  // namespace
}  // namespace bench
