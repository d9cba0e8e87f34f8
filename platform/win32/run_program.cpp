#include "platform/win32/run_program.h"

#include "platform/win32/win32_runtime.h"

namespace win32 {

int RunProgram(HINSTANCE instance, platform::Form& (*startupForm)()) {
  static Win32Runtime runtime(instance);
  platform::SetRuntime(&runtime);
  platform::SetCounter(&runtime);
  platform::RunEvent(runtime, [startupForm] { platform::CheckStatus(startupForm().Show(), "Show"); });
  return runtime.Run();
}

}  // namespace win32
