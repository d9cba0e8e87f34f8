// Drives the real Zephandrel.exe the way an operator does: a screen of its own (Xvfb), a Wine
// prefix of its own, clicks and keys through XTest, and what the operator sees read back from
// the screen. One include for the benchmark and zeph_operator; the tests include the topics
// they use.
//
// Every wait is bounded, every process is stopped by the id it was started with, and nothing
// here touches a display, prefix or process that it did not start itself.
#pragma once

#include "hand_watch.h"
#include "meter_screen.h"
#include "picture.h"
#include "process.h"
#include "virtual_display.h"
#include "wine.h"
