// The program's entry: the platform shows the start-up window and runs the event loop; the
// program's own code runs only from its windows' events on.
#include <windows.h>

#include "platform/win32/win32_runtime.h"
#include "startup/Startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  static win32::Win32Runtime runtime(instance);
  platform::SetRuntime(&runtime);
  platform::SetCounter(&runtime);
  platform::RunEvent(runtime, [] { platform::CheckStatus(StartupForm().Show(), "Show"); });
  return runtime.Run();
}
