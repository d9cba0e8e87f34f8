// The program's entry: the platform shows the start-up window and runs the event loop.
#include <windows.h>

#include "platform/win32/run_program.h"
#include "startup/startup_form.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return win32::RunProgram(instance, StartupForm); }
