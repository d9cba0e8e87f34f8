// zeph_operator: starts Zephandrel.exe on a 1024x768 screen of its own and takes it through
// what an operator does (wait for the splash, click, hold a key, release it, press Esc),
// saving a screenshot of each stage. Ends everything it started.
//
//   zeph_operator [--exe FILE] [--assets DIR] [--prefix-template DIR] [--out DIR]
//
// Exit code 0 when every stage looked as it should, 1 when one did not (the screenshots are
// saved all the same), 2 when the run could not be set up.
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "harness.h"

namespace {

using e2e::Millis;

// The virtual screen has the size of the expected pictures, so grabs compare pixel for pixel.
constexpr int kWidth = e2e::kPictureWidth;
constexpr int kHeight = e2e::kPictureHeight;

// Defaults come from build-time macros; each command-line flag overrides one of them.
struct Options {
  std::string exe = ZEPH_EXE;
  std::string assets = ZEPH_ASSETS_DIR;
  std::string prefixTemplate = ZEPH_E2E_PREFIX;
  std::string out = ZEPH_SCREENS_DIR;
};

// Each known flag takes the next argument as its value, and a repeated flag keeps the last one; an
// unknown flag, or one with nothing after it, returns false, which main turns into the usage text
// and exit code 2.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    std::string* value = flag == "--exe"               ? &options.exe
                         : flag == "--assets"          ? &options.assets
                         : flag == "--prefix-template" ? &options.prefixTemplate
                         : flag == "--out"             ? &options.out
                                                       : nullptr;
    if (!value || i + 1 == argc) return false;
    *value = argv[++i];
  }
  return true;
}

// Collects the walk's verdicts: one stage or note that is not ok makes AllOk false for good, while
// later stages still run and save their screenshots.
class Walk {
 public:
  Walk(e2e::Session& session, std::string out) : session_(session), out_(std::move(out)) {}

  // Saves the screen as <name>.png and reports whether the stage looked as it should.
  void Stage(const std::string& name, bool ok, const std::string& what) {
    const std::string path = out_ + "/" + name + ".png";
    e2e::SavePng(session_.display.Grab(), path);
    std::cout << (ok ? "ok    " : "WRONG ") << path << "  " << what << "\n";
    allOk_ = allOk_ && ok;
  }

  // Like Stage but saves no screenshot, for a verdict with nothing to show on screen.
  void Note(bool ok, const std::string& what) {
    std::cout << (ok ? "ok    " : "WRONG ") << what << "\n";
    allOk_ = allOk_ && ok;
  }

  bool AllOk() const { return allOk_; }

 private:
  e2e::Session& session_;
  std::string out_;
  bool allOk_ = true;
};

// Turns the last mismatch into a bracketed suffix for the report, or an empty string when the
// screens matched.
std::string Describe(const std::optional<e2e::PixelDifference>& difference) {
  if (!difference) return "";
  std::ostringstream text;
  text << " (" << *difference << ")";
  return text.str();
}

// Reports the hand's left edge in pixels and, when PositionAt maps it back, the meter position it
// stands for.
std::string HandText(std::optional<int> left) {
  if (!left) return "hand not found";
  const std::optional<int> position = e2e::PositionAt(*left, kWidth);
  return "hand's left edge at " + std::to_string(*left) +
         (position ? ", position " + std::to_string(*position) : ", no position");
}

int Run(const Options& options) {
  std::filesystem::create_directories(options.out);
  const e2e::Image splashPicture = e2e::LoadBmp(options.assets + "/splash.bmp");
  const e2e::Image scale = e2e::LoadBmp(options.assets + "/scale.bmp");
  const e2e::Image hand = e2e::LoadBmp(options.assets + "/hand.bmp");
  // The template prefix has to exist before the session is started from it.
  e2e::EnsureTemplatePrefix(ZEPH_MAKE_PREFIX, options.prefixTemplate);

  e2e::Session session(options.exe, options.prefixTemplate, kWidth, kHeight);
  e2e::VirtualDisplay& display = session.display;
  Walk walk(session, options.out);
  std::optional<e2e::PixelDifference> difference;
  // Polls until a grab matches expected; each poll stores the first difference, so after a timeout
  // difference holds the last mismatch and after a match it is empty.
  const auto screenBecomes = [&](const e2e::Image& expected, Millis timeout) {
    return e2e::WaitUntil(
        [&] { return !(difference = e2e::FirstDifference(display.Grab(), expected)); }, timeout);
  };
  // Polls until the hand's left edge is where HandLeftAt puts that position on a screen of this
  // width.
  const auto handAt = [&](int position, Millis timeout) {
    return e2e::WaitUntil(
        [&] { return e2e::ReadHandLeft(display) == e2e::HandLeftAt(position, kWidth); }, timeout);
  };

  // The expected splash screen is the splash picture at the top-left of a fresh kWidth × kHeight
  // image.
  e2e::Image splash(kWidth, kHeight);
  splash.Draw(splashPicture, 0, 0);
  // The first wait is the longest, 60 s, since it also covers the program's start.
  bool ok = screenBecomes(splash, Millis(60000));
  walk.Stage("splash", ok, "the splash window" + Describe(difference));
  // If the splash never matched and the program has already ended, its exit code and log say why,
  // and no later stage could run.
  if (!ok && !session.program.Running()) {
    std::cout << "the program ended (exit code " << *session.program.WaitForExit(Millis(0))
              << "):\n"
              << session.program.Log();
    return 1;
  }

  // A click in the middle of the screen hands over from the splash to the meter window.
  display.Click(kWidth / 2, kHeight / 2);
  // At rest the screen must show the scale with the hand at position 0.
  ok = screenBecomes(e2e::MeterScreen(kWidth, kHeight, scale, hand, 0), Millis(15000));
  walk.Stage("meter-rest", ok, "the meter window at rest" + Describe(difference));

  display.KeyDown(XK_a);
  std::this_thread::sleep_for(Millis(1500));
  const std::optional<int> rising = e2e::ReadHandLeft(display);
  // This check only asks for a left edge above 0, not any exact place, after 1.5 s of holding the
  // key.
  walk.Stage("meter-rising", rising && *rising > 0, "a key held for 1.5 s: " + HandText(rising));

  // The key is still held, so the hand should keep rising until it reaches kTopPosition.
  ok = handAt(e2e::kTopPosition, Millis(30000));
  walk.Stage("meter-top", ok,
             "the key still held, the hand at the top: " + HandText(e2e::ReadHandLeft(display)));

  display.KeyUp(XK_a);
  ok = handAt(0, Millis(30000));
  walk.Stage("meter-back", ok,
             "the key released, the hand back at rest: " + HandText(e2e::ReadHandLeft(display)));

  // Esc is released only after the wait, whether or not the program ended in time.
  display.KeyDown(XK_Escape);
  const std::optional<int> exitCode = session.program.WaitForExit(Millis(15000));
  display.KeyUp(XK_Escape);
  walk.Note(exitCode.has_value(),
            exitCode ? "Esc ended the program, exit code " + std::to_string(*exitCode)
                     : std::string("Esc did not end the program"));
  std::cout << "screenshots in " << options.out << "\n";
  // The result covers every stage and note; the screenshots are kept either way.
  return walk.AllOk() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: zeph_operator [--exe FILE] [--assets DIR] [--prefix-template DIR] "
                 "[--out DIR]\n";
    return 2;
  }
  // Any std::exception escaping Run, during setup or in the middle of the walk, gives exit code 2.
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::cerr << "zeph_operator: " << e.what() << "\n";
    return 2;
  }
}
