/*
 * Computes the ideal busy-wait of each step and judges watched travels against it. TravelPositions
 * gives the step order, and AnalyseTravel maps sightings back to step indices before comparing
 * their intervals with IdealDelayMs. The summary statistics each return NaN for no values.
 */
#include "pacing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bench {

double IdealDelayMs(int position) {
  const double k = 3.14159265358979 / 180.0;
  // Position 0 or 180 gives 30 ms, 30 gives 20 ms, and 90 gives 10 ms. The result is rounded to
  // float and then widened back to double.
  return static_cast<float>(30.0 - 20.0 * std::sin(k * position));
}

double IdealTravelMs() {
  double sum = 0;
  for (int p : TravelPositions(true)) sum += IdealDelayMs(p);
  return sum;
}

std::vector<int> TravelPositions(bool rising) {
  std::vector<int> positions;
  // Step i is position 2+i when rising or 178−i when falling, so steps run 0..178.
  for (int i = 0; i < kTravelSteps; ++i) positions.push_back(rising ? 2 + i : 178 - i);
  return positions;
}

double TravelFigures::Ratio() const {
  return durationMs ? *durationMs / IdealTravelMs() : std::numeric_limits<double>::quiet_NaN();
}

TravelFigures AnalyseTravel(const std::vector<Sighting>& sightings, bool rising) {
  const std::vector<int> positions = TravelPositions(rising);
  // Inverts TravelPositions. A rising 2 maps to step 0; a falling 0 maps to step 178. A rising 1
  // or a falling 179 gives −1 and is skipped below.
  const auto stepOf = [&](int position) { return rising ? position - 2 : 178 - position; };

  // The steps seen, each with when it showed; strictly onward through the travel.
  std::vector<std::pair<int, double>> steps;
  for (const Sighting& s : sightings) {
    const int step = stepOf(s.position);
    if (step < 0 || step >= kTravelSteps) continue;
    // Repeats and readings that go backward are dropped, keeping each step's first sighting.
    if (!steps.empty() && step <= steps.back().first) continue;
    steps.emplace_back(step, s.atMs);
  }

  TravelFigures f;
  f.seen = static_cast<int>(steps.size());
  if (steps.empty()) return f;
  f.unseenAtStart = steps.front().first;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    // Only adjacent steps form a pair. The error uses the earlier step's delay, which separates
    // the two.
    if (steps[i].first != steps[i - 1].first + 1) continue;
    f.errorsMs.push_back(steps[i].second - steps[i - 1].second - IdealDelayMs(positions[steps[i - 1].first]));
  }

  const int last = kTravelSteps - 1;
  // A length needs the arrival plus at least one earlier sighting. A lone arrival gives none.
  if (steps.back().first == last && steps.size() > 1) {
    const double seenMs = steps.back().second - steps.front().second;
    double idealSeenMs = 0, idealUnseenMs = 0;
    // Splits the delays of steps 0..last−1 at the first step seen. The last step's delay is added
    // once below.
    for (int step = 0; step < last; ++step) {
      (step < steps.front().first ? idealUnseenMs : idealSeenMs) += IdealDelayMs(positions[step]);
    }
    f.durationMs = seenMs + idealUnseenMs + IdealDelayMs(positions[last]);
    // Dividing by the number of seen intervals cannot hit zero, since the first seen step comes
    // before the last.
    f.latencyMs = (seenMs - idealSeenMs) / (last - steps.front().first);
  }
  return f;
}

double Median(std::vector<double> values) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  std::sort(values.begin(), values.end());
  // Nearest rank, clamped to 1..n. With 20 values and a fraction of 0.95, the rank is 19, giving
  // the 19th smallest. A fraction of 0 gives the smallest.
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * values.size()));
  return values[std::min(values.size(), std::max<std::size_t>(rank, 1)) - 1];
}

double Max(const std::vector<double>& values) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  return *std::max_element(values.begin(), values.end());
}

double Mean(const std::vector<double>& values) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

}  // namespace bench
