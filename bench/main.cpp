// zeph_bench: runs Zephandrel.exe and the plain reference program, each on a screen and in a
// Wine prefix of its own, and reports how well each keeps time while the hand travels, what
// each costs at rest, how long each takes to show its first picture and how much memory it
// holds. Every travel is set beside two baselines run in the same run, before and after the
// travels: the busy-waits of a rise alone, and in the ticks of a bare window. It prints
// figures; it never judges a machine too slow (exit 1 only if a run broke).
//
// Usage: zeph_bench [--travels N] [--also other.exe]... [--sightings DIR] [program.exe [reference.exe]]
//   --also: another build of Zephandrel, measured in turn with the program (paired figures);
//   --sightings: writes when each step showed, per travel, to DIR/<program>-<rise|fall>-<n>.txt
//   ("<position> <ns>", CLOCK_MONOTONIC_RAW: the clock of Wine's performance counter), to lay
//   beside stamps taken inside a program.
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
#include "baseline_session.h"
#include "pacing.h"
#include "sightings.h"
#include "processes.h"
#include "screen_reader.h"
#include "stall_probe.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using e2e::Millis;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRepetitions = 5;          // rises and as many falls, for each program, by default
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
  std::string sightingsDir;       // where to write each travel's sightings; empty: nowhere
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

// Waits until the screen equals `expected`; gives when it was first read so.
std::optional<Clock::time_point> WaitForScreen(ScreenReader& reader, const std::vector<std::uint32_t>& expected,
                                               Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  do {
    if (reader.ReadScreen() == expected) return Clock::now();
  } while (Clock::now() < deadline);
  return std::nullopt;
}

// Reads the hand's row as fast as the X server answers, from the key event at `origin` until
// the hand stands at `target`.
std::vector<Sighting> Watch(ScreenReader& reader, Clock::time_point origin, int target, Figures& figures) {
  const e2e::HandTrace trace = e2e::WatchHand(
      [&] { return ReadHandLeft(reader); },
      [&](std::optional<int> left) { return left && e2e::PositionAt(*left, kWidth) == target; }, kTravelTimeout,
      Millis(0));
  figures.reads += trace.reads;
  figures.readingSeconds += MsBetween(origin, Clock::now()) / 1000;
  if (!trace.done) Fail("the hand did not reach " + std::to_string(target) + " within 15 s");
  return SightingsOf(trace, origin, kWidth);
}

