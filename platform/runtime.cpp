#include "platform/runtime.h"

#include <exception>
#include <new>

namespace platform {
namespace {
Runtime* current = nullptr;
}  // namespace

Runtime& CurrentRuntime() {
  if (!current) std::terminate();  // a program without a runtime cannot do anything sensible
  return *current;
}

void SetRuntime(Runtime* runtime) { current = runtime; }

void DefaultErrorHandling(Runtime& runtime, const std::string& message) {
  // Timers first: a message box runs its own loop, in which ticks would go on.
  runtime.StopTimers();
  runtime.ShowError(message);
  runtime.Terminate(kRuntimeErrorExitCode);
}

std::string DescribeCurrentError() {
  try {
    throw;
  } catch (const RuntimeError& error) {
    return std::string("Run-time error: ") + error.what();
  } catch (const std::bad_alloc&) {
    return "Run-time error: out of memory";
  } catch (const std::exception& error) {
    return std::string("Run-time error: ") + error.what();
  } catch (...) {
    return "Run-time error: unknown error";
  }
}

}  // namespace platform
