// Child processes and bounded waits. Every wait has a limit, and every process is started in
// a group of its own and stopped by its id, never by its name.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using Millis = std::chrono::milliseconds;

// Polls `condition` every few milliseconds until it holds or `timeout` has passed; tells
// whether it held. The condition is always tried at least once, and once more at the end.
bool WaitUntil(const std::function<bool()>& condition, Millis timeout);

// Runs a command to its end, in a process group of its own, with `env` added to this
// process's environment; kills the group if it has not ended within `timeout`. Gives the exit
// code, or nothing if it had to be killed or could not start.
std::optional<int> RunCommand(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env, Millis timeout);

// Starts a child in a process group of its own. It dies with this process (so a crashed or
// killed test leaves no server behind), its standard output and error go to `logPath` (or
// nowhere), and it inherits no other descriptor but `passFd`, which it gets as descriptor 3
// (the X connection is never passed). Throws std::runtime_error if it cannot fork.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& envChanges,
            const std::string& logPath, int passFd = -1);

// Waits for `pid` to end, up to `timeout`; gives its wait status.
std::optional<int> WaitPid(pid_t pid, Millis timeout);

// A wait status as an exit code: 128 + the signal if a signal ended the process.
int ExitCode(int status);

}  // namespace e2e
