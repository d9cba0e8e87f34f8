// Wine for each test: a prefix of its own, a program run in it on a virtual display, and the
// two together with the display as one session.
#pragma once

#include <optional>
#include <string>

#include "process.h"
#include "virtual_display.h"

namespace e2e {

// A Wine prefix of its own in a new temporary directory, copied from a template that
// make_prefix.sh made. The system DLLs are hard links (Wine only reads them); everything that
// Wine writes to is a real copy, so the template never changes.
class WinePrefix {
 public:
  explicit WinePrefix(const std::string& templateDir);
  ~WinePrefix();  // ends this prefix's wineserver, then removes the directory
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& WorkDir() const { return workDir_; }  // holds the prefix and the logs

  // Ends every process of this prefix (`wineserver -k`), bounded.
  void KillServer() const;

 private:
  std::string workDir_, path_;
};

// Makes the template prefix if it is not there yet; bounded, safe to call from several
// processes at once (the script takes a lock).
void EnsureTemplatePrefix(const std::string& script, const std::string& templateDir);

// `wine <exe>` on a display and in a prefix, in a process group of its own. Its output goes
// to <prefix work dir>/wine.log.
class Program {
 public:
  Program(const std::string& exe, const VirtualDisplay& display, const WinePrefix& prefix);
  ~Program();  // Stop()
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Running();
  // The exit code once the process has ended (128 + the signal if a signal ended it), or
  // nothing if it is still running after `timeout`.
  std::optional<int> WaitForExit(Millis timeout);
  // Kills its process group and its prefix's Wine processes; waits for its end, bounded.
  void Stop();
  std::string Log() const;  // what Wine printed so far

 private:
  void Reap();  // takes the exit code if the process has ended

  const WinePrefix& prefix_;
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  bool stopped_ = false;
  std::string logPath_;
};

// Everything one run of the program needs: its screen, its prefix and the program on them.
// Members end in reverse order: the program, then the prefix's server, then the screen.
struct Session {
  Session(const std::string& exe, const std::string& templateDir, int width, int height)
      : display(width, height), prefix(templateDir), program(exe, display, prefix) {}

  VirtualDisplay display;
  WinePrefix prefix;
  Program program;
};

}  // namespace e2e
