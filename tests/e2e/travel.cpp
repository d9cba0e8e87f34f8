#include "travel.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace e2e {
namespace {

// The program holds each step on the screen for at least 10 ms, but Wine may keep a window's
// output back for up to 50 ms after its thread was last idle, and those steps never reach the
// screen; the X server may also queue a busy client's drawing behind the watcher's reads. So
// a change of the hand may span one step more per 10 ms of the window in which the watcher
// saw it happen, and per 10 ms of held-back output, allowed twice Wine's 50 ms. (Seen here:
// up to 6 steps in one change under full load.)
constexpr auto kShortestStep = std::chrono::milliseconds(10);
constexpr auto kHeldBack = std::chrono::milliseconds(100);

std::string Positions(const std::vector<int>& positions) {
  std::ostringstream out;
  for (int p : positions) out << ' ' << p;
  return out.str();
}

}  // namespace

testing::AssertionResult Travels(const HandTrace& trace, int screenWidth, int from,
                                 const std::vector<int>& directions, std::optional<int> to) {
  // Positions seen, each with the window of time in which the hand got there. A reading
  // without the hand is skipped: Wine copies a window's pixels to the server while the
  // program may be drawing the next frame, so a read can catch a frame half drawn.
  std::vector<int> seen;
  std::vector<std::chrono::steady_clock::duration> windows;
  std::optional<std::chrono::steady_clock::time_point> skippedFrom;
  for (const HandChange& change : trace.changes) {
    if (!change.handLeft) {
      if (!skippedFrom) skippedFrom = change.from;
      continue;
    }
    const std::optional<int> position = PositionAt(*change.handLeft, screenWidth);
    if (!position) {
      return testing::AssertionFailure()
             << "after" << Positions(seen) << " the hand was at no position: left edge "
             << *change.handLeft;
    }
    seen.push_back(*position);
    windows.push_back(change.to - skippedFrom.value_or(change.from));
    skippedFrom.reset();
  }
  if (seen.empty()) return testing::AssertionFailure() << "the hand was never seen";
  auto fail = [&](const std::string& why) {
    return testing::AssertionFailure() << why << "; positions seen:" << Positions(seen);
  };
  if (!trace.done) return fail("the travel did not end");
  if (seen.front() != from) return fail("it did not start at " + std::to_string(from));
  if (to && seen.back() != *to) return fail("it did not end at " + std::to_string(*to));

  std::size_t segment = 0;
  int direction = 0;
  int segmentStart = from;
  int closeUp = 0, closeUpSingle = 0, turns = 0, singleTurns = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    const int step = seen[i] - seen[i - 1];
    const int stepDirection = step > 0 ? 1 : -1;
    const bool firstOfSegment = stepDirection != direction;
    if (firstOfSegment) {
      if (segment == directions.size() || directions[segment] != stepDirection) {
        return fail("it moved the wrong way at " + std::to_string(seen[i - 1]));
      }
      ++segment;
      direction = stepDirection;
      segmentStart = seen[i - 1];
    }
    const bool fromAnEnd = segmentStart == 0 || segmentStart == kTopPosition;
    if (fromAnEnd && seen[i] == (segmentStart == 0 ? 1 : kTopPosition - 1)) {
      return fail("the hand showed at " + std::to_string(seen[i]));
    }
    const auto window = windows[i];
    // The first step from an end moves the hand two units.
    const int allowed = (firstOfSegment && fromAnEnd ? 2 : 1) +
                        static_cast<int>((window + kHeldBack) / kShortestStep);
    if (std::abs(step) > allowed) {
      return fail("it jumped from " + std::to_string(seen[i - 1]) + " to " +
                  std::to_string(seen[i]));
    }
    if (window < kShortestStep && !(firstOfSegment && fromAnEnd)) {
      ++closeUp;
      if (std::abs(step) == 1) ++closeUpSingle;
      if (firstOfSegment) {
        ++turns;
        if (std::abs(step) == 1) ++singleTurns;
      }
    }
  }
  if (segment != directions.size()) return fail("it turned fewer times than steered");
  if (closeUpSingle * 2 <= closeUp) {
    return fail("only " + std::to_string(closeUpSingle) + " of " + std::to_string(closeUp) +
                " changes seen close up were single steps");
  }
  if (turns >= 3 && singleTurns * 2 <= turns) {
    return fail("only " + std::to_string(singleTurns) + " of " + std::to_string(turns) +
                " turns in mid-travel were single steps");
  }
  return testing::AssertionSuccess();
}

}  // namespace e2e
