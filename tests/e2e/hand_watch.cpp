/*
 * Reads where the hand stands from one screen row and follows that reading over time. The general
 * WatchHand polls a caller's reader until `done` holds or the deadline passes, counting every read
 * but keeping only the first reading and each change in a HandTrace. The display overload plugs in
 * ReadHandLeft with a 1 ms pause.
 */
#include "hand_watch.h"

#include <thread>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::optional<int> ReadHandLeft(const VirtualDisplay& display) {
  return HandLeftInRow(display.Grab({0, kFingertipRow, display.Width(), 1}));
}

HandTrace WatchHand(const std::function<std::optional<int>()>& read,
                    const std::function<bool(std::optional<int>)>& done, Millis timeout,
                    Millis pause) {
  HandTrace trace;
  const auto deadline = Clock::now() + timeout;
  Clock::time_point previousSent;
  for (bool first = true;; first = false) {
    const Clock::time_point sent = Clock::now();
    const std::optional<int> reading = read();
    const Clock::time_point answered = Clock::now();
    ++trace.reads;
    if (first || reading != trace.changes.back().handLeft) {
      // A change's window opens when the previous read was sent, the earliest the screen could
      // have changed after that read saw the old value, and closes when this read answered.
      trace.changes.push_back({reading, first ? sent : previousSent, answered});
    }
    previousSent = sent;
    if (done(reading)) {
      trace.done = true;
      return trace;
    }
    if (answered >= deadline) return trace;
    if (pause > Millis(0)) std::this_thread::sleep_for(pause);
  }
}

HandTrace WatchHand(const VirtualDisplay& display,
                    const std::function<bool(std::optional<int>)>& done, Millis timeout) {
  return WatchHand([&] { return ReadHandLeft(display); }, done, timeout, Millis(1));
}

}  // namespace e2e
