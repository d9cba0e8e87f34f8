#include "hand_watch.h"

#include <thread>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::optional<int> ReadHandLeft(const VirtualDisplay& display) {
  return HandLeftInRow(display.Grab({0, kFingertipRow, display.Width(), 1}));
}

HandTrace WatchHand(const VirtualDisplay& display,
                    const std::function<bool(std::optional<int>)>& done, Millis timeout) {
  HandTrace trace;
  const auto deadline = Clock::now() + timeout;
  Clock::time_point previousSent;
  for (bool first = true;; first = false) {
    const Clock::time_point sent = Clock::now();
    const std::optional<int> reading = ReadHandLeft(display);
    const Clock::time_point answered = Clock::now();
    if (first || reading != trace.changes.back().handLeft) {
      trace.changes.push_back({reading, first ? sent : previousSent, answered});
    }
    previousSent = sent;
    if (done(reading)) {
      trace.done = true;
      return trace;
    }
    if (answered >= deadline) return trace;
    // Far shorter than the 10 ms that the program holds each step on the screen.
    std::this_thread::sleep_for(Millis(1));
  }
}

}  // namespace e2e
