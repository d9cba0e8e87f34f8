#include "meter/Module1.h"

#include <cstdint>

#include "platform/checked.h"
#include "platform/counter.h"

namespace Module1 {

void Delay(float milliseconds) {
  std::int64_t start = 0;
  std::int64_t frequency = 0;
  std::int64_t now = 0;
  platform::Counter& counter = platform::CurrentCounter();
  counter.QueryPerformanceCounter(&start);
  counter.QueryPerformanceFrequency(&frequency);
  for (;;) {
    counter.QueryPerformanceCounter(&now);
    // Elapsed before target: a zero frequency fails here, in the first pass, whatever the wait.
    const float elapsed =
        platform::CheckedDivideToSingle(static_cast<double>(now - start), static_cast<double>(frequency));
    const float target = platform::CheckedDivideToSingle(milliseconds, 1000.0f);
    // Equality does not end the wait: it ends only once strictly more time has passed.
    if (elapsed > target) return;
  }
}

}  // namespace Module1
