// zeph_bench: runs Zephandrel.exe and the plain reference program, each on a screen and in a
// Wine prefix of its own, and reports how well each keeps time while the hand travels, what
// each costs at rest, how long each takes to show its first picture and how much memory it
// holds. It prints figures; it never judges a machine too slow (exit 1 only if a run broke).
//
// Usage: zeph_bench [program.exe [reference.exe]]
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "pacing.h"
#include "processes.h"
#include "screen_reader.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using e2e::Millis;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRepetitions = 5;          // rises and as many falls, for each program
constexpr Millis kStartTimeout(60000);   // Wine's first start in a fresh prefix included
constexpr Millis kScreenTimeout(15000);
constexpr Millis kTravelTimeout(15000);  // a travel takes about 3.1 s
constexpr Millis kSettle(1000);          // after the meter shows, before it is measured
constexpr Millis kIdleSpan(10000);
constexpr Millis kRest(300);             // between travels: the thread goes idle again
constexpr unsigned long kHeldKey = XK_space;

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Subject {
  std::string name;
  std::string exe;
  bool startsWithSplash = false;  // Zephandrel shows its splash and waits for a click
};

struct CpuShare {
  // % of one core; the program both by the scheduler's exact run time and by its sampled
  // user plus system time
  double program = NAN, programSampled = NAN, wineserver = NAN, otherWine = NAN, xvfb = NAN;
};

struct Figures {
  double startupMs = NAN;
  double peakMiB = NAN;
  CpuShare idle;
  std::vector<TravelFigures> rises, falls;
  std::vector<double> stalledMs;  // per travel, rises and falls alike
  long reads = 0;             // of the hand's row, while watching travels
  double readingSeconds = 0;  // spent watching travels
  bool sharedMemory = false;
};

// A thread that only spins on the clock while a travel is watched, and adds up every gap of
// more than 0.5 ms between its readings: time that the machine (other processes, the
// hypervisor) took from a thread that never waits. The program's busy-wait loses the same
// kind of time, which no runtime can win back; this tells how much of a travel's excess it is.
class StallProbe {
 public:
  StallProbe() : thread_([this] { Spin(); }) {}
  ~StallProbe() {
    stop_ = true;
    thread_.join();
  }
  double StalledMs() const { return stalledNs_ / 1e6; }

 private:
  void Spin() {
    auto previous = Clock::now();
    while (!stop_) {
      const auto now = Clock::now();
      const long long gap = std::chrono::duration_cast<std::chrono::nanoseconds>(now - previous).count();
      if (gap > 500000) stalledNs_ += gap;
      previous = now;
    }
  }

  std::atomic<bool> stop_{false};
  std::atomic<long long> stalledNs_{0};
  std::thread thread_;
};

// Waits until the screen equals `expected`; gives when it was first read so.
std::optional<Clock::time_point> WaitForScreen(ScreenReader& reader, const std::vector<std::uint32_t>& expected,
                                               Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  do {
    if (reader.ReadScreen() == expected) return Clock::now();
  } while (Clock::now() < deadline);
  return std::nullopt;
}

// Reads the hand's row over and over from the key event at `origin` until the hand stands at
// `target`; each change of its position is dated to the middle between the reads before and
// after it (the sampling interval bounds the error).
std::vector<Sighting> Watch(ScreenReader& reader, Clock::time_point origin, int target, Figures& figures) {
  std::vector<Sighting> sightings;
  std::optional<int> last;
  double previousMid = 0;
  const auto deadline = origin + kTravelTimeout;
  for (;;) {
    const auto sent = Clock::now();
    const std::optional<int> handLeft = HandLeftInRow(reader.ReadRow(e2e::kFingertipRow));
    const auto answered = Clock::now();
    const double mid = (MsBetween(origin, sent) + MsBetween(origin, answered)) / 2;
    ++figures.reads;
    // A read without the hand caught a frame half drawn; it says nothing about the position.
    const std::optional<int> position = handLeft ? e2e::PositionAt(*handLeft, kWidth) : std::nullopt;
    if (position && position != last) {
      sightings.push_back({*position, sightings.empty() && !last ? mid : (previousMid + mid) / 2});
      last = position;
    }
    previousMid = mid;
    if (position == target) {
      figures.readingSeconds += MsBetween(origin, answered) / 1000;
      return sightings;
    }
    if (answered >= deadline) Fail("the hand did not reach " + std::to_string(target) + " within 15 s");
  }
}

