// Status codes of the window platform's operations, and the run-time error that a failing one raises.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// What Scale, Left, Hide and Show return: negative is a failure, zero and positive are success.
using Status = std::int32_t;

constexpr Status kOk = 0;

// A run-time error: raised by a failing status, by 16-bit overflow or by a floating-point fault.
// The program installs no handler of its own, so every one of them reaches the default handling
// at the boundary of the event that raised it.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(const std::string& message) : std::runtime_error(message) {}
};

// Raises the run-time error for a failing status; `operation` names what returned it.
void CheckStatus(Status status, const char* operation);

}  // namespace platform
