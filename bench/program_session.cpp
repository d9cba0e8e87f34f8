/*
 * Drives one program under Wine on its own virtual X display and gathers its Figures. The
 * constructor loads the meter pictures, launches the program, times the wait until the screen
 * first equals the expected picture, clicks past the splash where there is one, and finds the
 * program's pid. MeasureIdle, Travel and Finish then work on that pid, the display and the reader.
 * Travel holds the space key for a rise and releases it for a fall, reading the hand's row until
 * the hand reaches its end position. Finish reads peak memory first and then stops the program, so
 * it comes last.
 */
#include "program_session.h"

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

#include "processes.h"
#include "sightings.h"
#include "stall_probe.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using e2e::Millis;

constexpr Millis kStartTimeout(60000);   // Wine's first start in a fresh prefix included
constexpr Millis kScreenTimeout(15000);
constexpr Millis kTravelTimeout(15000);  // a travel takes about 3.1 s
constexpr Millis kIdleSpan(10000);
constexpr Millis kRest(300);             // between travels: the thread goes idle again
// Held down for a rise and released for a fall.
constexpr unsigned long kHeldKey = XK_space;

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Waits until the screen equals `expected`; gives when it was first read so.
std::optional<Clock::time_point> WaitForScreen(ScreenReader& reader, const std::vector<std::uint32_t>& expected,
                                               Millis timeout) {
  // As a do-while, the screen is read at least once even with a zero timeout. The time returned is
  // taken just after the matching read.
  const auto deadline = Clock::now() + timeout;
  do {
    if (reader.ReadScreen() == expected) return Clock::now();
  } while (Clock::now() < deadline);
  return std::nullopt;
}

// Reads the hand's row as fast as the X server answers, from the key event at `origin` until
// the hand stands at `target`.
std::vector<Sighting> Watch(ScreenReader& reader, Clock::time_point origin, int target, Figures& figures) {
  // The zero pause means reads follow each other as fast as the server answers. The predicate
  // needs a readable hand whose position maps to target.
  const e2e::HandTrace trace = e2e::WatchHand(
      [&] { return ReadHandLeft(reader); },
      [&](std::optional<int> left) { return left && e2e::PositionAt(*left, kScreenWidth) == target; }, kTravelTimeout,
      Millis(0));
  figures.reads += trace.reads;
  // Reading time runs from the key event, not from the first read, and is added even when the
  // travel then fails.
  figures.readingSeconds += MsBetween(origin, Clock::now()) / 1000;
  if (!trace.done) Fail("the hand did not reach " + std::to_string(target) + " within 15 s");
  return SightingsOf(trace, origin, kScreenWidth);
}

CpuShare IdleCost(const std::string& prefixPath, pid_t program, pid_t xvfb) {
  // Looked up before the helpers are listed so that it can be kept out of them. Without a
  // wineserver its share stays NAN.
  const std::optional<pid_t> server = Wineserver(prefixPath);
  std::vector<pid_t> helpers;  // Wine's other processes of the prefix
  for (pid_t pid : PrefixProcesses(prefixPath)) {
    if (pid != program && pid != server) helpers.push_back(pid);
  }
  std::vector<pid_t> watched = helpers;
  watched.push_back(program);
  if (server) watched.push_back(*server);
  watched.push_back(xvfb);
  // Every watched pid gets a key, even with no threads, so before.at and after.at in share always
  // find it.
  auto sample = [&] {
    std::map<pid_t, std::map<pid_t, double>> s;
    for (pid_t pid : watched) s[pid] = RunSeconds(pid);
    return s;
  };
  const auto from = Clock::now();
  // The sampled readings bracket the exact ones, so both cover nearly the same span. A program
  // that has ended gives NAN.
  const double sampledBefore = CpuSeconds(program).value_or(NAN);
  const auto before = sample();
  std::this_thread::sleep_for(kIdleSpan);
  const auto after = sample();
  const double sampledAfter = CpuSeconds(program).value_or(NAN);
  // Divided by the measured span rather than kIdleSpan, because sleeping and sampling run over.
  // For example, 50 ms of run time over 10.0 s gives 0.5 %.
  const double seconds = MsBetween(from, Clock::now()) / 1000;
  auto share = [&](pid_t pid) { return RunSecondsBetween(before.at(pid), after.at(pid)) / seconds * 100; };
  CpuShare c;
  c.program = share(program);
  c.programSampled = (sampledAfter - sampledBefore) / seconds * 100;
  if (server) c.wineserver = share(*server);
  c.xvfb = share(xvfb);
  c.otherWine = 0;
  for (pid_t pid : helpers) c.otherWine += share(pid);
  return c;
}

}  // namespace

