// A thread that only spins on the clock while something is measured, and notes every gap of
// more than 0.5 ms between its readings: time that the machine (other processes, the
// hypervisor) took from a thread that never waits. A busy-wait loses the same kind of time,
// which no program can win back; this tells how much of a travel's excess it is.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace bench {

// CLOCK_MONOTONIC_RAW in ns: the clock of Wine's performance counter (which counts it in
// 100 ns units), so that stamps taken inside a Windows program can be laid beside ours.
std::int64_t RawNowNs();

class StallProbe {
 public:
  StallProbe();
  ~StallProbe() { Stop(); }
  StallProbe(const StallProbe&) = delete;
  StallProbe& operator=(const StallProbe&) = delete;

  void Stop();  // the figures below are read only once it has stopped
  double StalledMs() const;  // over the whole time it ran
  // Of the gaps that began between `fromNs` and `toNs` (RawNowNs), the total.
  double StalledMsBetween(std::int64_t fromNs, std::int64_t toNs) const;

 private:
  struct Gap {
    std::int64_t startNs, lengthNs;
  };
  void Spin();

  std::atomic<bool> stop_{false};
  std::vector<Gap> gaps_;
  std::thread thread_;
};

}  // namespace bench
