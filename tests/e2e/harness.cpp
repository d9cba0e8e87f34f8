/*
 * Implements the end-to-end harness. Pictures are RGB byte arrays loaded from BMP, compared pixel
 * by pixel and saved as PNG. Child processes run in process groups of their own and are reaped
 * with timeouts. An Xvfb server is driven through XTEST and read back through XGetImage and
 * XFIXES, and each test gets its own copy of a template Wine prefix, in which Program runs the
 * executable on that display. Screen reads go through VirtualDisplay::Grab, which HandLeftInRow,
 * ReadHandLeft and WatchHand turn into hand positions.
 */
#include "harness.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/bitmap.h"

// The parent's variables, which ChildEnvironment copies before applying changes.
extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Errors leave as std::runtime_error; RunCommand catches them from Spawn, and the constructors let
// them propagate to the test.
[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

void SleepMs(int ms) { std::this_thread::sleep_for(Millis(ms)); }

// ---- Files --------------------------------------------------------------------------------

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // trunc replaces any earlier file, and the single check after the write catches a failed open as
  // well, since the stream's failure state persists.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + path);
}

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Most significant byte first, as PNG stores integers: 1024 becomes 00 00 04 00.
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PngChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the four type bytes and the data but not the length field, hence `start` is
  // taken after the length is written.
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBe32(out, static_cast<std::uint32_t>(crc));
}

// ---- Processes ----------------------------------------------------------------------------

// Builds the environment for a child: this process's, with each "NAME=value" of `changes` set
// and each bare "NAME" removed.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    // With no '=' find gives npos and substr keeps the whole change, so a bare "NAME" yields the
    // name itself.
    const std::string name = change.substr(0, change.find('='));
    env.erase(std::remove_if(env.begin(), env.end(),
                             [&](const std::string& e) {
                               // Matching "NAME=" rather than the prefix alone keeps removing
                               // "WINE" from also dropping "WINEPREFIX=...".
                               return e.compare(0, name.size() + 1, name + "=") == 0;
                             }),
              env.end());
    // Removal first means a "NAME=value" replaces any inherited value instead of adding a second
    // entry.
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

// Starts a child in a process group of its own. It dies with this process (so a crashed or
// killed test leaves no server behind), its standard output and error go to `logPath` (or
// nowhere), and it inherits no other descriptor, the X connection included.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& envChanges,
            const std::string& logPath, int passFd = -1) {
  std::vector<std::string> env = ChildEnvironment(envChanges);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Everything the child needs is built before fork, so between fork and exec the child makes only
  // system calls.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string log = logPath.empty() ? "/dev/null" : logPath;

  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) Fail(std::string("fork failed: ") + std::strerror(errno));
  if (pid == 0) {
    // A group of its own lets kill(-pid) reach everything the child starts, as RunCommand and
    // Program::Stop do.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect the death signal would never come; a changed
    // parent id shows that case.
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    // Descriptor 3 is where Xvfb's "-displayfd 3" writes its display number.
    if (passFd >= 0 && dup2(passFd, 3) < 0) _exit(127);
    // Without this the child would keep the pipe's write end open, so the constructor's read would
    // never see end of file if Xvfb failed.
    for (int fd = passFd >= 0 ? 4 : 3; fd < 1024; ++fd) close(fd);
    // Exit code 127 on a failed exec, which RunCommand reads as "could not run".
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
  // Both sides call setpgid: whichever runs first creates the group, so a kill(-pid) right after
  // Spawn cannot miss it.
  setpgid(pid, pid);  // also here, so that the group exists before anyone signals it
  return pid;
}

// Waits for `pid` to end, up to `timeout`; gives its wait status.
std::optional<int> WaitPid(pid_t pid, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    // WNOHANG polling every 2 ms; an error such as an already reaped child gives nullopt, as a
    // timeout does.
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0) return std::nullopt;
    if (Clock::now() >= deadline) return std::nullopt;
    SleepMs(2);
  }
}

int ExitCode(int status) {
  // Signals map as a shell reports them: SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// ---- X ------------------------------------------------------------------------------------

// Xlib's default handler ends the process on any protocol error; a failed request here is
// reported by its caller instead.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

std::string TempDir() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return tmp && *tmp ? tmp : "/tmp";
}

