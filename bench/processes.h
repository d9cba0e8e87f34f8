// What Linux tells of the processes that a run started: which of them is the Windows program,
// how much processor time each has used, and how much memory the program has held at most.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Every process whose environment names `prefixPath` as its Wine prefix: the program, the
// wineserver and Wine's own helper programs of that prefix, and nothing of another run.
std::vector<pid_t> PrefixProcesses(const std::string& prefixPath);

// The process of the prefix that runs the Windows program `exeName` (its command line names
// it), or of the wineserver; nothing if there is none.
std::optional<pid_t> WindowsProcess(const std::string& prefixPath, const std::string& exeName);
std::optional<pid_t> Wineserver(const std::string& prefixPath);

// User plus system time that a process has used so far, all its threads, in seconds; nothing
// once it has ended.
std::optional<double> CpuSeconds(pid_t pid);

// Time that each thread of a process has run so far, by thread id, in seconds: the
// scheduler's own accounting (/proc/<pid>/task/*/schedstat, in ns). Unlike user plus system
// time, which the kernel samples at each clock tick, it counts the many short runs of a
// timer-driven process exactly.
std::map<pid_t, double> RunSeconds(pid_t pid);
// The run time between two readings of RunSeconds: threads that started in between count
// whole, threads that ended in between are lost.
double RunSecondsBetween(const std::map<pid_t, double>& before, const std::map<pid_t, double>& after);

// The most resident memory that a process has held (VmHWM), in KiB.
std::optional<long> PeakResidentKiB(pid_t pid);

}  // namespace bench
