// Drives the real Zephandrel.exe the way an operator does: a screen of its own (Xvfb), a Wine
// prefix of its own, clicks and keys through XTest, and what the operator sees read back from
// the screen. Used by the end-to-end tests and by zeph_operator.
//
// Every wait is bounded, every process is stopped by the id it was started with, and nothing
// here touches a display, prefix or process that it did not start itself.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Xlib stays out of this header: its macros (None, Bool, Status, ...) clash with test code.
struct _XDisplay;

namespace e2e {

using Millis = std::chrono::milliseconds;

// ---- Pictures ---------------------------------------------------------------------------

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};
inline bool operator==(Rgb a, Rgb b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator!=(Rgb a, Rgb b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, Rgb c);

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// An RGB picture, rows top-down.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgb fill = kBlack);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const;
  void Set(int x, int y, Rgb c);
  // Copies `picture` with its top-left corner at (left, top), cut off at this image's edges:
  // how a window draws its pictures unscaled.
  void Draw(const Image& picture, int left, int top);
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;  // red, green, blue per pixel
};

// An uncompressed 24-bit Windows bitmap, the form of the program's own pictures, read as the
// program reads it. Throws std::runtime_error naming the file on failure.
Image LoadBmp(const std::string& path);
void SavePng(const Image& image, const std::string& path);

struct PixelDifference {
  int x = 0, y = 0;
  Rgb actual, expected;
};
std::ostream& operator<<(std::ostream& out, const PixelDifference& d);

// The first pixel, in reading order, where `actual` and `expected` differ inside `region`
// (the same coordinates in both; parts outside either image count as different).
std::optional<PixelDifference> FirstDifference(const Image& actual, const Image& expected,
                                               Rect region);
// The same over the whole of both; images of different sizes differ at (0, 0).
std::optional<PixelDifference> FirstDifference(const Image& actual, const Image& expected);

// ---- Waiting ----------------------------------------------------------------------------

// Polls `condition` every few milliseconds until it holds or `timeout` has passed; tells
// whether it held. The condition is always tried at least once, and once more at the end.
bool WaitUntil(const std::function<bool()>& condition, Millis timeout);

// ---- Processes --------------------------------------------------------------------------

// Runs a command to its end, in a process group of its own, with `env` added to this
// process's environment; kills the group if it has not ended within `timeout`. Gives the exit
// code, or nothing if it had to be killed or could not start.
std::optional<int> RunCommand(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env, Millis timeout);

// ---- The screen -------------------------------------------------------------------------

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
  // Whether that window still has the keyboard focus.
  bool FocusIsElsewhere() const;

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

// ---- Wine -------------------------------------------------------------------------------

// A Wine prefix of its own in a new temporary directory, copied from a template that
// make_prefix.sh made. The system DLLs are hard links (Wine only reads them); everything that
// Wine writes to is a real copy, so the template never changes.
class WinePrefix {
 public:
  explicit WinePrefix(const std::string& templateDir);
  ~WinePrefix();  // ends this prefix's wineserver, then removes the directory
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& WorkDir() const { return workDir_; }  // holds the prefix and the logs

  // Ends every process of this prefix (`wineserver -k`), bounded.
  void KillServer() const;

 private:
  std::string workDir_, path_;
};

// Makes the template prefix if it is not there yet; bounded, safe to call from several
// processes at once (the script takes a lock).
void EnsureTemplatePrefix(const std::string& script, const std::string& templateDir);

// `wine <exe>` on a display and in a prefix, in a process group of its own. Its output goes
// to <prefix work dir>/wine.log.
class Program {
 public:
  Program(const std::string& exe, const VirtualDisplay& display, const WinePrefix& prefix);
  ~Program();  // Stop()
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Running();
  // The exit code once the process has ended (128 + the signal if a signal ended it), or
  // nothing if it is still running after `timeout`.
  std::optional<int> WaitForExit(Millis timeout);
  // Kills its process group and its prefix's Wine processes; waits for its end, bounded.
  void Stop();
  std::string Log() const;  // what Wine printed so far

 private:
  void Reap();  // takes the exit code if the process has ended

  const WinePrefix& prefix_;
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  bool stopped_ = false;
  std::string logPath_;
};

// ---- What the screen shows of Zephandrel ------------------------------------------------

constexpr int kPictureWidth = 1024;  // the splash and scale pictures
constexpr int kPictureHeight = 768;
constexpr int kHandTop = 328;  // the hand picture's top row on the screen
constexpr int kHandWidth = 146;
constexpr int kHandHeight = 262;
// The fingertip is the hand picture's only ink in its row 5: black in columns 116-124.
constexpr int kFingertipRow = kHandTop + 5;
constexpr int kFingertipFirstColumn = 116;
constexpr int kFingertipWidth = 9;
constexpr int kTopPosition = 180;
constexpr int kUserWidth = 210;  // the meter window's width in its own horizontal units

// The hand's left edge in pixels at `position` on a screen `screenWidth` pixels wide.
int HandLeftAt(int position, int screenWidth);
// The position whose left edge that is, if any.
std::optional<int> PositionAt(int handLeft, int screenWidth);

// The hand's left edge read from the fingertip's row (one row of the screen, full width): the
// start of its one black run, less 116. Nothing if the row has no black, more than one run,
// or a run of another length (unless the screen's edge cuts it).
std::optional<int> HandLeftInRow(const Image& row);
std::optional<int> ReadHandLeft(const VirtualDisplay& display);

// The meter window's screen with the hand's left edge at `handLeft`: white, the scale picture
// from the top-left corner, the hand over it.
Image MeterScreen(int width, int height, const Image& scale, const Image& hand, int handLeft);

// A change of the fingertip row's reading, dated to the window of time in which the screen
// changed: from when the read before it was sent to when the read that saw it was answered.
struct HandChange {
  std::optional<int> handLeft;
  std::chrono::steady_clock::time_point from, to;
};
struct HandTrace {
  std::vector<HandChange> changes;  // the first reading, then each change
  bool done = false;                // whether `done` held before the timeout
};
// Reads the fingertip row over and over until `done` holds for a reading or `timeout` passes.
HandTrace WatchHand(const VirtualDisplay& display,
                    const std::function<bool(std::optional<int>)>& done, Millis timeout);

// ---- A whole run ------------------------------------------------------------------------

// Everything one run of the program needs: its screen, its prefix and the program on them.
// Members end in reverse order: the program, then the prefix's server, then the screen.
struct Session {
  Session(const std::string& exe, const std::string& templateDir, int width, int height)
      : display(width, height), prefix(templateDir), program(exe, display, prefix) {}

  VirtualDisplay display;
  WinePrefix prefix;
  Program program;
};

}  // namespace e2e