// Each wineserver keeps a lock in <temp>/<name kept in the prefix's "wineserver" file>/
// server-<device>-<inode of the prefix>, which outlives the server: one per test otherwise.
void RemoveServerDir(const std::string& prefix) {
  std::ifstream file(prefix + "/wineserver");
  std::string name;
  struct stat st {};
  // The name must be a single path component starting with "wine-", so remove_all below cannot
  // reach outside the temp directory.
  if (!(file >> name) || name.find('/') != std::string::npos || name.rfind("wine-", 0) != 0 ||
      stat(prefix.c_str(), &st) != 0) {
    return;
  }
  char server[64];
  // Device and inode in hex: device 0x803 and inode 0x1a2b give "server-803-1a2b".
  std::snprintf(server, sizeof server, "server-%llx-%llx",
                static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::error_code ignored;
  fs::remove_all(fs::path(TempDir()) / name / server, ignored);
}

bool IsProgramFile(const fs::path& path) {
  static const std::set<std::string> kinds = {".dll", ".exe", ".drv", ".sys", ".ocx",
                                              ".cpl", ".acm", ".ax",  ".tlb", ".ds"};
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return kinds.count(ext) > 0;
}

}  // namespace

// ---- Pictures -----------------------------------------------------------------------------

std::ostream& operator<<(std::ostream& out, Rgb c) {
  // int{} makes each byte print as a number rather than as a character.
  return out << '(' << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ')';
}

std::ostream& operator<<(std::ostream& out, const PixelDifference& d) {
  return out << "pixel (" << d.x << ", " << d.y << ") is " << d.actual << ", expected "
             << d.expected;
}

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 3) {
  for (std::size_t i = 0; i < pixels_.size(); i += 3) {
    pixels_[i] = fill.red;
    pixels_[i + 1] = fill.green;
    pixels_[i + 2] = fill.blue;
  }
}

Rgb Image::At(int x, int y) const {
  // Offset (y * width + x) * 3; x and y must lie inside the image.
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}

void Image::Set(int x, int y, Rgb c) {
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  p[0] = c.red;
  p[1] = c.green;
  p[2] = c.blue;
}

void Image::Draw(const Image& picture, int left, int top) {
  // Only the overlap is drawn: with left = -5 the screen's column 0 gets the picture's column 5.
  for (int y = std::max(0, top); y < std::min(height_, top + picture.Height()); ++y) {
    for (int x = std::max(0, left); x < std::min(width_, left + picture.Width()); ++x) {
      Set(x, y, picture.At(x - left, y - top));
    }
  }
}

Image LoadBmp(const std::string& path) {
  std::optional<test_support::Bytes> bytes = test_support::ReadFileBytes(path);
  if (!bytes) Fail("cannot open " + path);
  const test_support::Bitmap bitmap(std::move(*bytes));
  if (!bitmap.ok()) Fail(path + ": " + bitmap.error());
  Image image(bitmap.width(), bitmap.height());
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const test_support::Rgb c = bitmap.at(x, y);
      // The bitmap's channel values are narrowed to bytes.
      image.Set(x, y, {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                       static_cast<std::uint8_t>(c.b)});
    }
  }
  return image;
}

void SavePng(const Image& image, const std::string& path) {
  const std::size_t rowBytes = static_cast<std::size_t>(image.Width()) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * image.Height());
  for (int y = 0; y < image.Height(); ++y) {
    // Each PNG scanline begins with its filter-type byte.
    raw.push_back(0);  // no filter
    const auto row = image.Pixels().begin() + static_cast<std::ptrdiff_t>(rowBytes * y);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  // compressBound is zlib's worst-case size; compress2 overwrites packedSize with the real length,
  // which the resize below keeps.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
      Z_OK) {
    Fail(path + ": compression failed");
  }
  packed.resize(packedSize);

  // The fixed eight-byte PNG signature.
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  PutBe32(header, static_cast<std::uint32_t>(image.Width()));
  PutBe32(header, static_cast<std::uint32_t>(image.Height()));
  // Bit depth 8, colour type 2 (truecolour), compression, filter and interlace methods 0.
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  PngChunk(out, "IHDR", header);
  PngChunk(out, "IDAT", packed);
  PngChunk(out, "IEND", {});
  WriteFile(path, out);
}

