// What a watched travel of the hand says about the program's pacing: each step's interval on
// the screen against the busy-wait that should have made it, and the whole travel's length
// against the ideal.
#pragma once

#include <optional>
#include <vector>

namespace bench {

constexpr int kTravelSteps = 179;  // 0 -> 2, 3, ..., 180 and 180 -> 178, 177, ..., 0

// The busy-wait after the step to `position`, in ms, computed as the program computes it:
// in double precision, one rounding to single precision.
double IdealDelayMs(int position);
// The busy-wait of a whole travel (3078.576 ms): the delays of all its steps.
double IdealTravelMs();

// The positions of a travel's steps in order: 2..180 from rest, 178..0 from the top.
std::vector<int> TravelPositions(bool rising);

// A change of the hand's position on the screen, in ms since the key event that started it.
struct Sighting {
  int position = 0;
  double atMs = 0;
};

struct TravelFigures {
  int seen = 0;                   // steps of the travel that showed on the screen
  int unseenAtStart = 0;          // steps before the first one that showed
  std::vector<double> errorsMs;   // interval to the next seen step less the ideal delay
  std::optional<double> durationMs;  // corrected for the steps the screen could not show
  std::optional<double> latencyMs;   // per step, over the part of the travel that was seen
  double Ratio() const;              // durationMs / IdealTravelMs(), or NaN
};

// Figures of one travel. `sightings` are in order of time; positions that are not steps of
// the travel, or that go back against it, are left out.
//
// The duration runs from the first step seen to the arrival at the end. The screen cannot
// show the busy-wait after the last step, nor when the steps before the first one seen were
// made (Wine may hold a thread's first output back), so their ideal delays are added:
//   duration = (t(last) - t(first seen)) + sum of d(steps before it) + d(last step).
TravelFigures AnalyseTravel(const std::vector<Sighting>& sightings, bool rising);

double Median(std::vector<double> values);
// Nearest rank: the smallest value that at least `fraction` of the values do not exceed.
double Percentile(std::vector<double> values, double fraction);
double Max(const std::vector<double>& values);
double Mean(const std::vector<double>& values);

}  // namespace bench
