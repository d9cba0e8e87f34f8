// How a program runs on the real window platform.
#pragma once

#include <windows.h>

#include "platform/form.h"

namespace win32 {

// Installs the runtime, shows the window that `startupForm` names and runs the event loop until
// the program ends; returns the process's exit code. The program's own code runs only from its
// windows' events on.
int RunProgram(HINSTANCE instance, platform::Form& (*startupForm)());

}  // namespace win32
