/*
 * Reads Linux's /proc to find the processes of one Wine prefix and to measure them.
 * PrefixProcesses scans every numeric /proc entry for an environment entry equal to
 * WINEPREFIX=<path>, and WindowsProcess and Wineserver filter that sorted list by command name or
 * executable link. CpuSeconds, RunSeconds and PeakResidentKiB each read one file of one process,
 * and RunSecondsBetween subtracts two RunSeconds readings. A file that cannot be opened reads as
 * an empty string, so a process that has ended or cannot be read yields nothing rather than an
 * error.
 */
#include "processes.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace bench {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, because the iterator starts at end of
// stream.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// NUL-separated strings, as in /proc/<pid>/environ and cmdline.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  // An empty text gives no parts. A trailing NUL ends the loop without adding an empty last part,
  // so "a\0b\0" gives {"a", "b"}.
  while (start < text.size()) {
    const std::string::size_type end = text.find('\0', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

std::string Lower(std::string s) {
  // Each byte passes through unsigned char so that bytes above 127 never reach tolower as negative
  // values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

std::vector<pid_t> PrefixProcesses(const std::string& prefixPath) {
  // The whole environment entry must match exactly, so the same prefix written with a trailing
  // slash does not match.
  const std::string wanted = "WINEPREFIX=" + prefixPath;
  std::vector<pid_t> pids;
  std::error_code error;
  // On error the iterator starts as the end iterator, so a /proc that cannot be listed gives an
  // empty result.
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only all-digit names are processes; /proc also holds entries such as self and meminfo.
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    const std::vector<std::string> env = Split(ReadWhole(entry.path().string() + "/environ"));
    if (std::find(env.begin(), env.end(), wanted) != env.end()) pids.push_back(std::stoi(name));
  }
  // Sorted by pid, so callers that return the first match take the lowest pid.
  std::sort(pids.begin(), pids.end());
  return pids;
}

std::optional<pid_t> WindowsProcess(const std::string& prefixPath, const std::string& exeName) {
  // Both sides are lower-cased, so Foo.EXE matches foo.exe.
  const std::string wanted = Lower(exeName);
  for (pid_t pid : PrefixProcesses(prefixPath)) {
    // `wine <exe>` becomes the program's process itself and keeps the path it was given as
    // its command name; Wine's own programs show Windows paths there.
    const std::vector<std::string> args = Split(ReadWhole("/proc/" + std::to_string(pid) + "/cmdline"));
    if (args.empty()) continue;
    const std::string first = Lower(args[0]);
    // Either separator counts, so a Unix path, a Windows path and a bare name all reduce to the
    // file name. With no separator, npos keeps the whole string.
    const std::string::size_type slash = first.find_last_of("/\\");
    if (first.substr(slash == std::string::npos ? 0 : slash + 1) == wanted) return pid;
  }
  return std::nullopt;
}

std::optional<pid_t> Wineserver(const std::string& prefixPath) {
  for (pid_t pid : PrefixProcesses(prefixPath)) {
    std::error_code error;
    // The exe link names the file that the process runs. A link that cannot be read skips that
    // process, and any file name beginning with wineserver matches.
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (!error && exe.filename().string().rfind("wineserver", 0) == 0) return pid;
  }
  return std::nullopt;
}

std::optional<double> CpuSeconds(pid_t pid) {
  const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
  // The command name in parentheses may hold spaces: count fields after its closing one.
  const std::string::size_type close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Skipping two characters passes the parenthesis and the space after it, so the stream starts at
  // field 3. An empty stat has no ')' and has already returned nothing.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // Fields 3 to 13 come before utime (14) and stime (15).
  for (int i = 3; i <= 13; ++i) fields >> field;
  if (!(fields >> utime >> stime)) return std::nullopt;
  // Both values are clock ticks. With 100 ticks per second, utime 250 plus stime 50 gives 3.0 s.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::map<pid_t, double> RunSeconds(pid_t pid) {
  std::map<pid_t, double> threads;
  std::error_code error;
  // Each entry under task is one thread. A thread that ends between listing and reading leaves
  // schedstat empty, so the extraction fails and the thread is left out.
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::istringstream schedstat(ReadWhole(task.path().string() + "/schedstat"));
    unsigned long long ns = 0;
    // The first number in schedstat is time spent running, in ns, so 2500000000 becomes 2.5.
    if (schedstat >> ns) threads[std::stoi(task.path().filename().string())] = ns / 1e9;
  }
  return threads;
}

double RunSecondsBetween(const std::map<pid_t, double>& before, const std::map<pid_t, double>& after) {
  double total = 0;
  for (const auto& [tid, seconds] : after) {
    const auto it = before.find(tid);
    // A thread absent from before counts from zero. A thread absent from after adds nothing.
    total += seconds - (it == before.end() ? 0 : it->second);
  }
  return total;
}

std::optional<long> PeakResidentKiB(pid_t pid) {
  std::istringstream status(ReadWhole("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line)) {
    // The line reads like "VmHWM:   12345 kB". stol skips the blanks and stops at the unit, giving
    // 12345. A file with no such line, or an empty one, gives nothing.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return std::nullopt;
}

}  // namespace bench
