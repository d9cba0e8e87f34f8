/*
 * Starts child processes with an edited environment and redirected output, and waits on them by
 * polling against deadlines. Spawn forks a child that joins its own process group, dies with this
 * process and runs the command. WaitPid polls without blocking until the child ends or time runs
 * out. RunCommand joins the two, and on a timeout it kills the whole group.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

void SleepMs(int ms) { std::this_thread::sleep_for(Millis(ms)); }

// Builds the environment for a child: this process's, with each "NAME=value" of `changes` set
// and each bare "NAME" removed.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    // With no '=' in the change, find gives npos and substr keeps the whole string, so "FOO" and
    // "FOO=1" both name FOO.
    const std::string name = change.substr(0, change.find('='));
    env.erase(std::remove_if(env.begin(), env.end(),
                             [&](const std::string& e) {
                               // Matching the name with its '=' keeps a change to FOO from
                               // removing FOOBAR=1.
                               return e.compare(0, name.size() + 1, name + "=") == 0;
                             }),
              env.end());
    // A bare name only removes, and a NAME=value replaces any earlier entry.
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

}  // namespace

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& envChanges,
            const std::string& logPath, int passFd) {
  std::vector<std::string> env = ChildEnvironment(envChanges);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string log = logPath.empty() ? "/dev/null" : logPath;

  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) Fail(std::string("fork failed: ") + std::strerror(errno));
  if (pid == 0) {
    // Both child and parent set the group, so it exists whichever of them runs first.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, the death signal will never come, so the child
    // ends instead.
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    if (passFd >= 0 && dup2(passFd, 3) < 0) _exit(127);
    // The loop starts past 3 when a descriptor was passed, so the copy made above survives.
    for (int fd = passFd >= 0 ? 4 : 3; fd < 1024; ++fd) close(fd);
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so that the group exists before anyone signals it
  return pid;
}

std::optional<int> WaitPid(pid_t pid, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    // waitpid fails, for instance when pid is not a child of this process or was already reaped.
    if (r < 0) return std::nullopt;
    if (Clock::now() >= deadline) return std::nullopt;
    SleepMs(2);
  }
}

int ExitCode(int status) {
  // A process ended by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool WaitUntil(const std::function<bool()>& condition, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (condition()) return true;
    SleepMs(3);
  }
  // One last try after the deadline, so a condition that became true during the final sleep still
  // counts.
  return condition();
}

std::optional<int> RunCommand(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env, Millis timeout) {
  pid_t pid = -1;
  try {
    pid = Spawn(argv, env, "");
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (const std::optional<int> status = WaitPid(pid, timeout)) {
    const int code = ExitCode(*status);
    // The child exits with 127 when its setup or exec fails, so that code counts as could not
    // start.
    return code == 127 ? std::nullopt : std::optional<int>(code);
  }
  // A negative pid signals the whole group, including anything the command started.
  kill(-pid, SIGKILL);
  WaitPid(pid, Millis(5000));
  return std::nullopt;
}

}  // namespace e2e
