/*
 * Starts a private Xvfb server, learns its display number from a pipe, and opens one Xlib
 * connection to it, checking that XTEST and XFIXES are present and that the screen has the
 * requested size. Grab reads pixels back through that connection. The pointer and key methods play
 * input through XTest and follow each request with XSync. FloodClicks opens a second connection
 * for its own clicks. Close ends the connection first and then the server, and it runs both when
 * the constructor fails and when the object is destroyed.
 */
#include "virtual_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "process.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// Xlib's default handler ends the process on any protocol error; a failed request here is
// reported by its caller instead.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) : width_(width), height_(height) {
  // Before any other Xlib call: a flood of clicks plays from a thread of its own.
  XInitThreads();
  // The handler applies to the whole process and is in place before the first connection opens, so
  // a failed request returns normally (XGetImage gives null, for example) instead of exiting.
  XSetErrorHandler(IgnoreXError);
  // For example, 800 by 600 gives "800x600x24", a screen 24 bits deep.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The server picks a free display number itself and writes it to descriptor 3 once it takes
  // connections. Lock files in /tmp would not show the servers of another environment that
  // shares this machine's network (and so the servers' abstract sockets); binding does.
  int ready[2];
  if (pipe(ready) != 0) Fail(std::string("pipe failed: ") + std::strerror(errno));
  try {
    // ready[1] is handed to Spawn as the child's descriptor 3, the one named after -displayfd.
    pid_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"}, {}, "", ready[1]);
  } catch (...) {
    // Both ends are closed before rethrowing, so a failed spawn leaks no descriptors.
    close(ready[0]);
    close(ready[1]);
    throw;
  }
  // The parent drops its write end so that read returns 0 at once if the server exits without
  // writing, rather than waiting on the parent's own copy.
  close(ready[1]);
  std::string number;
  const auto deadline = Clock::now() + Millis(15000);
  for (;;) {
    // The time left is recomputed on each byte, so the whole read, not each byte, is bounded by 15
    // s.
    const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
    pollfd wait{ready[0], POLLIN, 0};
    if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) break;
    char c = 0;
    // Reads stop at the newline, at end of file or at a read error; for the bytes "12\n" this
    // gives number "12" and name ":12".
    if (read(ready[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (!number.empty()) {
    name_ = ":" + number;
    x_ = XOpenDisplay(name_.c_str());
  }
  if (!x_) {
    // pid_ may already be set here, so Close still stops a server that started but could not be
    // reached.
    Close();
    Fail(number.empty() ? "Xvfb gave no display number within 15 s"
                        : "Xvfb " + name_ + " did not accept a connection");
  }

  int event = 0, error = 0, major = 0, minor = 0;
  std::string missing;
  if (!XTestQueryExtension(x_, &event, &error, &major, &minor)) missing = "XTEST";
  // If both extensions are missing, the second check overwrites the first, so the message names
  // XFIXES.
  if (!XFixesQueryExtension(x_, &event, &error)) missing = "XFIXES";
  const Screen* s = DefaultScreenOfDisplay(x_);
  if (!missing.empty() || s->width != width || s->height != height) {
    Close();
    Fail(missing.empty() ? "Xvfb made a screen of another size" : "Xvfb has no " + missing);
  }
}

VirtualDisplay::~VirtualDisplay() { Close(); }

void VirtualDisplay::Close() {
  // The connection ends while the server still runs.
  if (x_) XCloseDisplay(x_);
  x_ = nullptr;
  if (pid_ > 0) {
    // SIGTERM gets 5 s; then SIGKILL gets another 5 s.
    kill(pid_, SIGTERM);
    if (!WaitPid(pid_, Millis(5000))) {
      kill(pid_, SIGKILL);
      WaitPid(pid_, Millis(5000));
    }
  }
  // Resetting x_ and pid_ makes a second Close do nothing.
  pid_ = -1;
}

Image VirtualDisplay::Grab() const { return Grab({0, 0, width_, height_}); }

Image VirtualDisplay::Grab(Rect region) const {
  // A region reaching outside the root window makes XGetImage return null, which becomes an
  // exception below.
  XImage* xi = XGetImage(x_, DefaultRootWindow(x_), region.left, region.top,
                         static_cast<unsigned>(region.width), static_cast<unsigned>(region.height),
                         AllPlanes, ZPixmap);
  if (!xi) Fail("XGetImage failed");
  Image image(region.width, region.height);
  // The fast path handles 32-bit little-endian pixels laid out as blue, green, red, pad. For
  // example, the bytes 00 80 ff 00 become red 0xff, green 0x80, blue 0x00.
  const bool direct = xi->bits_per_pixel == 32 && xi->byte_order == LSBFirst &&
                      xi->red_mask == 0xff0000 && xi->green_mask == 0xff00 && xi->blue_mask == 0xff;
  for (int y = 0; y < region.height; ++y) {
    // Rows are stepped by bytes_per_line, which may exceed four bytes per pixel because of row
    // padding.
    const auto* row = reinterpret_cast<const std::uint8_t*>(xi->data + y * xi->bytes_per_line);
    for (int x = 0; x < region.width; ++x) {
      if (direct) {
        image.Set(x, y, {row[4 * x + 2], row[4 * x + 1], row[4 * x]});
      } else {
        // Other formats go through XGetPixel, taking red from bits 16–23, green from 8–15 and blue
        // from 0–7.
        const unsigned long v = XGetPixel(xi, x, y);
        image.Set(x, y,
                  {static_cast<std::uint8_t>((v & xi->red_mask) >> 16),
                   static_cast<std::uint8_t>((v & xi->green_mask) >> 8),
                   static_cast<std::uint8_t>(v & xi->blue_mask)});
      }
    }
  }
  XDestroyImage(xi);
  return image;
}

void VirtualDisplay::MovePointer(int x, int y) {
  XTestFakeMotionEvent(x_, DefaultScreen(x_), x, y, CurrentTime);
  XSync(x_, False);
}

void VirtualDisplay::Click(int x, int y) {
  MovePointer(x, y);
  // Button 1 is the left button. The press is synced before the release, so the server handles
  // them in that order.
  XTestFakeButtonEvent(x_, 1, True, CurrentTime);
  XSync(x_, False);
  XTestFakeButtonEvent(x_, 1, False, CurrentTime);
  XSync(x_, False);
}

void VirtualDisplay::KeyDown(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(x_, keysym);
  // A keysym absent from the server's keymap maps to 0 and throws instead of sending keycode 0.
  if (!code) Fail("no key for keysym " + std::to_string(keysym));
  XTestFakeKeyEvent(x_, code, True, CurrentTime);
  XSync(x_, False);
}

void VirtualDisplay::KeyUp(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(x_, keysym);
  if (!code) Fail("no key for keysym " + std::to_string(keysym));
  XTestFakeKeyEvent(x_, code, False, CurrentTime);
  XSync(x_, False);
}

int VirtualDisplay::CursorOpaquePixels() const {
  XFixesCursorImage* cursor = XFixesGetCursorImage(x_);
  if (!cursor) Fail("XFixesGetCursorImage failed");
  int opaque = 0;
  for (int i = 0; i < cursor->width * cursor->height; ++i) {
    // The alpha is the top byte of each 32-bit ARGB value; a fully transparent cursor counts 0.
    if ((cursor->pixels[i] >> 24) & 0xff) ++opaque;
  }
  XFree(cursor);
  return opaque;
}

void VirtualDisplay::FocusElsewhere() {
  // The window is made once and reused by later calls until CloseElsewhere.
  if (!elsewhere_) {
    XSetWindowAttributes attributes{};
    // With override_redirect set, no window manager reparents or moves the 10×10 window in the
    // bottom-right corner.
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(x_, DefaultScreen(x_));
    elsewhere_ = XCreateWindow(x_, DefaultRootWindow(x_), width_ - 10, height_ - 10, 10, 10, 0,
                               CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel, &attributes);
    // The window must be mapped and synced before the focus request, because X refuses focus on an
    // unviewable window.
    XMapRaised(x_, elsewhere_);
    XSync(x_, False);
  }
  // RevertToParent sends the focus to the root, the window's parent, once the window is destroyed.
  XSetInputFocus(x_, elsewhere_, RevertToParent, CurrentTime);
  XSync(x_, False);
}

void VirtualDisplay::CloseElsewhere() {
  if (!elsewhere_) return;
  XDestroyWindow(x_, elsewhere_);
  XSync(x_, False);
  // Zeroing the id lets the next FocusElsewhere create a new window.
  elsewhere_ = 0;
}

void VirtualDisplay::FloodClicks(int x, int y, int count, Millis span) const {
  // The connection is opened and closed on each call; x_ is not used here.
  Display* c = XOpenDisplay(name_.c_str());
  if (!c) Fail("cannot open a second connection to " + name_);
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {  // each click as Click plays it
    // Click i is due at start + span·i/count; count 4 over 1000 ms plays at 0, 250, 500 and 750
    // ms. Absolute deadlines keep slow round trips from adding up.
    std::this_thread::sleep_until(start + span * i / count);
    XTestFakeMotionEvent(c, DefaultScreen(c), x, y, CurrentTime);
    XSync(c, False);
    XTestFakeButtonEvent(c, 1, True, CurrentTime);
    XSync(c, False);
    XTestFakeButtonEvent(c, 1, False, CurrentTime);
    XSync(c, False);
  }
  XCloseDisplay(c);
}

}  // namespace e2e
