// The seam between the program and the window platform: the operations a form calls, the
// default handling of run-time errors, and the event boundary through which every handler runs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/checked.h"
#include "platform/form.h"
#include "platform/status.h"

namespace platform {

class Runtime {
 public:
  virtual ~Runtime() = default;

  virtual Status Scale(Form& form, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                       std::int16_t y2) = 0;
  virtual Status Left(Image& image, float value) = 0;
  virtual Status Hide(Form& form) = 0;
  virtual Status Show(Form& form) = 0;
  virtual void End() = 0;
  // The form is going away: the runtime lets go of whatever it keeps for it (its window).
  virtual void FormDestroyed(const Form& form) = 0;

  // Says what a failing status that this runtime returned was about ("SetTimer failed: ...").
  virtual std::string DescribeStatus(Status status) = 0;

  // The steps of the default handling of a run-time error, in the order they are taken.
  virtual void StopTimers() = 0;
  virtual void ShowError(const std::string& message) = 0;
  virtual void Terminate(int exitCode) = 0;
};

// The runtime the program runs on; set once at start (tests set a fake).
Runtime& CurrentRuntime();
void SetRuntime(Runtime* runtime);

// Exit code of a process ended by the default handling of a run-time error.
constexpr int kRuntimeErrorExitCode = 3;

// The default handling of a run-time error that no handler caught: stop the timers, show the
// error, end the process with a non-zero exit code.
void DefaultErrorHandling(Runtime& runtime, const std::string& message);

// The message for the exception being handled: call only inside a catch block.
std::string DescribeCurrentError();

// Runs one event handler. It starts with clear floating-point flags, so that the handler's own
// fault tests see only its own arithmetic, and any error it raises gets the default handling
// here: errors never cross into the platform's callbacks. A template, not std::function, so
// that delivering an event allocates nothing.
template <class Handler>
void RunEvent(Runtime& runtime, Handler&& handler) {
  try {
    ClearFpFlags();
    handler();
  } catch (...) {
    DefaultErrorHandling(runtime, DescribeCurrentError());
  }
}

}  // namespace platform
