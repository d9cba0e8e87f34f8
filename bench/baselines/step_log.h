// The baseline programs' shared half: the counter on QueryPerformanceCounter, the delay of a
// step as the meter computes it, and the stamps of every step, kept in place (nothing is
// allocated or written while a rise runs) and written to the steps file at the end.
#pragma once

#include <cstdint>

#include "bench/baselines/protocol.h"
#include "bench/pacing.h"

namespace bench::baseline {

// Makes the performance counter the one Module1::Delay reads.
void UseSystemCounter();

std::int64_t Now();  // the performance counter

// Busy-waits after the step to `position` exactly as the meter does: Module1::Delay of the
// delay in single precision.
void DelayAfter(int position);

class StepLog {
 public:
  // Records step `step` (0..178) of rise `travel` (0..kTravels-1).
  void Record(int travel, int step, std::int64_t entry, std::int64_t returned) {
    entry_[travel][step] = entry;
    return_[travel][step] = returned;
  }
  // Writes C:\<kStepsFile>; false if it could not.
  bool Write() const;

 private:
  std::int64_t entry_[kTravels][kTravelSteps] = {};
  std::int64_t return_[kTravels][kTravelSteps] = {};
};

}  // namespace bench::baseline
