// Failing Win32 calls as statuses that name the call.
#pragma once

#include <windows.h>

#include <string>

#include "platform/status.h"

namespace win32 {

// The text Windows gives for an error code, without the trailing line break.
std::string SystemMessage(DWORD error);

// Remembers the failure of `call` (with GetLastError's text) and returns its negative status.
platform::Status Fail(const char* call);
// The same for a failure that is ours, not the system's (a picture that does not parse).
platform::Status Fail(const std::string& what, const std::string& why);

// The description of the latest failure that returned `status`.
std::string Describe(platform::Status status);

}  // namespace win32
