/*
 * Ties the baseline programs to the system performance counter and writes their stamps.
 * SystemCounter forwards both queries to Win32. UseSystemCounter installs it for the platform
 * code. StepLog::Write puts the stamps in the order the rises ran.
 */
#include "bench/baselines/step_log.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "meter/Module1.h"
#include "platform/counter.h"

namespace bench::baseline {
namespace {

class SystemCounter final : public platform::Counter {
 public:
  void QueryPerformanceCounter(std::int64_t* value) override {
    ::QueryPerformanceCounter(reinterpret_cast<LARGE_INTEGER*>(value));
  }
  void QueryPerformanceFrequency(std::int64_t* value) override {
    ::QueryPerformanceFrequency(reinterpret_cast<LARGE_INTEGER*>(value));
  }
};

SystemCounter systemCounter;

}  // namespace

void UseSystemCounter() { platform::SetCounter(&systemCounter); }

std::int64_t Now() {
  std::int64_t now = 0;
  // Reads the counter object directly rather than the installed one, so stamps hold even before
  // UseSystemCounter.
  systemCounter.QueryPerformanceCounter(&now);
  return now;
}

// IdealDelayMs already rounds to single precision, so this cast is exact.
void DelayAfter(int position) { Module1::Delay(static_cast<float>(IdealDelayMs(position))); }

bool StepLog::Write() const {
  std::int64_t frequency = 0;
  systemCounter.QueryPerformanceFrequency(&frequency);
  FILE* out = std::fopen((std::string("C:\\") + kStepsFile).c_str(), "w");
  if (!out) return false;
  std::fprintf(out, "frequency %lld\n", static_cast<long long>(frequency));
  // The positions are recomputed here and must match the rising order the programs recorded in.
  const std::vector<int> positions = TravelPositions(true);
  for (int t = 0; t < kTravels; ++t) {
    std::fprintf(out, "travel\n");
    for (int s = 0; s < kTravelSteps; ++s) {
      std::fprintf(out, "%d %lld %lld\n", positions[s], static_cast<long long>(entry_[t][s]),
                   static_cast<long long>(return_[t][s]));
    }
  }
  // A failed flush on close also counts as failure.
  return std::fclose(out) == 0;
}

}  // namespace bench::baseline