std::optional<PixelDifference> FirstDifference(const Image& actual, const Image& expected,
                                               Rect region) {
  // The region may reach beyond either image; a pixel missing from one side counts as a
  // difference, with a default Rgb standing for that side.
  for (int y = region.top; y < region.top + region.height; ++y) {
    for (int x = region.left; x < region.left + region.width; ++x) {
      const bool inActual = x >= 0 && y >= 0 && x < actual.Width() && y < actual.Height();
      const bool inExpected = x >= 0 && y >= 0 && x < expected.Width() && y < expected.Height();
      const Rgb a = inActual ? actual.At(x, y) : Rgb{};
      const Rgb e = inExpected ? expected.At(x, y) : Rgb{};
      if (!inActual || !inExpected || a != e) return PixelDifference{x, y, a, e};
    }
  }
  return std::nullopt;
}

std::optional<PixelDifference> FirstDifference(const Image& actual, const Image& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    // Different sizes are reported at (0, 0) with default colours on both sides.
    return PixelDifference{0, 0, {}, {}};
  }
  return FirstDifference(actual, expected, {0, 0, actual.Width(), actual.Height()});
}

// ---- Waiting ------------------------------------------------------------------------------

bool WaitUntil(const std::function<bool()>& condition, Millis timeout) {
  // Polls every 3 ms; the last call after the deadline gives the condition a final chance, even
  // with a zero timeout.
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (condition()) return true;
    SleepMs(3);
  }
  return condition();
}

// ---- Processes ----------------------------------------------------------------------------

