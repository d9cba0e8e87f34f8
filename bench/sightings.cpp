/*
 * Maps each reading to a position and skips readings with no hand or no position. A position equal
 * to the last one sighted is dropped, so 2, a half-drawn frame, then 2 again gives one sighting.
 */
#include "sightings.h"

#include <optional>

namespace bench {

std::vector<Sighting> SightingsOf(const e2e::HandTrace& trace, std::chrono::steady_clock::time_point origin,
                                  int screenWidth) {
  const auto msSinceOrigin = [&](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - origin).count();
  };
  std::vector<Sighting> sightings;
  std::optional<int> last;
  for (const e2e::HandChange& change : trace.changes) {
    const std::optional<int> position =
        change.handLeft ? e2e::PositionAt(*change.handLeft, screenWidth) : std::nullopt;
    if (!position || position == last) continue;
    // The midpoint of the window: a change seen between 5.0 and 5.4 ms is dated 5.2 ms.
    sightings.push_back({*position, (msSinceOrigin(change.from) + msSinceOrigin(change.to)) / 2});
    last = position;
  }
  return sightings;
}

}  // namespace bench
