/*
 * Prints the measurements of the programs beside two baselines. It writes a line for each baseline
 * rise, then a line for each rise and fall of each program, then one table of medians over
 * travels. Each travel's length is set against the ideal and against the median rise length of the
 * busy-wait and windowed baselines. Baseline's methods join its before and after travels in that
 * order. Figures that are missing or undefined travel as NAN and print as "-". The table's last
 * columns divide the first program's figure by the windowed baseline's and check the first program
 * against each row's target.
 */
#include "report.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace bench {
namespace {

std::string Fixed(double value, int decimals) {
  // NAN prints as a dash so that missing figures still fill their column. For example, 3.14159
  // with 3 decimals gives 3.142.
  if (std::isnan(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string ErrorsAndLength(const TravelFigures& t, const Baselines& b) {
  // A travel with no measured length gives NAN, so every ratio built on it prints as "-".
  const double length = t.durationMs.value_or(NAN);
  return "step error median " + Fixed(Median(t.errorsMs), 3) + " p95 " + Fixed(Percentile(t.errorsMs, 0.95), 3) +
         " max " + Fixed(Max(t.errorsMs), 3) + " ms, travel " + Fixed(length, 1) + " ms = " + Fixed(t.Ratio(), 4) +
         " x ideal = " + Fixed(length / b.busyWait.MedianDurationMs(), 4) + " x busy-wait = " +
         Fixed(length / b.windowed.MedianDurationMs(), 4) + " x windowed, latency " +
         Fixed(t.latencyMs.value_or(NAN), 3) + " ms/step";
}

void PrintBaseline(const Baseline& baseline, const Baselines& b) {
  // Travels from before come first, then those from after, numbered from 1 within each.
  for (const auto& [when, travels] : {std::pair<const char*, const std::vector<BaselineTravel>&>{"before", baseline.before},
                                      {"after", baseline.after}}) {
    for (std::size_t i = 0; i < travels.size(); ++i) {
      const BaselineTravel& t = travels[i];
      std::printf("  %-9s %-6s rise %zu: %s, machine stalls %s ms\n", baseline.name.c_str(), when, i + 1,
                  ErrorsAndLength(t.figures, b).c_str(), Fixed(t.stalledMs, 1).c_str());
      // The empty name and when fields align this line under the one above it.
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
  // Printed as given, for example "<= 0.25".
  std::string target;                 // empty: no target
  // Called only when target is non-empty, so rows without a target may leave it null.
  std::function<bool(double)> meets;  // of the first program's figure
};

void PrintTable(const std::vector<std::string>& columns, const std::vector<Row>& rows) {
  std::printf("\n%-44s", "figure (median over travels)");
  for (const std::string& c : columns) std::printf(" %11s", c.c_str());
  std::printf(" %13s  %-9s %s\n", "ours/windowed", "target", "met");
  for (const Row& r : rows) {
    std::printf("%-44s", r.figure.c_str());
    for (double v : r.values) std::printf(" %11s", Fixed(v, r.decimals).c_str());
    // Every row ends with the busy-wait and windowed columns, so back is the windowed baseline and
    // front is the first program.
    const double ours = r.values.front(), windowed = r.values.back();
    // A windowed value near zero, or NAN, gives "-". For example, 1.5 prints as 1.50.
    std::printf(" %13s  %-9s %s\n", Fixed(std::fabs(windowed) > 1e-9 ? ours / windowed : NAN, 2).c_str(),
                r.target.c_str(), r.target.empty() ? "" : (r.meets(ours) ? "yes" : "NO"));
  }
}

}  // namespace

std::vector<BaselineTravel> Baseline::All() const {
  // before comes first, then after, which fixes the order of Rises and Stalls.
  std::vector<BaselineTravel> all = before;
  all.insert(all.end(), after.begin(), after.end());
  return all;
}

std::vector<TravelFigures> Baseline::Rises() const {
  std::vector<TravelFigures> rises;
  for (const BaselineTravel& t : All()) rises.push_back(t.figures);
  return rises;
}

std::vector<double> Baseline::Stalls() const {
  std::vector<double> stalls;
  for (const BaselineTravel& t : All()) stalls.push_back(t.stalledMs);
  return stalls;
}

// The median over every rise, before and after alike. Rises with no length enter as NAN.
double Baseline::MedianDurationMs() const {
  std::vector<double> durations;
  for (const BaselineTravel& t : All()) durations.push_back(t.figures.durationMs.value_or(NAN));
  return Median(durations);
}

void Report(const std::vector<Measured>& programs, const Baselines& b) {
  std::printf("Ideal travel: %d steps, %.3f ms of busy-wait.\n", kTravelSteps, IdealTravelMs());
  // Counts the windowed baseline's rises only.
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
  // Computed once and captured by value in the two ratio rows below.
  const double busyWaitMs = b.busyWait.MedianDurationMs(), windowedMs = b.windowed.MedianDurationMs();

  std::vector<Row> rows;
  auto travelRows = [&](bool rising) {
    const std::string kind = rising ? "rise: " : "fall: ";
    auto add = [&](const std::string& figure, int decimals, const std::function<double(const TravelFigures&)>& f,
                   std::string target = "", std::function<bool(double)> meets = nullptr) {
      Row row{kind + figure, {}, decimals, target, meets};
      // Each program contributes the median over its rises or its falls, in the order of columns.
      for (const Measured& m : programs) row.values.push_back(MedianOf(rising ? m.figures.rises : m.figures.falls, f));
      // The baselines' rises stand beside falls too: a fall waits the same delays in turn.
      row.values.push_back(MedianOf(b.busyWait.Rises(), f));
      row.values.push_back(MedianOf(b.windowed.Rises(), f));
      rows.push_back(row);
    };
    add("steps seen (of 179)", 0, [](const TravelFigures& t) { return double(t.seen); });
    // The target applies to the first program's median over travels of each travel's median step
    // error.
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
    // Baselines have no such figure, so their two columns hold NAN. The stall row overwrites them
    // just after it is added.
    row.values.push_back(NAN);
    row.values.push_back(NAN);
    rows.push_back(row);
  };
  programRow("machine stalls of a spinning thread (ms/travel)", 1, [](const Figures& f) { return Median(f.stalledMs); });
  // end()[-2] and end()[-1] are the busy-wait and windowed columns of the row just added.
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

}  // namespace bench
