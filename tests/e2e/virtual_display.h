// A screen of its own for each test: an Xvfb server, read back and played on like an operator.
#pragma once

#include <sys/types.h>

#include <string>

#include "picture.h"
#include "process.h"

// Xlib stays out of this header: its macros (None, Bool, Status, ...) clash with test code.
struct _XDisplay;

namespace e2e {

// An Xvfb server of its own on a free display number, and one connection to it through which
// the screen is read and the operator's mouse and keyboard are played (XTest).
class VirtualDisplay {
 public:
  // Throws std::runtime_error if no server could be started and reached.
  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& Name() const { return name_; }  // ":<n>", for DISPLAY
  pid_t ServerPid() const { return pid_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  Image Grab() const;
  Image Grab(Rect region) const;

  // Each action reaches the server before it returns (XSync).
  void MovePointer(int x, int y);
  void Click(int x, int y);  // left button, pressed and released at (x, y)
  void KeyDown(unsigned long keysym);
  void KeyUp(unsigned long keysym);

  // Pixels of the current mouse pointer's image that are not fully transparent (XFixes).
  int CursorOpaquePixels() const;

  // Gives the keyboard focus to a small window of another X client (the test's own, in the
  // bottom-right corner), as when the user turns to another program.
  void FocusElsewhere();
  // Closes that window, as when the user leaves the other program: the keyboard focus falls back
  // to the root window, and keys go to the window under the pointer. (Wine's own request for
  // the focus on a click may carry a time that the X server refuses, so the test does not wait
  // for it.)
  void CloseElsewhere();

  // Plays `count` left clicks at (x, y), evenly spread over `span`, through a connection of
  // its own, so that another thread can go on reading the screen meanwhile.
  void FloodClicks(int x, int y, int count, Millis span) const;

 private:
  void Close();  // ends the connection, then the server

  pid_t pid_ = -1;
  std::string name_;
  int width_ = 0, height_ = 0;
  _XDisplay* x_ = nullptr;
  unsigned long elsewhere_ = 0;  // the window FocusElsewhere made, if any
};

}  // namespace e2e