CpuShare IdleCost(const std::string& prefixPath, pid_t program, const std::string& displayName) {
  const std::optional<pid_t> server = Wineserver(prefixPath);
  const std::optional<pid_t> xvfb = XvfbProcess(displayName);
  std::vector<pid_t> helpers;  // Wine's other processes of the prefix
  for (pid_t pid : PrefixProcesses(prefixPath)) {
    if (pid != program && pid != server) helpers.push_back(pid);
  }
  std::vector<pid_t> watched = helpers;
  watched.push_back(program);
  if (server) watched.push_back(*server);
  if (xvfb) watched.push_back(*xvfb);
  auto sample = [&] {
    std::map<pid_t, std::map<pid_t, double>> s;
    for (pid_t pid : watched) s[pid] = RunSeconds(pid);
    return s;
  };
  const auto from = Clock::now();
  const double sampledBefore = CpuSeconds(program).value_or(NAN);
  const auto before = sample();
  std::this_thread::sleep_for(kIdleSpan);
  const auto after = sample();
  const double sampledAfter = CpuSeconds(program).value_or(NAN);
  const double seconds = MsBetween(from, Clock::now()) / 1000;
  auto share = [&](pid_t pid) { return RunSecondsBetween(before.at(pid), after.at(pid)) / seconds * 100; };
  CpuShare c;
  c.program = share(program);
  c.programSampled = (sampledAfter - sampledBefore) / seconds * 100;
  if (server) c.wineserver = share(*server);
  if (xvfb) c.xvfb = share(*xvfb);
  c.otherWine = 0;
  for (pid_t pid : helpers) c.otherWine += share(pid);
  return c;
}

// One program on a screen and in a prefix of its own, from its launch to the meter at rest.
class Session {
 public:
  explicit Session(const Subject& subject)
      : subject_(subject), display_(kWidth, kHeight), prefix_(ZEPH_E2E_PREFIX), reader_(display_.Name()) {
    const e2e::Image scale = e2e::LoadBmp(std::string(ZEPH_ASSETS_DIR) + "/scale.bmp");
    const e2e::Image hand = e2e::LoadBmp(std::string(ZEPH_ASSETS_DIR) + "/hand.bmp");
    const std::vector<std::uint32_t> meterAtRest =
        Packed(e2e::MeterScreen(kWidth, kHeight, scale, hand, e2e::HandLeftAt(0, kWidth)));
    std::vector<std::uint32_t> firstPicture = meterAtRest;
    if (subject.startsWithSplash) {
      e2e::Image splash(kWidth, kHeight);
      splash.Draw(e2e::LoadBmp(std::string(ZEPH_ASSETS_DIR) + "/splash.bmp"), 0, 0);
      firstPicture = Packed(splash);
    }
    figures_.sharedMemory = reader_.UsesSharedMemory();

    const auto launched = Clock::now();
    program_ = std::make_unique<e2e::Program>(subject.exe, display_, prefix_);
    const std::optional<Clock::time_point> shown = WaitForScreen(reader_, firstPicture, kStartTimeout);
    if (!shown) Fail(subject.name + " showed no correct first picture within 60 s; Wine said:\n" + program_->Log());
    figures_.startupMs = MsBetween(launched, *shown);
    if (subject.startsWithSplash) {
      display_.Click(kWidth / 2, kHeight / 2);
      if (!WaitForScreen(reader_, meterAtRest, kScreenTimeout)) Fail(subject.name + " did not open the meter");
    }
    const std::string exeName = fs::path(subject.exe).filename().string();
    const std::optional<pid_t> pid = WindowsProcess(prefix_.Path(), exeName);
    if (!pid) Fail("no process of " + exeName + " found");
    pid_ = *pid;
  }

  void MeasureIdle() { figures_.idle = IdleCost(prefix_.Path(), pid_, display_.Name()); }

  // One full rise from rest and one full fall back to it.
  void Travel() {
    for (const bool rising : {true, false}) {
      StallProbe probe;
      const auto origin = Clock::now();
      if (rising) {
        display_.KeyDown(kHeldKey);
      } else {
        display_.KeyUp(kHeldKey);
      }
      const std::vector<Sighting> sightings = Watch(reader_, origin, rising ? e2e::kTopPosition : 0, figures_);
      (rising ? figures_.rises : figures_.falls).push_back(AnalyseTravel(sightings, rising));
      figures_.stalledMs.push_back(probe.StalledMs());
      std::this_thread::sleep_for(kRest);
    }
  }