std::optional<int> RunCommand(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env, Millis timeout) {
  pid_t pid = -1;
  try {
    // Spawn throws when fork fails, which counts as not run.
    pid = Spawn(argv, env, "");
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (const std::optional<int> status = WaitPid(pid, timeout)) {
    const int code = ExitCode(*status);
    // 127 is Spawn's exec failure, so it is treated as not run rather than as an exit code.
    return code == 127 ? std::nullopt : std::optional<int>(code);
  }
  // On timeout the whole group is killed, then reaped so it leaves no zombie.
  kill(-pid, SIGKILL);
  WaitPid(pid, Millis(5000));
  return std::nullopt;
}

// ---- The screen ---------------------------------------------------------------------------

VirtualDisplay::VirtualDisplay(int width, int height) : width_(width), height_(height) {
  // Before any other Xlib call: a flood of clicks plays from a thread of its own.
  XInitThreads();
  // Installed process-wide, so failed requests (a missing window, a bad grab) come back to their
  // callers as return values.
  XSetErrorHandler(IgnoreXError);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The server picks a free display number itself and writes it to descriptor 3 once it takes
  // connections. Lock files in /tmp would not show the servers of another environment that
  // shares this machine's network (and so the servers' abstract sockets); binding does.
  int ready[2];
  if (pipe(ready) != 0) Fail(std::string("pipe failed: ") + std::strerror(errno));
  try {
    // ready[1] becomes Xvfb's descriptor 3; "-nolisten tcp" keeps it on local sockets only.
    pid_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"}, {}, "", ready[1]);
  } catch (...) {
    close(ready[0]);
    close(ready[1]);
    throw;
  }
  // With the parent's write end closed, read returns 0 once Xvfb exits, ending the wait instead of
  // blocking until the deadline.
  close(ready[1]);
  std::string number;
  const auto deadline = Clock::now() + Millis(15000);
  for (;;) {
    // The remaining time is recomputed for each byte; the number arrives digit by digit up to a
    // newline, so "5\n" gives ":5".
    const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
    pollfd wait{ready[0], POLLIN, 0};
    if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) break;
    char c = 0;
    if (read(ready[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (!number.empty()) {
    name_ = ":" + number;
    x_ = XOpenDisplay(name_.c_str());
  }
  if (!x_) {
    // Close kills the Xvfb that was spawned, since a throwing constructor runs no destructor.
    Close();
    Fail(number.empty() ? "Xvfb gave no display number within 15 s"
                        : "Xvfb " + name_ + " did not accept a connection");
  }

  int event = 0, error = 0, major = 0, minor = 0;
  std::string missing;
  if (!XTestQueryExtension(x_, &event, &error, &major, &minor)) missing = "XTEST";
  if (!XFixesQueryExtension(x_, &event, &error)) missing = "XFIXES";
  const Screen* s = DefaultScreenOfDisplay(x_);
  // The constructor also fails if the server's screen is not the size that was asked for.
  if (!missing.empty() || s->width != width || s->height != height) {
    Close();
    Fail(missing.empty() ? "Xvfb made a screen of another size" : "Xvfb has no " + missing);
  }
}

VirtualDisplay::~VirtualDisplay() { Close(); }

void VirtualDisplay::Close() {
  // Close resets both members, so calling it again does nothing.
  if (x_) XCloseDisplay(x_);
  x_ = nullptr;
  if (pid_ > 0) {
    // SIGTERM first, giving Xvfb up to 5 s to exit, then SIGKILL.
    kill(pid_, SIGTERM);
    if (!WaitPid(pid_, Millis(5000))) {
      kill(pid_, SIGKILL);
      WaitPid(pid_, Millis(5000));
    }
  }
  pid_ = -1;
}

Image VirtualDisplay::Grab() const { return Grab({0, 0, width_, height_}); }

Image VirtualDisplay::Grab(Rect region) const {
  XImage* xi = XGetImage(x_, DefaultRootWindow(x_), region.left, region.top,
                         static_cast<unsigned>(region.width), static_cast<unsigned>(region.height),
                         AllPlanes, ZPixmap);
  if (!xi) Fail("XGetImage failed");
  Image image(region.width, region.height);
  // The common 32-bit little-endian layout stores each pixel as blue, green, red, padding, read
  // straight from the row.
  const bool direct = xi->bits_per_pixel == 32 && xi->byte_order == LSBFirst &&
                      xi->red_mask == 0xff0000 && xi->green_mask == 0xff00 && xi->blue_mask == 0xff;
  for (int y = 0; y < region.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint8_t*>(xi->data + y * xi->bytes_per_line);
    for (int x = 0; x < region.width; ++x) {
      if (direct) {
        image.Set(x, y, {row[4 * x + 2], row[4 * x + 1], row[4 * x]});
      } else {
        // Other layouts go through XGetPixel; the fixed shifts fit the 24-bit depth the
        // constructor requests.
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
  // XSync returns only after the server has processed the event, so a grab or event that follows
  // sees its effect.
  XSync(x_, False);
}

void VirtualDisplay::Click(int x, int y) {
  MovePointer(x, y);
  // Button 1 is the left button, pressed and released at the pointer's position.
  XTestFakeButtonEvent(x_, 1, True, CurrentTime);
  XSync(x_, False);
  XTestFakeButtonEvent(x_, 1, False, CurrentTime);
  XSync(x_, False);
}

void VirtualDisplay::KeyDown(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(x_, keysym);
  // A keysym with no key on the server's keymap fails the test rather than sending keycode 0.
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
    // Pixels are ARGB with alpha in the top byte; 0 opaque pixels means an invisible cursor.
    if ((cursor->pixels[i] >> 24) & 0xff) ++opaque;
  }
  XFree(cursor);
  return opaque;
}

void VirtualDisplay::FocusElsewhere() {
  // The 10 by 10 window is made once, in the bottom-right corner; override_redirect keeps any
  // window manager from moving or decorating it.
  if (!elsewhere_) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(x_, DefaultScreen(x_));
    elsewhere_ = XCreateWindow(x_, DefaultRootWindow(x_), width_ - 10, height_ - 10, 10, 10, 0,
                               CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(x_, elsewhere_);
    XSync(x_, False);
  }
  XSetInputFocus(x_, elsewhere_, RevertToParent, CurrentTime);
  XSync(x_, False);
}

bool VirtualDisplay::FocusIsElsewhere() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x_, &focus, &revert);
  // False until FocusElsewhere has made the window.
  return elsewhere_ && focus == elsewhere_;
}

void VirtualDisplay::FloodClicks(int x, int y, int count, Millis span) const {
  // A connection of its own, since this runs on another thread while the test reads the screen on
  // the main one.
  Display* c = XOpenDisplay(name_.c_str());
  if (!c) Fail("cannot open a second connection to " + name_);
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {  // each click as Click plays it
    // Clicks are spread evenly by start time: 1000 clicks over 1400 ms are 1.4 ms apart, and a
    // late click does not shift the later ones.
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

// ---- Wine ---------------------------------------------------------------------------------

WinePrefix::WinePrefix(const std::string& templateDir) {
  // system.reg serves as the sign that the directory holds a prefix.
  if (!fs::exists(fs::path(templateDir) / "system.reg")) {
    Fail("no template Wine prefix in " + templateDir +
         " (make it with tools/make_prefix.sh <dir>)");
  }
  std::string pattern = TempDir() + "/zeph-e2e-XXXXXX";
  // mkdtemp fills in the X's in place, so `pattern` then names the new directory.
  if (!mkdtemp(pattern.data())) Fail("mkdtemp failed: " + std::string(std::strerror(errno)));
  workDir_ = pattern;
  path_ = workDir_ + "/prefix";

  // Wine only reads its system DLLs and programs, so those are linked, not copied: half a
  // gigabyte per test otherwise. Registry and settings files are written to, so they are
  // copied; Wine replaces the registry files by renaming new ones over them anyway.
  try {
    const fs::path from(templateDir), to(path_);
    fs::create_directory(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator();
         ++it) {
      const fs::path target = to / it->path().lexically_relative(from);
      if (it->is_symlink()) {
        fs::copy_symlink(it->path(), target);
      } else if (it->is_directory()) {
        fs::create_directory(target);
      } else if (it->is_regular_file()) {
        std::error_code linked;
        if (IsProgramFile(it->path())) fs::create_hard_link(it->path(), target, linked);
        // A failed hard link, such as across filesystems, falls back to a copy; every other
        // regular file is copied outright.
        if (!IsProgramFile(it->path()) || linked) fs::copy_file(it->path(), target);
      }
    }
  } catch (const fs::filesystem_error& e) {
    // The partial copy is removed before failing, since a throwing constructor runs no destructor.
    std::error_code ignored;
    fs::remove_all(workDir_, ignored);
    Fail(std::string("cannot copy the template Wine prefix: ") + e.what());
  }
}

WinePrefix::~WinePrefix() {
  // The server is stopped before its lock directory and the prefix are removed, so it cannot
  // recreate them.
  KillServer();
  RemoveServerDir(path_);
  std::error_code ignored;
  fs::remove_all(workDir_, ignored);
}

void WinePrefix::KillServer() const {
  const std::vector<std::string> env = {"WINEPREFIX=" + path_};
  // "-k" kills the prefix's server and "-w" waits until it has gone.
  RunCommand({"wineserver", "-k"}, env, Millis(10000));
  RunCommand({"wineserver", "-w"}, env, Millis(10000));
}

void EnsureTemplatePrefix(const std::string& script, const std::string& templateDir) {
  const std::optional<int> code = RunCommand({"bash", script, templateDir}, {}, Millis(600000));
  // Any non-zero code fails, nullopt included, which covers a timeout and a command that could not
  // run.
  if (code != 0) Fail("could not make the template Wine prefix " + templateDir + " with " + script);
}

Program::Program(const std::string& exe, const VirtualDisplay& display, const WinePrefix& prefix)
    : prefix_(prefix), logPath_(prefix.WorkDir() + "/wine.log") {
  if (!fs::exists(exe)) Fail("no program at " + exe + " (build the win32 configuration first)");
  // WAYLAND_DISPLAY is removed and DISPLAY set, so the child sees only the virtual X display;
  // WINEDEBUG=-all turns off Wine's debug channels.
  pid_ = Spawn({"wine", exe},
               {"DISPLAY=" + display.Name(), "WINEPREFIX=" + prefix.Path(), "WINEDEBUG=-all",
                "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d", "WAYLAND_DISPLAY"},
               logPath_);
}

Program::~Program() { Stop(); }

void Program::Reap() {
  // The status is taken once; after that exitCode_ holds it.
  if (pid_ <= 0 || exitCode_) return;
  int status = 0;
  // A non-blocking check: while the child runs, exitCode_ stays empty.
  if (waitpid(pid_, &status, WNOHANG) == pid_) exitCode_ = ExitCode(status);
}

bool Program::Running() {
  Reap();
  return !exitCode_;
}

std::optional<int> Program::WaitForExit(Millis timeout) {
  WaitUntil([this] { return !Running(); }, timeout);
  return exitCode_;
}

void Program::Stop() {
  if (pid_ <= 0 || stopped_) return;
  stopped_ = true;
  // Running() reaps first, so a group whose leader has already been reaped is not signalled.
  if (Running()) kill(-pid_, SIGKILL);
  prefix_.KillServer();
  // After the kill, waits up to 10 s for the status unless Reap has already recorded it.
  if (!exitCode_) {
    if (const std::optional<int> status = WaitPid(pid_, Millis(10000))) {
      exitCode_ = ExitCode(*status);
    }
  }
}

std::string Program::Log() const {
  std::ifstream in(logPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- What the screen shows of Zephandrel --------------------------------------------------

int HandLeftAt(int position, int screenWidth) {
  // Scales a position in user units to a screen column with rounding, so HandLeftAt(0, w) is 0 on
  // any width.
  return static_cast<int>(std::lround(static_cast<double>(position) * screenWidth / kUserWidth));
}

std::optional<int> PositionAt(int handLeft, int screenWidth) {
  // Linear search over every position; where several round to the same column the lowest wins, and
  // a column that no position reaches gives nullopt.
  for (int p = 0; p <= kTopPosition; ++p) {
    if (HandLeftAt(p, screenWidth) == handLeft) return p;
  }
  return std::nullopt;
}

// The row must hold exactly one run of black pixels, kFingertipWidth long, or shorter only where
// the right edge cuts it; the hand's left is the run's start less the fingertip's column within
// the hand picture.
std::optional<int> HandLeftInRow(const Image& row) {
  std::optional<int> start;
  int length = 0;
  for (int x = 0; x < row.Width(); ++x) {
    if (row.At(x, 0) != kBlack) continue;
    if (start && *start + length != x) return std::nullopt;  // a second run
    if (!start) start = x;
    ++length;
  }
  if (!start) return std::nullopt;
  // A run that ends at the row's last column is the fingertip cut short by the edge, not a wrong
  // shape.
  const bool cutByEdge = *start + length == row.Width() && length < kFingertipWidth;
  if (length != kFingertipWidth && !cutByEdge) return std::nullopt;
  return *start - kFingertipFirstColumn;
}

std::optional<int> ReadHandLeft(const VirtualDisplay& display) {
  return HandLeftInRow(display.Grab({0, kFingertipRow, display.Width(), 1}));
}

Image MeterScreen(int width, int height, const Image& scale, const Image& hand, int handLeft) {
  // On a white screen the scale goes at the corner and the hand after it, so the hand covers the
  // scale where they overlap.
  Image screen(width, height, kWhite);
  screen.Draw(scale, 0, 0);
  screen.Draw(hand, handLeft, kHandTop);
  return screen;
}

HandTrace WatchHand(const VirtualDisplay& display,
                    const std::function<bool(std::optional<int>)>& done, Millis timeout) {
  HandTrace trace;
  const auto deadline = Clock::now() + timeout;
  Clock::time_point previousSent;
  for (bool first = true;; first = false) {
    const Clock::time_point sent = Clock::now();
    const std::optional<int> reading = ReadHandLeft(display);
    const Clock::time_point answered = Clock::now();
    if (first || reading != trace.changes.back().handLeft) {
      trace.changes.push_back({reading, first ? sent : previousSent, answered});
    }
    previousSent = sent;
    if (done(reading)) {
      trace.done = true;
      return trace;
    }
    // The deadline is checked after `done`, so a reading that satisfies `done` still counts even
    // when it arrives late.
    if (answered >= deadline) return trace;
    // Far shorter than the 10 ms that the program holds each step on the screen.
    SleepMs(1);
  }
}

}  // namespace e2e
