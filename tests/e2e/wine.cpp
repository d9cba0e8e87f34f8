/*
 * Gives each test its own Wine prefix, made in a fresh temporary directory from a template:
 * program files are hard-linked and everything else is copied. Destroying the prefix ends its
 * wineserver, removes the lock directory the server leaves in the temp dir, and then deletes the
 * work directory. Program runs wine on a VirtualDisplay in that prefix, logs to the work
 * directory, and collects its exit code with non-blocking waitpid. Program keeps a reference to
 * its prefix, so the prefix must outlive it, as Session's member order arranges.
 */
#include "wine.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

std::string TempDir() {
  const char* tmp = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp.
  return tmp && *tmp ? tmp : "/tmp";
}

// Each wineserver keeps a lock in <temp>/<name kept in the prefix's "wineserver" file>/
// server-<device>-<inode of the prefix>, which outlives the server: one per test otherwise.
void RemoveServerDir(const std::string& prefix) {
  std::ifstream file(prefix + "/wineserver");
  std::string name;
  struct stat st {};
  // The name must start with "wine-" and hold no '/', so the removal below stays inside one
  // directory directly under the temp dir.
  if (!(file >> name) || name.find('/') != std::string::npos || name.rfind("wine-", 0) != 0 ||
      stat(prefix.c_str(), &st) != 0) {
    return;
  }
  char server[64];
  // For example, device 0x803 and inode 0x1a2b give "server-803-1a2b"; two 16-digit hex numbers
  // still fit in 64 bytes.
  std::snprintf(server, sizeof server, "server-%llx-%llx",
                static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::error_code ignored;
  fs::remove_all(fs::path(TempDir()) / name / server, ignored);
}

bool IsProgramFile(const fs::path& path) {
  static const std::set<std::string> kinds = {".dll", ".exe", ".drv", ".sys", ".ocx",
                                              ".cpl", ".acm", ".ax",  ".tlb", ".ds"};
  std::string ext = path.extension().string();
  // The extension is lowercased so that ".DLL" matches, and a file without an extension matches
  // nothing.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return kinds.count(ext) > 0;
}

}  // namespace

WinePrefix::WinePrefix(const std::string& templateDir) {
  if (!fs::exists(fs::path(templateDir) / "system.reg")) {
    Fail("no template Wine prefix in " + templateDir +
         " (make it with tools/make_prefix.sh <dir>)");
  }
  std::string pattern = TempDir() + "/zeph-e2e-XXXXXX";
  // mkdtemp fills in the X's in place, which the writable data() allows.
  if (!mkdtemp(pattern.data())) Fail("mkdtemp failed: " + std::string(std::strerror(errno)));
  workDir_ = pattern;
  path_ = workDir_ + "/prefix";

  // Wine only reads its system DLLs and programs, so those are linked, not copied: half a
  // gigabyte per test otherwise. Registry and settings files are written to, so they are
  // copied; Wine replaces the registry files by renaming new ones over them anyway.
  try {
    const fs::path from(templateDir), to(path_);
    fs::create_directory(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator();
         ++it) {
      const fs::path target = to / it->path().lexically_relative(from);
      // Symlinks are tested first because is_directory follows them, and a link to a directory
      // would otherwise become a real directory.
      if (it->is_symlink()) {
        fs::copy_symlink(it->path(), target);
      } else if (it->is_directory()) {
        fs::create_directory(target);
      } else if (it->is_regular_file()) {
        std::error_code linked;
        // A failed hard link, such as one across filesystems, is reported in `linked` and falls
        // back to a copy.
        if (IsProgramFile(it->path())) fs::create_hard_link(it->path(), target, linked);
        if (!IsProgramFile(it->path()) || linked) fs::copy_file(it->path(), target);
      }
    }
  } catch (const fs::filesystem_error& e) {
    std::error_code ignored;
    // The partial work directory is removed before the error is rethrown as runtime_error.
    fs::remove_all(workDir_, ignored);
    Fail(std::string("cannot copy the template Wine prefix: ") + e.what());
  }
}

WinePrefix::~WinePrefix() {
  // The server is ended first so nothing writes into the prefix during removal. RemoveServerDir
  // reads the prefix's files, so it runs before remove_all.
  KillServer();
  RemoveServerDir(path_);
  std::error_code ignored;
  fs::remove_all(workDir_, ignored);
}

void WinePrefix::KillServer() const {
  const std::vector<std::string> env = {"WINEPREFIX=" + path_};
  RunCommand({"wineserver", "-k"}, env, Millis(10000));
  // `-k` kills; `-w` waits for the server to exit. Each is bounded by 10 s and its result ignored.
  RunCommand({"wineserver", "-w"}, env, Millis(10000));
}

void EnsureTemplatePrefix(const std::string& script, const std::string& templateDir) {
  const std::optional<int> code = RunCommand({"bash", script, templateDir}, {}, Millis(600000));
  // An empty optional, meaning a timeout after 10 minutes, compares unequal to 0 and fails too.
  if (code != 0) Fail("could not make the template Wine prefix " + templateDir + " with " + script);
}

Program::Program(const std::string& exe, const VirtualDisplay& display, const WinePrefix& prefix)
    : prefix_(prefix), logPath_(prefix.WorkDir() + "/wine.log") {
  if (!fs::exists(exe)) Fail("no program at " + exe + " (build the win32 configuration first)");
  pid_ = Spawn({"wine", exe},
               {"DISPLAY=" + display.Name(), "WINEPREFIX=" + prefix.Path(), "WINEDEBUG=-all",
                "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d", "WAYLAND_DISPLAY"},
               logPath_);
}

Program::~Program() { Stop(); }

void Program::Reap() {
  // Nothing is reaped if the process never started or its code is already taken, so the pid is
  // never waited for twice.
  if (pid_ <= 0 || exitCode_) return;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) exitCode_ = ExitCode(status);
}

bool Program::Running() {
  Reap();
  return !exitCode_;
}

std::optional<int> Program::WaitForExit(Millis timeout) {
  // WaitUntil polls Running, and exitCode_ stays empty if the timeout passes first.
  WaitUntil([this] { return !Running(); }, timeout);
  return exitCode_;
}

void Program::Stop() {
  // stopped_ makes a later call, such as the destructor's after an explicit Stop, do nothing.
  if (pid_ <= 0 || stopped_) return;
  stopped_ = true;
  // The negative pid signals the whole process group.
  if (Running()) kill(-pid_, SIGKILL);
  // This also ends the prefix's Wine processes outside that group.
  prefix_.KillServer();
  if (!exitCode_) {
    if (const std::optional<int> status = WaitPid(pid_, Millis(10000))) {
      exitCode_ = ExitCode(*status);
    }
  }
}

std::string Program::Log() const {
  // A log that does not exist yet yields an empty string.
  std::ifstream in(logPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace e2e
