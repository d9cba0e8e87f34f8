// The high-resolution performance counter, as the delay routine sees it.
#pragma once

#include <cstdint>

namespace platform {

class Counter {
 public:
  virtual ~Counter() = default;
  // Each stores into the given variable; what they return is not examined by callers.
  virtual void QueryPerformanceCounter(std::int64_t* value) = 0;
  virtual void QueryPerformanceFrequency(std::int64_t* value) = 0;
};

Counter& CurrentCounter();
void SetCounter(Counter* counter);

}  // namespace platform