  const Figures& Finish() {
    const std::optional<long> peak = PeakResidentKiB(pid_);
    if (!peak) Fail(subject_.name + " ended during the run");
    figures_.peakMiB = *peak / 1024.0;
    program_->Stop();
    return figures_;
  }

 private:
  Subject subject_;
  Figures figures_;
  // Ended in reverse order: the program, the reader's connection, the prefix, the screen.
  e2e::VirtualDisplay display_;
  e2e::WinePrefix prefix_;
  ScreenReader reader_;
  std::unique_ptr<e2e::Program> program_;
  pid_t pid_ = -1;
};

// ---- Report -------------------------------------------------------------------------------

std::string Fixed(double value, int decimals) {
  if (std::isnan(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Travels of one kind; `stalls` holds every travel's probe figure, rises and falls in turn.
void PrintTravels(const std::string& name, bool rising, const std::vector<TravelFigures>& travels,
                  const std::vector<double>& stalls) {
  for (std::size_t i = 0; i < travels.size(); ++i) {
    const TravelFigures& t = travels[i];
    std::printf("  %-10s %s %zu: seen %3d/%d (first %d unseen), step error median %s p95 %s max %s ms, "
                "travel %s ms = %s x ideal, latency %s ms/step, machine stalls %s ms\n",
                name.c_str(), rising ? "rise" : "fall", i + 1, t.seen, kTravelSteps, t.unseenAtStart,
                Fixed(Median(t.errorsMs), 3).c_str(), Fixed(Percentile(t.errorsMs, 0.95), 3).c_str(),
                Fixed(Max(t.errorsMs), 3).c_str(), Fixed(t.durationMs.value_or(NAN), 1).c_str(),
                Fixed(t.Ratio(), 4).c_str(), Fixed(t.latencyMs.value_or(NAN), 3).c_str(),
                Fixed(stalls.at(2 * i + (rising ? 0 : 1)), 1).c_str());
  }
}

// The median over travels of one figure of each.
double MedianOf(const std::vector<TravelFigures>& travels, const std::function<double(const TravelFigures&)>& f) {
  std::vector<double> values;
  for (const TravelFigures& t : travels) values.push_back(f(t));
  return Median(values);
}

struct Row {
  std::string figure;
  double ours, reference;
  int decimals;
  std::string target;                    // empty: no target
  std::function<bool(double)> meets;     // of ours
};

void PrintTable(const std::vector<Row>& rows) {
  std::printf("\n%-44s %11s %11s %9s  %-9s %s\n", "figure (median over travels)", "Zephandrel", "reference",
              "ours/ref", "target", "met");
  for (const Row& r : rows) {
    const double ratio = std::fabs(r.reference) > 1e-9 ? r.ours / r.reference : NAN;
    std::printf("%-44s %11s %11s %9s  %-9s %s\n", r.figure.c_str(), Fixed(r.ours, r.decimals).c_str(),
                Fixed(r.reference, r.decimals).c_str(), Fixed(ratio, 2).c_str(), r.target.c_str(),
                r.target.empty() ? "" : (r.meets(r.ours) ? "yes" : "NO"));
  }
}

void Report(const Figures& ours, const Figures& ref) {
  std::printf("Ideal travel: %d steps, %.3f ms of busy-wait.\n", kTravelSteps, IdealTravelMs());
  for (const auto& [name, f] : {std::pair<std::string, const Figures&>{"Zephandrel", ours}, {"reference", ref}}) {
    std::printf("%s: row read through %s, %.0f reads/s while watching (%ld reads)\n", name.c_str(),
                f.sharedMemory ? "MIT-SHM" : "XGetImage", f.reads / f.readingSeconds, f.reads);
    PrintTravels(name, true, f.rises, f.stalledMs);
    PrintTravels(name, false, f.falls, f.stalledMs);
  }

  std::vector<Row> rows;
  auto travelRows = [&](const char* kind, const std::vector<TravelFigures>& a, const std::vector<TravelFigures>& b) {
    auto both = [&](const std::string& figure, int decimals, const std::function<double(const TravelFigures&)>& f,
                    std::string target = "", std::function<bool(double)> meets = nullptr) {
      rows.push_back({std::string(kind) + ": " + figure, MedianOf(a, f), MedianOf(b, f), decimals, target, meets});
    };
    both("steps seen (of 179)", 0, [](const TravelFigures& t) { return double(t.seen); });
    both("step error median (ms)", 3, [](const TravelFigures& t) { return Median(t.errorsMs); }, "<= 0.25",
         [](double v) { return v <= 0.25; });
    both("step error p95 (ms)", 3, [](const TravelFigures& t) { return Percentile(t.errorsMs, 0.95); });
    both("step error max (ms)", 3, [](const TravelFigures& t) { return Max(t.errorsMs); });
    both("travel / 3078.576 ms", 4, [](const TravelFigures& t) { return t.Ratio(); }, "<= 1.015",
         [](double v) { return v <= 1.015; });
    both("latency per step (ms)", 3, [](const TravelFigures& t) { return t.latencyMs.value_or(NAN); });
  };
  travelRows("rise", ours.rises, ref.rises);
  travelRows("fall", ours.falls, ref.falls);
  rows.push_back({"machine stalls of a spinning thread (ms/travel)", Median(ours.stalledMs), Median(ref.stalledMs), 1,
                  "", {}});
  rows.push_back({"at rest: CPU, program (% of one core)", ours.idle.program, ref.idle.program, 2, "< 1",
                  [](double v) { return v < 1; }});
  rows.push_back({"  the same by utime+stime (10 ms samples)", ours.idle.programSampled, ref.idle.programSampled, 2,
                  "", {}});
  rows.push_back({"at rest: CPU, wineserver (% of one core)", ours.idle.wineserver, ref.idle.wineserver, 2, "", {}});
  rows.push_back({"at rest: CPU, Wine's helpers (% of one core)", ours.idle.otherWine, ref.idle.otherWine, 2, "", {}});
  rows.push_back({"at rest: CPU, Xvfb (% of one core)", ours.idle.xvfb, ref.idle.xvfb, 2, "", {}});
  rows.push_back({"start-up to first picture (ms)", ours.startupMs, ref.startupMs, 0, "", {}});
  rows.push_back({"peak memory, VmHWM (MiB)", ours.peakMiB, ref.peakMiB, 1, "", {}});
  PrintTable(rows);
}

// The machine's load: figures taken beside other busy processes are not comparable.
std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  in >> one >> five >> fifteen;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
  return text;
}

// Copies of the programs, so that a rebuild while the benchmark runs changes nothing.
std::string Snapshot(const std::string& exe, const fs::path& dir, const std::string& name) {
  if (!fs::exists(exe)) Fail("no program at " + exe + " (build the win32 configuration first)");
  const fs::path copy = dir / name;
  fs::copy_file(exe, copy, fs::copy_options::overwrite_existing);
  return copy.string();
}

int Run(int argc, char** argv) {
  if (argc > 3) {
    std::cerr << "usage: zeph_bench [program.exe [reference.exe]]\n";
    return 2;
  }
  const std::string programExe = argc > 1 ? argv[1] : ZEPH_EXE;
  const std::string referenceExe = argc > 2 ? argv[2] : ZEPH_BENCH_REFERENCE_EXE;
  e2e::EnsureTemplatePrefix(ZEPH_MAKE_PREFIX, ZEPH_E2E_PREFIX);

  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zeph-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) Fail("mkdtemp failed");
  const fs::path dir(pattern);
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } cleanup{dir};

  const Subject oursSubject{"Zephandrel", Snapshot(programExe, dir, "Zephandrel.exe"), true};
  const Subject referenceSubject{"reference", Snapshot(referenceExe, dir, "zeph_reference.exe"), false};
  const std::string loadBefore = LoadAverage();
  // Both programs run side by side and take turns, so that a change in the machine's load
  // during the run weighs on both alike; the one not measured sits at rest.
  std::cerr << "zeph_bench: starting " << programExe << "\n";
  Session ours(oursSubject);
  std::cerr << "zeph_bench: starting " << referenceExe << "\n";
  Session reference(referenceSubject);
  std::this_thread::sleep_for(kSettle);
  std::cerr << "zeph_bench: measuring both at rest\n";
  ours.MeasureIdle();
  reference.MeasureIdle();
  for (int i = 0; i < kRepetitions; ++i) {
    std::cerr << "zeph_bench: travels " << i + 1 << " of " << kRepetitions << "\n";
    ours.Travel();
    reference.Travel();
  }
  const Figures& oursFigures = ours.Finish();
  const Figures& referenceFigures = reference.Finish();
  std::printf("Load average (1, 5, 15 min) before: %s, after: %s, on %u processors.\n", loadBefore.c_str(),
              LoadAverage().c_str(), std::thread::hardware_concurrency());
  Report(oursFigures, referenceFigures);
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  try {
    return bench::Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "zeph_bench: " << e.what() << "\n";
    return 1;
  }
}