CpuShare IdleCost(const std::string& prefixPath, pid_t program, pid_t xvfb) {
  const std::optional<pid_t> server = Wineserver(prefixPath);
  std::vector<pid_t> helpers;  // Wine's other processes of the prefix
  for (pid_t pid : PrefixProcesses(prefixPath)) {
    if (pid != program && pid != server) helpers.push_back(pid);
  }
  std::vector<pid_t> watched = helpers;
  watched.push_back(program);
  if (server) watched.push_back(*server);
  watched.push_back(xvfb);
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
  c.xvfb = share(xvfb);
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

  void MeasureIdle() { figures_.idle = IdleCost(prefix_.Path(), pid_, display_.ServerPid()); }

  // One full rise from rest and one full fall back to it.
  void Travel() {
    for (const bool rising : {true, false}) {
      StallProbe probe;
      const auto origin = Clock::now();
      const std::int64_t originRawNs = RawNowNs();
      if (rising) {
        display_.KeyDown(kHeldKey);
      } else {
        display_.KeyUp(kHeldKey);
      }
      const std::vector<Sighting> sightings = Watch(reader_, origin, rising ? e2e::kTopPosition : 0, figures_);
      probe.Stop();
      std::vector<TravelFigures>& travels = rising ? figures_.rises : figures_.falls;
      if (!subject_.sightingsDir.empty()) {
        std::ofstream out(subject_.sightingsDir + "/" + subject_.name + (rising ? "-rise-" : "-fall-") +
                          std::to_string(travels.size() + 1) + ".txt");
        for (const Sighting& s : sightings) out << s.position << ' ' << originRawNs + std::llround(s.atMs * 1e6) << '\n';
      }
      travels.push_back(AnalyseTravel(sightings, rising));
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

// A baseline program's rises, run before and after the programs' travels.
struct Baseline {
  std::string name;
  std::vector<BaselineTravel> before, after;

  std::vector<BaselineTravel> All() const {
    std::vector<BaselineTravel> all = before;
    all.insert(all.end(), after.begin(), after.end());
    return all;
  }
  std::vector<TravelFigures> Rises() const {
    std::vector<TravelFigures> rises;
    for (const BaselineTravel& t : All()) rises.push_back(t.figures);
    return rises;
  }
  std::vector<double> Stalls() const {
    std::vector<double> stalls;
    for (const BaselineTravel& t : All()) stalls.push_back(t.stalledMs);
    return stalls;
  }
  // What every travel is set beside: the median length of its rises.
  double MedianDurationMs() const {
    std::vector<double> durations;
    for (const BaselineTravel& t : All()) durations.push_back(t.figures.durationMs.value_or(NAN));
    return Median(durations);
  }
};

struct Baselines {
  Baseline busyWait{"busy-wait", {}, {}}, windowed{"windowed", {}, {}};
};

std::string Fixed(double value, int decimals) {
  if (std::isnan(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string ErrorsAndLength(const TravelFigures& t, const Baselines& b) {
  const double length = t.durationMs.value_or(NAN);
  return "step error median " + Fixed(Median(t.errorsMs), 3) + " p95 " + Fixed(Percentile(t.errorsMs, 0.95), 3) +
         " max " + Fixed(Max(t.errorsMs), 3) + " ms, travel " + Fixed(length, 1) + " ms = " + Fixed(t.Ratio(), 4) +
         " x ideal = " + Fixed(length / b.busyWait.MedianDurationMs(), 4) + " x busy-wait = " +
         Fixed(length / b.windowed.MedianDurationMs(), 4) + " x windowed, latency " +
         Fixed(t.latencyMs.value_or(NAN), 3) + " ms/step";
}

void PrintBaseline(const Baseline& baseline, const Baselines& b) {
  for (const auto& [when, travels] : {std::pair<const char*, const std::vector<BaselineTravel>&>{"before", baseline.before},
                                      {"after", baseline.after}}) {
    for (std::size_t i = 0; i < travels.size(); ++i) {
      const BaselineTravel& t = travels[i];
      std::printf("  %-9s %-6s rise %zu: %s, machine stalls %s ms\n", baseline.name.c_str(), when, i + 1,
                  ErrorsAndLength(t.figures, b).c_str(), Fixed(t.stalledMs, 1).c_str());
      std::printf("  %-9s %-6s         tick delivery median %s mean %s max %s ms, busy-wait overrun median %s mean %s "
                  "max %s ms\n",
                  "", "", Fixed(Median(t.deliveryMs), 3).c_str(), Fixed(Mean(t.deliveryMs), 3).c_str(),
                  Fixed(Max(t.deliveryMs), 3).c_str(), Fixed(Median(t.overrunMs), 3).c_str(),
                  Fixed(Mean(t.overrunMs), 3).c_str(), Fixed(Max(t.overrunMs), 3).c_str());
    }
  }
}

// Travels of one kind; `stalls` holds every travel's probe figure, rises and falls in turn.
void PrintTravels(const std::string& name, bool rising, const std::vector<TravelFigures>& travels,
                  const std::vector<double>& stalls, const Baselines& b) {
  for (std::size_t i = 0; i < travels.size(); ++i) {
    const TravelFigures& t = travels[i];
    std::printf("  %-10s %s %zu: seen %3d/%d (first %d unseen), %s, machine stalls %s ms\n", name.c_str(),
                rising ? "rise" : "fall", i + 1, t.seen, kTravelSteps, t.unseenAtStart, ErrorsAndLength(t, b).c_str(),
                Fixed(stalls.at(2 * i + (rising ? 0 : 1)), 1).c_str());
  }
}

// The median over travels of one figure of each.
double MedianOf(const std::vector<TravelFigures>& travels, const std::function<double(const TravelFigures&)>& f) {
  std::vector<double> values;
  for (const TravelFigures& t : travels) values.push_back(f(t));
  return Median(values);
}

// A figure for each column: the programs in turn, then the busy-wait and windowed baselines.
struct Row {
  std::string figure;
  std::vector<double> values;
  int decimals;
  std::string target;                 // empty: no target
  std::function<bool(double)> meets;  // of the first program's figure
};

void PrintTable(const std::vector<std::string>& columns, const std::vector<Row>& rows) {
  std::printf("\n%-44s", "figure (median over travels)");
  for (const std::string& c : columns) std::printf(" %11s", c.c_str());
  std::printf(" %13s  %-9s %s\n", "ours/windowed", "target", "met");
  for (const Row& r : rows) {
    std::printf("%-44s", r.figure.c_str());
    for (double v : r.values) std::printf(" %11s", Fixed(v, r.decimals).c_str());
    const double ours = r.values.front(), windowed = r.values.back();
    std::printf(" %13s  %-9s %s\n", Fixed(std::fabs(windowed) > 1e-9 ? ours / windowed : NAN, 2).c_str(),
                r.target.c_str(), r.target.empty() ? "" : (r.meets(ours) ? "yes" : "NO"));
  }
}

struct Measured {
  std::string name;
  Figures figures;
};

void Report(const std::vector<Measured>& programs, const Baselines& b) {
  std::printf("Ideal travel: %d steps, %.3f ms of busy-wait.\n", kTravelSteps, IdealTravelMs());
  std::printf("Baselines (rises timed inside the program on the performance counter; each travel below is set "
              "beside the median of each baseline's %zu rises):\n",
              b.windowed.All().size());
  PrintBaseline(b.busyWait, b);
  PrintBaseline(b.windowed, b);
  for (const Measured& m : programs) {
    const Figures& f = m.figures;
    std::printf("%s: row read through %s, %.0f reads/s while watching (%ld reads)\n", m.name.c_str(),
                f.sharedMemory ? "MIT-SHM" : "XGetImage", f.reads / f.readingSeconds, f.reads);
    PrintTravels(m.name, true, f.rises, f.stalledMs, b);
    PrintTravels(m.name, false, f.falls, f.stalledMs, b);
  }

  std::vector<std::string> columns;
  for (const Measured& m : programs) columns.push_back(m.name);
  columns.push_back(b.busyWait.name);
  columns.push_back(b.windowed.name);
  const double busyWaitMs = b.busyWait.MedianDurationMs(), windowedMs = b.windowed.MedianDurationMs();

  std::vector<Row> rows;
  auto travelRows = [&](bool rising) {
    const std::string kind = rising ? "rise: " : "fall: ";
    auto add = [&](const std::string& figure, int decimals, const std::function<double(const TravelFigures&)>& f,
                   std::string target = "", std::function<bool(double)> meets = nullptr) {
      Row row{kind + figure, {}, decimals, target, meets};
      for (const Measured& m : programs) row.values.push_back(MedianOf(rising ? m.figures.rises : m.figures.falls, f));
      // The baselines' rises stand beside falls too: a fall waits the same delays in turn.
      row.values.push_back(MedianOf(b.busyWait.Rises(), f));
      row.values.push_back(MedianOf(b.windowed.Rises(), f));
      rows.push_back(row);
    };
    add("steps seen (of 179)", 0, [](const TravelFigures& t) { return double(t.seen); });
    add("step error median (ms)", 3, [](const TravelFigures& t) { return Median(t.errorsMs); }, "<= 0.25",
        [](double v) { return v <= 0.25; });
    add("step error p95 (ms)", 3, [](const TravelFigures& t) { return Percentile(t.errorsMs, 0.95); });
    add("step error max (ms)", 3, [](const TravelFigures& t) { return Max(t.errorsMs); });
    add("travel / 3078.576 ms", 4, [](const TravelFigures& t) { return t.Ratio(); });
    add("travel / busy-wait baseline", 4,
        [=](const TravelFigures& t) { return t.durationMs.value_or(NAN) / busyWaitMs; });
    add("travel / windowed baseline", 4, [=](const TravelFigures& t) { return t.durationMs.value_or(NAN) / windowedMs; },
        "<= 1.020", [](double v) { return v <= 1.020; });
    add("latency per step (ms)", 3, [](const TravelFigures& t) { return t.latencyMs.value_or(NAN); });
  };
  travelRows(true);
  travelRows(false);

  auto programRow = [&](const std::string& figure, int decimals, const std::function<double(const Figures&)>& f,
                        std::string target = "", std::function<bool(double)> meets = nullptr) {
    Row row{figure, {}, decimals, target, meets};
    for (const Measured& m : programs) row.values.push_back(f(m.figures));
    row.values.push_back(NAN);
    row.values.push_back(NAN);
    rows.push_back(row);
  };
  programRow("machine stalls of a spinning thread (ms/travel)", 1, [](const Figures& f) { return Median(f.stalledMs); });
  rows.back().values.end()[-2] = Median(b.busyWait.Stalls());
  rows.back().values.end()[-1] = Median(b.windowed.Stalls());
  programRow("at rest: CPU, program (% of one core)", 2, [](const Figures& f) { return f.idle.program; }, "< 1",
             [](double v) { return v < 1; });
  programRow("  the same by utime+stime (10 ms samples)", 2, [](const Figures& f) { return f.idle.programSampled; });
  programRow("at rest: CPU, wineserver (% of one core)", 2, [](const Figures& f) { return f.idle.wineserver; });
  programRow("at rest: CPU, Wine's helpers (% of one core)", 2, [](const Figures& f) { return f.idle.otherWine; });
  programRow("at rest: CPU, Xvfb (% of one core)", 2, [](const Figures& f) { return f.idle.xvfb; });
  programRow("start-up to first picture (ms)", 0, [](const Figures& f) { return f.startupMs; });
  programRow("peak memory, VmHWM (MiB)", 1, [](const Figures& f) { return f.peakMiB; });
  PrintTable(columns, rows);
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

[[noreturn]] void Usage() {
  throw std::invalid_argument(
      "usage: zeph_bench [--travels N] [--also other.exe]... [--sightings DIR] [program.exe [reference.exe]]");
}

int Run(int argc, char** argv) {
  int repetitions = kRepetitions;
  std::vector<std::string> others, exes;
  std::string sightingsDir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--travels" || arg == "--also" || arg == "--sightings") && i + 1 >= argc) Usage();
    if (arg == "--sightings") {
      sightingsDir = argv[++i];
    } else if (arg == "--travels") {
      repetitions = std::atoi(argv[++i]);
      if (repetitions < 1) Usage();
    } else if (arg == "--also") {
      others.push_back(argv[++i]);
    } else if (arg.rfind("--", 0) == 0 || exes.size() == 2) {
      Usage();
    } else {
      exes.push_back(arg);
    }
  }
  const std::string programExe = exes.size() > 0 ? exes[0] : ZEPH_EXE;
  const std::string referenceExe = exes.size() > 1 ? exes[1] : ZEPH_BENCH_REFERENCE_EXE;
  const std::string baselineDir = ZEPH_BENCH_BASELINE_DIR;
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

  // The program first (its figures are the ones judged), other builds of it, the reference.
  std::vector<Subject> subjects{{"Zephandrel", Snapshot(programExe, dir, "Zephandrel.exe"), true, sightingsDir}};
  for (const std::string& other : others) {
    const std::string name = fs::path(other).stem().string();
    subjects.push_back({name, Snapshot(other, dir, name + ".exe"), true, sightingsDir});
  }
  subjects.push_back({"reference", Snapshot(referenceExe, dir, "zeph_reference.exe"), false, sightingsDir});
  const std::string busyWaitExe = Snapshot(baselineDir + "/zeph_busy_wait.exe", dir, "zeph_busy_wait.exe");
  const std::string windowedExe = Snapshot(baselineDir + "/zeph_windowed.exe", dir, "zeph_windowed.exe");
  const std::string loadBefore = LoadAverage();

  // The programs run side by side and take turns, so that a change in the machine's load
  // during the run weighs on all alike; those not measured sit at rest.
  std::vector<std::unique_ptr<Session>> sessions;
  for (const Subject& subject : subjects) {
    std::cerr << "zeph_bench: starting " << subject.exe << "\n";
    sessions.push_back(std::make_unique<Session>(subject));
  }
  BaselineSession baselineSession(kWidth, kHeight);
  std::this_thread::sleep_for(kSettle);
  std::cerr << "zeph_bench: measuring at rest\n";
  for (auto& session : sessions) session->MeasureIdle();

  Baselines baselines;
  auto runBaselines = [&](bool before) {
    for (Baseline* baseline : {&baselines.busyWait, &baselines.windowed}) {
      std::cerr << "zeph_bench: " << baseline->name << " baseline, " << (before ? "before" : "after") << "\n";
      (before ? baseline->before : baseline->after) =
          baselineSession.Run(baseline == &baselines.busyWait ? busyWaitExe : windowedExe);
    }
  };
  runBaselines(true);
  for (int i = 0; i < repetitions; ++i) {
    std::cerr << "zeph_bench: travels " << i + 1 << " of " << repetitions << "\n";
    for (auto& session : sessions) session->Travel();
  }
  runBaselines(false);

  std::vector<Measured> programs;
  for (std::size_t i = 0; i < sessions.size(); ++i) programs.push_back({subjects[i].name, sessions[i]->Finish()});
  std::printf("Load average (1, 5, 15 min) before: %s, after: %s, on %u processors.\n", loadBefore.c_str(),
              LoadAverage().c_str(), std::thread::hardware_concurrency());
  Report(programs, baselines);
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  try {
    return bench::Run(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "zeph_bench: " << e.what() << "\n";
    return 1;
  }
}
