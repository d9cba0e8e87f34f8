/*
 * Hands the platform the splash window's global instance as the start-up window.
 */
#include "startup/Startup.h"

#include "startup/frmSplash.h"

platform::Form& StartupForm() { return frmSplash::Instance(); }
