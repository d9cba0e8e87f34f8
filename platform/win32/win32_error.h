// Failing Win32 calls as statuses that name the call.
#pragma once

#include <windows.h>

#include <string>

#include "platform/status.h"

namespace win32 {

// The text Windows gives for an error code, without the trailing line break.
std::string SystemMessage(DWORD error);

// The latest failure of a runtime's operation: its status and the text made with it, so that
// the run-time error says what failed and why. Several failures share a status (every picture
// that does not parse is E_FAIL): the text cannot be found again from the status alone.
class Failure {
 public:
  // Records the failure of the Win32 call `call`, with GetLastError's text; gives its status.
  platform::Status Fail(const char* call);
  // The same for a failure that is ours, not the system's (a picture that does not parse).
  platform::Status Fail(const std::string& what, const std::string& why);

  // Forgets the failure: an operation starts with none.
  void Clear() { text_.clear(); }

  // What failed, if `status` is the one recorded; the system's text for it otherwise.
  std::string Describe(platform::Status status) const;

 private:
  platform::Status Record(platform::Status status, std::string text);

  platform::Status status_ = 0;
  std::string text_;
};

}  // namespace win32
