// The hand read from a live screen: one reading of the fingertip's row, or a watch of its
// changes over time.
#pragma once

#include <functional>
#include <optional>

#include "meter_screen.h"
#include "process.h"
#include "virtual_display.h"

namespace e2e {

// HandLeftInRow of the fingertip's row as the display shows it now.
std::optional<int> ReadHandLeft(const VirtualDisplay& display);

// Reads the fingertip row over and over until `done` holds for a reading or `timeout` passes.
HandTrace WatchHand(const VirtualDisplay& display,
                    const std::function<bool(std::optional<int>)>& done, Millis timeout);

}  // namespace e2e
