/*
 * Sets up the single static runtime and global instances, shows the start-up form through the
 * event boundary, then runs the message loop for the exit code.
 */
#include "platform/win32/run_program.h"

#include "platform/global_instances.h"
#include "platform/win32/win32_runtime.h"

namespace win32 {

int RunProgram(HINSTANCE instance, platform::Form& (*startupForm)()) {
  static Win32Runtime runtime(instance);
  static platform::GlobalInstances instances;  // made after the runtime, so gone before it
  platform::SetRuntime(&runtime);
  platform::SetCounter(&runtime);
  platform::SetGlobalInstances(&instances);
  platform::RunEvent(runtime, [startupForm] { platform::CheckStatus(startupForm().Show(), "Show"); });
  return runtime.Run();
}

}  // namespace win32
