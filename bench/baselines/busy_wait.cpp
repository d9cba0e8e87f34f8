// The windowless baseline: the busy-waits of a rise and nothing else (no window, no messages,
// no drawing), each step stamped on the performance counter. What a travel takes here is what
// the machine and Wine's counter leave of the ideal.
#include <windows.h>

#include "bench/baselines/step_log.h"

namespace {
bench::baseline::StepLog steps;  // static: too large for the stack
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace bench::baseline;
  UseSystemCounter();
  const std::vector<int> positions = bench::TravelPositions(true);
  Sleep(kSettleMs);
  for (int t = 0; t < kTravels; ++t) {
    if (t > 0) Sleep(kRestMs);
    for (int s = 0; s < bench::kTravelSteps; ++s) {
      const std::int64_t entry = Now();
      DelayAfter(positions[s]);
      steps.Record(t, s, entry, Now());
    }
  }
  return steps.Write() ? 0 : 1;
}
