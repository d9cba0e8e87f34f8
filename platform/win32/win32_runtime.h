// The real window platform: one generic window class serves every form, built from the form's
// definition. The window procedure only translates a message into one event or one paint.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "platform/counter.h"
#include "platform/runtime.h"
#include "platform/win32/win32_error.h"

namespace win32 {

class WindowPeer;

class Win32Runtime final : public platform::Runtime, public platform::Counter {
 public:
  explicit Win32Runtime(HINSTANCE instance);
  ~Win32Runtime() override;

  // platform::Runtime
  platform::Status Scale(platform::Form& form, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                         std::int16_t y2) override;
  platform::Status Left(platform::Image& image, float value) override;
  platform::Status Hide(platform::Form& form) override;
  platform::Status Show(platform::Form& form) override;
  void End() override;
  void FormDestroyed(const platform::Form& form) override;
  std::string DescribeStatus(platform::Status status) override;
  void StopTimers() override;
  void ShowError(const std::string& message) override;
  void Terminate(int exitCode) override;

  // platform::Counter
  void QueryPerformanceCounter(std::int64_t* value) override;
  void QueryPerformanceFrequency(std::int64_t* value) override;

  // Runs the event loop until the program ends.
  int Run();

  // Whether the form's window exists: its first Show, Hide or Scale makes it.
  bool IsLoaded(const platform::Form& form) const;

 private:
  platform::Status Load(platform::Form& form);
  WindowPeer& PeerOf(const platform::Form& form) const;
  // Finds the window's peer (kept in the window from its first message on) and hands it the
  // message; the peer knows its runtime.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Translates one message of a window into one event of its form, or a paint.
  LRESULT Handle(WindowPeer& peer, UINT message, WPARAM wParam, LPARAM lParam);

  HINSTANCE instance_;
  ATOM windowClass_ = 0;
  int dpiX_ = 96;
  int dpiY_ = 96;
  // What the runtime keeps for each loaded form: its window, pictures, timers and user scale.
  std::map<const platform::Form*, std::unique_ptr<WindowPeer>> peers_;
  // The latest failure of an operation, which the run-time error describes.
  Failure failure_;
};

}  // namespace win32
