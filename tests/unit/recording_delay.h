// Stands in for Module1::Delay in Form1's tests: records each wait instead of spinning.
#pragma once

#include <vector>

namespace testing_support {

// Every argument Delay was called with, in order.
std::vector<float>& RecordedDelays();

}  // namespace testing_support
