/*
 * Turns Win32 failures into negative statuses and keeps the text of the latest one, so a later
 * Describe of that same status returns it; any other status falls back to the system's message.
 */
#include "platform/win32/win32_error.h"

namespace win32 {

std::string SystemMessage(DWORD error) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length && text ? std::string(text, length) : "error " + std::to_string(error);
  if (text) LocalFree(text);
  // FormatMessage text ends with a line break; trailing spaces and breaks are trimmed.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
    message.pop_back();
  }
  return message;
}

platform::Status Failure::Fail(const char* call) {
  // Read first, before building any string can overwrite the thread's last error.
  const DWORD error = GetLastError();
  // Some calls fail without setting an error code; the status must still be negative.
  const HRESULT result = error ? HRESULT_FROM_WIN32(error) : E_FAIL;
  return Record(static_cast<platform::Status>(result),
                std::string(call) + " failed: " + (error ? SystemMessage(error) : "no error code given"));
}

platform::Status Failure::Fail(const std::string& what, const std::string& why) {
  return Record(static_cast<platform::Status>(E_FAIL), what + ": " + why);
}

platform::Status Failure::Record(platform::Status status, std::string text) {
  status_ = status;
  text_ = std::move(text);
  return status;
}

std::string Failure::Describe(platform::Status status) const {
  // An empty text (after Clear) or a different status falls back to the system text.
  if (!text_.empty() && status == status_) return text_;
  return SystemMessage(static_cast<DWORD>(status));
}

}  // namespace win32
