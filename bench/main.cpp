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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "baseline_session.h"
#include "harness.h"
#include "program_session.h"
#include "report.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using e2e::Millis;

constexpr int kRepetitions = 5;  // rises and as many falls, for each program, by default
constexpr Millis kSettle(1000);  // after the meters show, before they are measured

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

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
  std::vector<std::unique_ptr<ProgramSession>> sessions;
  for (const Subject& subject : subjects) {
    std::cerr << "zeph_bench: starting " << subject.exe << "\n";
    sessions.push_back(std::make_unique<ProgramSession>(subject));
  }
  BaselineSession baselineSession(kScreenWidth, kScreenHeight);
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
