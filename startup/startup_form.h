// Which window the program starts with.
#pragma once

#include "platform/form.h"

// The start-up window, created through its class's global instance reference. The platform
// shows it and runs the event loop; no code of the program's own runs before its first event.
platform::Form& StartupForm();
