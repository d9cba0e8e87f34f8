/*
 * Names the splash window's global instance as the window the program starts with.
 */
#include "startup/startup_form.h"

#include "startup/frmSplash.h"

platform::Form& StartupForm() { return frmSplash::Instance(); }
