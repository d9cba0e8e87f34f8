// From a watch of the hand on the screen to the steps of a travel that the screen showed and
// when: what the pacing figures are computed from.
#pragma once

#include <chrono>
#include <vector>

#include "meter_screen.h"
#include "pacing.h"

namespace bench {

// The positions that a watch of the hand on a screen `screenWidth` pixels wide saw, in ms since
// `origin`: each change to another position, dated to the middle of the window in which the
// screen changed (between the read before it and the read that saw it), so the reading rate
// bounds the error. A reading without the hand (a frame caught half drawn) or at no position
// says nothing.
std::vector<Sighting> SightingsOf(const e2e::HandTrace& trace, std::chrono::steady_clock::time_point origin,
                                  int screenWidth);

}  // namespace bench
