// How the steering tests judge a watched travel of the hand. A pure function of the trace, so
// that host unit tests can show it refuses the travels it must refuse.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "meter_screen.h"

namespace e2e {

// Checks a watched travel on a screen `screenWidth` pixels wide: every hand seen stands at one
// of its positions; it starts at `from`, runs in the given directions in turn (+1 right, -1
// left), each strictly one way, and ends at `to` (if given). A travel from rest never shows
// position 1, and one from the top never shows 179: the key handler steps past them without
// moving the hand. No change spans more steps than Wine and the watcher's timing can hide, and
// most of the changes that the watcher saw close up are single steps, as the hand makes them;
// so are most turns in mid-travel, when there are several (held-back output may hide the step
// next to any one).
testing::AssertionResult Travels(const HandTrace& trace, int screenWidth, int from,
                                 const std::vector<int>& directions, std::optional<int> to);

}  // namespace e2e
