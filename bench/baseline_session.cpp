/*
 * Runs a baseline program in a Wine prefix on a screen of its own while that screen is read
 * continuously, then turns the counter stamps the program wrote into per-rise figures. Run removes
 * any old steps file, starts the program and watches the hand until it ends, stops the stall
 * probe, and checks the exit code. It then has ReadSteps parse the file and AnalyseLoggedTravel
 * analyse each rise. Parts keeps the display, prefix and reader alive for the whole session.
 */
#include "baseline_session.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "baselines/protocol.h"
#include "harness.h"
#include "screen_reader.h"
#include "stall_probe.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// Wine's start in a prefix, the settling and the rises with their rests, with room to spare.
constexpr e2e::Millis kRunTimeout(60000 + baseline::kTravels * 10000);

}  // namespace

std::vector<std::vector<LoggedStep>> ReadSteps(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("no steps file at " + path);
  std::string word;
  long long frequency = 0;
  if (!(in >> word >> frequency) || word != "frequency" || frequency <= 0) Fail(path + ": no frequency");
  // Counter counts become ns through the frequency line: at 10,000,000 counts per second, each
  // count is 100 ns.
  const double nsPerCount = 1e9 / static_cast<double>(frequency);
  std::vector<std::vector<LoggedStep>> travels;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // written in text mode on Windows
    if (line.empty()) continue;
    if (line == "travel") {
      travels.emplace_back();
      continue;
    }
    std::istringstream fields(line);
    long long entry = 0, returned = 0;
    LoggedStep step;
    // A step line that comes before any "travel" line has no rise to join, so it is rejected like
    // a malformed one.
    if (travels.empty() || !(fields >> step.position >> entry >> returned)) Fail(path + ": bad line " + line);
    step.entryNs = static_cast<std::int64_t>(entry * nsPerCount);
    step.returnNs = static_cast<std::int64_t>(returned * nsPerCount);
    travels.back().push_back(step);
  }
  // Only the number of rises is checked here, not how many steps each one holds.
  if (travels.size() != static_cast<std::size_t>(baseline::kTravels)) Fail(path + ": not every rise is there");
  return travels;
}

BaselineTravel AnalyseLoggedTravel(const std::vector<LoggedStep>& steps, const StallProbe& probe) {
  BaselineTravel t;
  if (steps.empty()) return t;
  std::vector<Sighting> sightings;
  // Each step counts as shown at its own entry, in ms since the first step's entry, so the
  // screen-side analysis applies unchanged.
  for (const LoggedStep& s : steps) sightings.push_back({s.position, (s.entryNs - steps.front().entryNs) / 1e6});
  t.figures = AnalyseTravel(sightings, true);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Overrun is the time the busy-wait took less its ideal delay: a 10.3 ms wait at position 90
    // (ideal 10 ms) gives 0.3. Delivery runs from one return to the next entry, so it has one
    // value fewer than there are steps.
    t.overrunMs.push_back((steps[i].returnNs - steps[i].entryNs) / 1e6 - IdealDelayMs(steps[i].position));
    if (i + 1 < steps.size()) t.deliveryMs.push_back((steps[i + 1].entryNs - steps[i].returnNs) / 1e6);
  }
  // The stall figure covers the whole rise, from the first entry to the last return.
  t.stalledMs = probe.StalledMsBetween(steps.front().entryNs, steps.back().returnNs);
  return t;
}

struct BaselineSession::Parts {
  Parts(int width, int height) : display(width, height), prefix(ZEPH_E2E_PREFIX), reader(display.Name()) {}
  e2e::VirtualDisplay display;
  e2e::WinePrefix prefix;
  ScreenReader reader;
};

BaselineSession::BaselineSession(int width, int height) : parts_(std::make_unique<Parts>(width, height)) {}
BaselineSession::~BaselineSession() = default;

std::vector<BaselineTravel> BaselineSession::Run(const std::string& exe) {
  const std::string stepsPath = parts_->prefix.Path() + "/drive_c/" + baseline::kStepsFile;
  std::error_code ignored;
  // A leftover file from an earlier run must not be read as this run's output. A missing file is
  // not an error here.
  fs::remove(stepsPath, ignored);

  StallProbe probe;
  e2e::Program program(exe, parts_->display, parts_->prefix);
  // The screen watched as a travel is, until the program ends; whether it is still running is
  // asked now and then only, as it costs a system call.
  long reads = 0;
  // Running() is called only when the count is a multiple of 256 (the first call included),
  // because && short-circuits. Each sighting is discarded; only the screen reads matter.
  e2e::WatchHand([&] { return ReadHandLeft(parts_->reader); },
                 [&](std::optional<int>) { return reads++ % 256 == 0 && !program.Running(); }, kRunTimeout,
                 e2e::Millis(0));
  probe.Stop();
  const std::optional<int> exitCode = program.WaitForExit(e2e::Millis(0));
  // An empty optional also compares unequal to 0. The message then says the program did not end in
  // time, while a non-zero code says it failed.
  if (exitCode != 0) {
    Fail(fs::path(exe).filename().string() + (exitCode ? " failed" : " did not end in time") + "; Wine said:\n" +
         program.Log());
  }
  std::vector<BaselineTravel> travels;
  // Every rise is analysed against the same probe, which was stopped above, so each takes the
  // stall over its own span.
  for (const std::vector<LoggedStep>& steps : ReadSteps(stepsPath)) travels.push_back(AnalyseLoggedTravel(steps, probe));
  return travels;
}

}  // namespace bench
