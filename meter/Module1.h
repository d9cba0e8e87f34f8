// Plain procedures shared outside a window.
#pragma once

namespace Module1 {

// Busy-waits until strictly more than `milliseconds` have passed on the high-resolution
// counter. It never sleeps, yields or handles messages: the caller's thread only spins.
void Delay(float milliseconds);

}  // namespace Module1
