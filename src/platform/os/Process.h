#pragma once
// Starting and ending other programs: the game's own executable as a match
// host, the lobby server's match processes, the desktop's file opener.
//
// Programs start from an argument vector through posix_spawn, never through
// a shell, so no argument can change what runs. Children are remembered so
// their exit codes can be read after they were reaped by is_alive.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace qel {

struct SpawnOptions {
    // Standard output of the child: a file (created 0644, appended) or a
    // descriptor of ours (a pipe's write end). Standard error follows it when
    // stderr_too is set. Neither given: the child shares ours.
    std::string stdout_path;
    int stdout_fd = -1;
    bool stderr_too = true;
    // Start in this folder instead of ours.
    std::string working_dir;
    // Added to (or replacing in) our environment for the child.
    std::vector<std::pair<std::string, std::string>> env;
    // Nobody will ask after the child: it is reaped by later process calls
    // instead of lingering as a zombie.
    bool detached = false;
};

class Process {
public:
    // Starts `executable` (a path, or a bare name looked up in PATH) with
    // argv[0] = executable followed by `args`. Standard input is /dev/null.
    // Returns the process id, or -1 with a log line.
    static int spawn(const std::string& executable, const std::vector<std::string>& args,
                     const SpawnOptions& options = {});
    // The same with our own executable.
    static int spawn_self(const std::vector<std::string>& args, const SpawnOptions& options = {});

    // Whether the process still runs. Reaps a finished child of ours (keeping
    // its exit code), so children never linger as zombies.
    static bool is_alive(int pid);

    // Sends SIGTERM. With a grace period, waits that long for the process to
    // end and then sends SIGKILL. Refuses ids that would signal a group or
    // ourselves (0, negative, our own). True when the process was signalled
    // or had already ended as a child of ours.
    static bool kill_process(int pid, std::chrono::milliseconds grace = std::chrono::milliseconds(0));

    // Sends SIGKILL and returns at once (is_alive reaps the child later), for
    // a caller that cannot wait. The same refusals as kill_process.
    static bool kill_now(int pid);

    // The exit code of a finished child of ours: its status, or 128 + the
    // signal that ended it. -1 while it runs or when it is not known.
    static int exit_code(int pid);
    // The most memory a finished child of ours held, in KiB; 0 while it runs
    // or when it is not known.
    static long peak_memory_kib(int pid);

    // Waits for a child of ours to end and returns exit_code. A negative
    // timeout waits for ever; when the time runs out the result is -1.
    static int wait_exit(int pid, std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));

    // The running executable's absolute path (/proc/self/exe); empty on failure.
    static std::string own_executable_path();
    // The arguments we were started with, argv[0] first, for a restart.
    static std::vector<std::string> own_command_line();
};

}  // namespace qel
