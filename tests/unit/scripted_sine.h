// Stands in for the platform's sine in tests of the tick's faults: the library's sine unless a
// test scripts what the next call gives and which floating-point flags it leaves raised.
#pragma once

#include <optional>

namespace testing_support {

struct SineScript {
  std::optional<double> result;  // nothing: the library's sine
  int raises = 0;                // FE_* flags the call leaves raised
};

// What the next call of the sine does; each call uses it up.
SineScript& NextSine();

}  // namespace testing_support
