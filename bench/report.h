// What zeph_bench prints: every travel of every program and baseline, then a table of the
// medians over the travels, each program beside the baselines measured in the same run.
#pragma once

#include <string>
#include <vector>

#include "baseline_session.h"
#include "pacing.h"
#include "program_session.h"

namespace bench {

// A baseline program's rises, run before and after the programs' travels.
struct Baseline {
  std::string name;
  std::vector<BaselineTravel> before, after;

  std::vector<BaselineTravel> All() const;  // before, then after
  std::vector<TravelFigures> Rises() const;
  std::vector<double> Stalls() const;  // the stall probe's figure of each rise
  // What every travel is set beside: the median length of its rises.
  double MedianDurationMs() const;
};

struct Baselines {
  Baseline busyWait{"busy-wait", {}, {}}, windowed{"windowed", {}, {}};
};

// A program's figures under the name of its column.
struct Measured {
  std::string name;
  Figures figures;
};

// Prints it all to the standard output, the programs in order; the first one's figures are
// the ones judged against the targets.
void Report(const std::vector<Measured>& programs, const Baselines& b);

}  // namespace bench
