/*
 * The constructor starts the spinning thread, Stop sets the atomic flag and joins the thread, and
 * the totals sum recorded gap lengths in ns, divided by 1e6 to give ms.
 */
#include "stall_probe.h"

#include <time.h>

namespace bench {

std::int64_t RawNowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_RAW, &now);
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

StallProbe::StallProbe() {
  gaps_.reserve(1 << 16);  // a minute of stalls every 1 ms: never grown while it spins
  thread_ = std::thread([this] { Spin(); });
}

void StallProbe::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void StallProbe::Spin() {
  std::int64_t previous = RawNowNs();
  while (!stop_) {
    const std::int64_t now = RawNowNs();
    // 500000 ns is 0.5 ms. A gap is dated by the reading before it, and that start is what
    // StalledMsBetween filters on.
    if (now - previous > 500000) gaps_.push_back({previous, now - previous});
    previous = now;
  }
}

double StallProbe::StalledMs() const {
  std::int64_t total = 0;
  for (const Gap& g : gaps_) total += g.lengthNs;
  return total / 1e6;
}

double StallProbe::StalledMsBetween(std::int64_t fromNs, std::int64_t toNs) const {
  std::int64_t total = 0;
  for (const Gap& g : gaps_) {
    if (g.startNs >= fromNs && g.startNs < toNs) total += g.lengthNs;
  }
  return total / 1e6;
}

}  // namespace bench
