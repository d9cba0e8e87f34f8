// One program measured: Zephandrel.exe, another build of it or the reference, on a screen and
// in a Wine prefix of its own, from its launch to its first picture, to the meter at rest,
// through its travels watched on the screen, to its end.
#pragma once

#include <sys/types.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "pacing.h"
#include "screen_reader.h"

namespace bench {

// Each program's screen: the size of the pictures, which the meter fills.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// What to measure: a program, and whether it starts with the splash.
struct Subject {
  std::string name;
  std::string exe;
  bool startsWithSplash = false;  // Zephandrel shows its splash and waits for a click
  std::string sightingsDir;       // where to write each travel's sightings; empty: nowhere
};

// At rest.
struct CpuShare {
  // % of one core; the program both by the scheduler's exact run time and by its sampled
  // user plus system time
  double program = NAN, programSampled = NAN, wineserver = NAN, otherWine = NAN, xvfb = NAN;
};

// What is measured of one program.
struct Figures {
  double startupMs = NAN;
  double peakMiB = NAN;
  CpuShare idle;
  std::vector<TravelFigures> rises, falls;
  std::vector<double> stalledMs;  // per travel, rises and falls alike
  long reads = 0;             // of the hand's row, while watching travels
  double readingSeconds = 0;  // spent watching travels
  bool sharedMemory = false;
};

// Launched by the constructor, which returns once the meter shows at rest (after a click on the
// splash, if it has one); throws std::runtime_error if it does not get there in time.
class ProgramSession {
 public:
  explicit ProgramSession(const Subject& subject);
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // The processor time that it and the processes that serve it use at rest.
  void MeasureIdle();
  // One full rise from rest and one full fall back to it.
  void Travel();
  // Its peak memory; then it is stopped.
  const Figures& Finish();

 private:
  Subject subject_;
  Figures figures_;
  // Ended in reverse order: the program, the reader's connection, the prefix, the screen.
  e2e::VirtualDisplay display_;
  e2e::WinePrefix prefix_;
  ScreenReader reader_;
  std::unique_ptr<e2e::Program> program_;
  pid_t pid_ = -1;
};

}  // namespace bench