ProgramSession::ProgramSession(const Subject& subject)
    : subject_(subject), display_(kScreenWidth, kScreenHeight), prefix_(ZEPH_E2E_PREFIX), reader_(display_.Name()) {
  // The meter at rest shows the hand at position 0.
  const e2e::Image scale = e2e::LoadBmp(std::string(ZEPH_ASSETS_DIR) + "/scale.bmp");
  const e2e::Image hand = e2e::LoadBmp(std::string(ZEPH_ASSETS_DIR) + "/hand.bmp");
  const std::vector<std::uint32_t> meterAtRest =
      Packed(e2e::MeterScreen(kScreenWidth, kScreenHeight, scale, hand, e2e::HandLeftAt(0, kScreenWidth)));
  std::vector<std::uint32_t> firstPicture = meterAtRest;
  if (subject.startsWithSplash) {
    // Drawn at the top left of a screen-sized image, so the expected picture has the screen's size
    // whatever size splash.bmp has.
    e2e::Image splash(kScreenWidth, kScreenHeight);
    splash.Draw(e2e::LoadBmp(std::string(ZEPH_ASSETS_DIR) + "/splash.bmp"), 0, 0);
    firstPicture = Packed(splash);
  }
  figures_.sharedMemory = reader_.UsesSharedMemory();

  // Start-up counts from just before launch, Wine's own start included, to the first exact match
  // of the screen.
  const auto launched = Clock::now();
  program_ = std::make_unique<e2e::Program>(subject.exe, display_, prefix_);
  const std::optional<Clock::time_point> shown = WaitForScreen(reader_, firstPicture, kStartTimeout);
  if (!shown) Fail(subject.name + " showed no correct first picture within 60 s; Wine said:\n" + program_->Log());
  figures_.startupMs = MsBetween(launched, *shown);
  if (subject.startsWithSplash) {
    // The click lands in the middle of the screen, and the meter must then show at rest within
    // kScreenTimeout.
    display_.Click(kScreenWidth / 2, kScreenHeight / 2);
    if (!WaitForScreen(reader_, meterAtRest, kScreenTimeout)) Fail(subject.name + " did not open the meter");
  }
  const std::string exeName = fs::path(subject.exe).filename().string();
  // Looked up only after the first picture, when the program's process exists and carries the
  // prefix's environment.
  const std::optional<pid_t> pid = WindowsProcess(prefix_.Path(), exeName);
  if (!pid) Fail("no process of " + exeName + " found");
  pid_ = *pid;
}

void ProgramSession::MeasureIdle() { figures_.idle = IdleCost(prefix_.Path(), pid_, display_.ServerPid()); }

void ProgramSession::Travel() {
  for (const bool rising : {true, false}) {
    StallProbe probe;
    const auto origin = Clock::now();
    // Pairing the raw clock with the steady origin gives written sightings absolute times: a
    // sighting at 12.5 ms is written as originRawNs + 12500000.
    const std::int64_t originRawNs = RawNowNs();
    if (rising) {
      display_.KeyDown(kHeldKey);
    } else {
      display_.KeyUp(kHeldKey);
    }
    // A rise ends at kTopPosition and a fall back at 0. The rise must finish before the key is
    // released, because each watch starts at its own key event.
    const std::vector<Sighting> sightings = Watch(reader_, origin, rising ? e2e::kTopPosition : 0, figures_);
    probe.Stop();
    std::vector<TravelFigures>& travels = rising ? figures_.rises : figures_.falls;
    if (!subject_.sightingsDir.empty()) {
      // Numbered from 1 by the count of this kind of travel so far, so a second Travel call writes
      // name-rise-2.txt.
      std::ofstream out(subject_.sightingsDir + "/" + subject_.name + (rising ? "-rise-" : "-fall-") +
                        std::to_string(travels.size() + 1) + ".txt");
      for (const Sighting& s : sightings) out << s.position << ' ' << originRawNs + std::llround(s.atMs * 1e6) << '\n';
    }
    travels.push_back(AnalyseTravel(sightings, rising));
    // Each call appends a rise and then a fall, which is the order the report uses to index
    // stalledMs.
    figures_.stalledMs.push_back(probe.StalledMs());
    std::this_thread::sleep_for(kRest);
  }
}

const Figures& ProgramSession::Finish() {
  // Read while the program still runs. A process that has ended leaves no status to read, which
  // fails the run.
  const std::optional<long> peak = PeakResidentKiB(pid_);
  if (!peak) Fail(subject_.name + " ended during the run");
  // KiB to MiB, so 51200 KiB gives 50.0.
  figures_.peakMiB = *peak / 1024.0;
  program_->Stop();
  return figures_;
}

}  // namespace bench
