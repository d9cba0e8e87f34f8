// The hand read from a live screen: one reading of the fingertip's row, or a watch of its
// changes over time. The end-to-end tests read the row through their display's connection;
// the benchmark through a faster reader of its own, with the same watch.
#pragma once

#include <functional>
#include <optional>

#include "meter_screen.h"
#include "process.h"
#include "virtual_display.h"

namespace e2e {

// HandLeftInRow of the fingertip's row as the display shows it now.
std::optional<int> ReadHandLeft(const VirtualDisplay& display);

// Reads the hand with `read` (HandLeftInRow of the fingertip's row as the screen shows it
// now) over and over, `pause` apart, until `done` holds for a reading or `timeout` passes.
// Records the first reading and each change, each with the window in which the screen
// changed (HandChange).
HandTrace WatchHand(const std::function<std::optional<int>()>& read,
                    const std::function<bool(std::optional<int>)>& done, Millis timeout,
                    Millis pause);

// The same on `display`, 1 ms apart: far shorter than the 10 ms that the program holds each
// step on the screen.
HandTrace WatchHand(const VirtualDisplay& display,
                    const std::function<bool(std::optional<int>)>& done, Millis timeout);

}  // namespace e2e
