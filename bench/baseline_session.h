// Runs the baseline programs (bench/baselines: the busy-waits alone, and in the ticks of a
// bare window) on a screen and in a Wine prefix of their own, and reads what they timed of
// each rise inside themselves on the performance counter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pacing.h"

namespace bench {

class StallProbe;

// A step as a baseline program stamped it, in ns of CLOCK_MONOTONIC_RAW (Wine's counter).
struct LoggedStep {
  int position = 0;
  std::int64_t entryNs = 0;   // the step began: its tick's handler was entered
  std::int64_t returnNs = 0;  // its busy-wait returned
};

// The rises of a steps file (bench/baselines/protocol.h); throws std::runtime_error if it is
// missing or malformed.
std::vector<std::vector<LoggedStep>> ReadSteps(const std::string& path);

struct BaselineTravel {
  TravelFigures figures;  // as if each step had shown on the screen as it began
  double stalledMs = 0;   // the stall probe's figure over the rise
  // Per step: from the handler's return to the next tick's entry, and the busy-wait's own
  // excess over its delay (the machine's stalls fall in it).
  std::vector<double> deliveryMs, overrunMs;
};

BaselineTravel AnalyseLoggedTravel(const std::vector<LoggedStep>& steps, const StallProbe& probe);

class BaselineSession {
 public:
  BaselineSession(int width, int height);
  ~BaselineSession();

  // Runs `exe` to its end while the screen is read as fast as it answers, as it is while a
  // travel of the program is watched, so that the baseline runs under the same load.
  std::vector<BaselineTravel> Run(const std::string& exe);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace bench
