#include "platform/os/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "platform/log/Log.h"

extern char** environ;

namespace qel {

namespace {

constexpr const char* TAG = "PROCESS ";
// Finished children whose exit code nobody read yet; the oldest are forgotten
// past this many, so a long-running server does not grow without bound.
constexpr size_t FINISHED_KEPT = 1024;

struct Child {
    bool finished = false;
    int code = -1;
    long peak_kib = 0;  // the most memory it held, read when it was reaped
    bool detached = false;
};

struct Registry {
    std::mutex mutex;
    std::map<int, Child> children;
    std::deque<int> finished_order;
};

Registry& registry() {
    static Registry r;
    return r;
}

int code_from_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Caller holds the mutex.
void mark_finished(Registry& r, int pid, int code, long peak_kib = 0) {
    auto it = r.children.find(pid);
    if (it == r.children.end()) return;
    if (it->second.finished) {
        // A blocking wait may learn the code after a poll found the child gone.
        if (it->second.code < 0) it->second.code = code;
        if (it->second.peak_kib == 0) it->second.peak_kib = peak_kib;
        return;
    }
    if (it->second.detached) {
        r.children.erase(it);
        return;
    }
    it->second.finished = true;
    it->second.code = code;
    it->second.peak_kib = peak_kib;
    r.finished_order.push_back(pid);
    while (r.finished_order.size() > FINISHED_KEPT) {
        r.children.erase(r.finished_order.front());
        r.finished_order.pop_front();
    }
}

// Non-blocking reap of one child. Caller holds the mutex. Returns true when
// the child is (now known to be) finished.
bool poll_child(Registry& r, int pid) {
    int status = 0;
    struct rusage usage {};
    pid_t got = ::wait4(pid, &status, WNOHANG, &usage);
    if (got == pid) {
        mark_finished(r, pid, code_from_status(status), usage.ru_maxrss);
        return true;
    }
    if (got < 0 && errno == ECHILD) {
        // Reaped elsewhere (or SIGCHLD ignored): gone, its code unknown.
        mark_finished(r, pid, -1);
        return true;
    }
    return false;
}

// Blocks until the child ends, without holding the registry lock so other
// threads keep polling their own children meanwhile.
void blocking_reap(Registry& r, int pid) {
    int status = 0;
    struct rusage usage {};
    pid_t got;
    do {
        got = ::wait4(pid, &status, 0, &usage);
    } while (got < 0 && errno == EINTR);
    std::lock_guard<std::mutex> lock(r.mutex);
    mark_finished(r, pid, got == pid ? code_from_status(status) : -1, got == pid ? usage.ru_maxrss : 0);
}

void reap_detached(Registry& r) {
    std::vector<int> pids;
    for (const auto& [pid, child] : r.children) {
        if (child.detached) pids.push_back(pid);
    }
    for (int pid : pids) poll_child(r, pid);
}

bool valid_env_name(const std::string& name) {
    return !name.empty() && name.find('=') == std::string::npos && name.find('\0') == std::string::npos;
}

std::vector<std::string> child_environment(const SpawnOptions& options) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [key, value] : options.env) {
            if (key == name) replaced = true;
        }
        if (!replaced) env.push_back(std::move(entry));
    }
    for (const auto& [key, value] : options.env) env.push_back(key + "=" + value);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

class SpawnSetup {
public:
    SpawnSetup() {
        _ok = posix_spawn_file_actions_init(&_actions) == 0;
        _ok = posix_spawnattr_init(&_attr) == 0 && _ok;
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&_actions);
        posix_spawnattr_destroy(&_attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Returns 0 or an errno value.
    int prepare(const SpawnOptions& options) {
        if (!_ok) return ENOMEM;
        int err = posix_spawn_file_actions_addopen(&_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (!err && !options.stdout_path.empty()) {
            err = posix_spawn_file_actions_addopen(&_actions, STDOUT_FILENO, options.stdout_path.c_str(),
                                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
        } else if (!err && options.stdout_fd >= 0) {
            err = posix_spawn_file_actions_adddup2(&_actions, options.stdout_fd, STDOUT_FILENO);
        }
        bool redirected = !options.stdout_path.empty() || options.stdout_fd >= 0;
        if (!err && redirected && options.stderr_too) {
            err = posix_spawn_file_actions_adddup2(&_actions, STDOUT_FILENO, STDERR_FILENO);
        }
        // Nothing else of ours leaks into the child: a server's listening
        // socket held by its match processes would keep the port taken (and
        // answering) after the server went.
        if (!err) err = posix_spawn_file_actions_addclosefrom_np(&_actions, STDERR_FILENO + 1);
        if (!err && !options.working_dir.empty()) {
            err = posix_spawn_file_actions_addchdir_np(&_actions, options.working_dir.c_str());
        }
        // Signals we block or ignore (a server ignores SIGPIPE) would be
        // inherited across exec; the child starts with the defaults.
        sigset_t mask;
        sigemptyset(&mask);
        if (!err) err = posix_spawnattr_setsigmask(&_attr, &mask);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2}) {
            sigaddset(&defaults, sig);
        }
        if (!err) err = posix_spawnattr_setsigdefault(&_attr, &defaults);
        if (!err) err = posix_spawnattr_setflags(&_attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        return err;
    }

    const posix_spawn_file_actions_t* actions() const { return &_actions; }
    const posix_spawnattr_t* attr() const { return &_attr; }

private:
    posix_spawn_file_actions_t _actions;
    posix_spawnattr_t _attr;
    bool _ok = false;
};

}  // namespace

int Process::spawn(const std::string& executable, const std::vector<std::string>& args,
                   const SpawnOptions& options) {
    if (executable.empty() || executable.find('\0') != std::string::npos) {
        Log::error(TAG, "cannot start a program without a valid name");
        return -1;
    }
    // A zero byte would silently cut an argument short.
    for (const std::string& arg : args) {
        if (arg.find('\0') != std::string::npos) {
            Log::error(TAG, "cannot start ", executable, ": an argument holds a zero byte");
            return -1;
        }
    }
    for (const auto& entry : options.env) {
        if (!valid_env_name(entry.first) || entry.second.find('\0') != std::string::npos) {
            Log::error(TAG, "cannot start ", executable, ": bad environment entry '", entry.first, "'");
            return -1;
        }
    }

    std::vector<std::string> argv_strings;
    argv_strings.reserve(args.size() + 1);
    argv_strings.push_back(executable);
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv = pointers(argv_strings);
    std::vector<std::string> env_strings = child_environment(options);
    std::vector<char*> envp = pointers(env_strings);

    SpawnSetup setup;
    int err = setup.prepare(options);
    if (err) {
        Log::error(TAG, "cannot start ", executable, ": ", std::strerror(err));
        return -1;
    }

    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    reap_detached(r);
    pid_t pid = -1;
    // A bare name is looked up in PATH (as a shell would, without the shell).
    bool has_path = executable.find('/') != std::string::npos;
    err = has_path ? posix_spawn(&pid, executable.c_str(), setup.actions(), setup.attr(), argv.data(), envp.data())
                   : posix_spawnp(&pid, executable.c_str(), setup.actions(), setup.attr(), argv.data(), envp.data());
    if (err != 0 || pid <= 0) {
        Log::error(TAG, "cannot start ", executable, ": ", std::strerror(err ? err : EINVAL));
        return -1;
    }
    // A pid reused after an older child was forgotten starts a fresh record.
    Child child;
    child.detached = options.detached;
    r.children[pid] = child;
    return pid;
}

int Process::spawn_self(const std::vector<std::string>& args, const SpawnOptions& options) {
    std::string self = own_executable_path();
    if (self.empty()) return -1;
    return spawn(self, args, options);
}

bool Process::is_alive(int pid) {
    if (pid <= 0) return false;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.children.find(pid);
    if (it != r.children.end()) {
        if (it->second.finished) return false;
        return !poll_child(r, pid);
    }
    // Not ours: it lives if it can be signalled (EPERM: it exists, not ours).
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

namespace {

// Whether a signal may go to pid: never to a group or ourselves (kill(0)
// signals our whole group, kill(-1) every process we may signal), and never
// to a reaped child of ours, whose id may belong to a stranger by now.
enum class Target { SIGNAL, ENDED, REFUSED };
Target target_of(int pid) {
    if (pid <= 0 || pid == ::getpid()) {
        Log::error(TAG, "refusing to signal process id ", pid);
        return Target::REFUSED;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.children.find(pid);
    if (it != r.children.end() && (it->second.finished || poll_child(r, pid))) return Target::ENDED;
    return Target::SIGNAL;
}

}  // namespace

bool Process::kill_now(int pid) {
    const Target target = target_of(pid);
    if (target != Target::SIGNAL) return target == Target::ENDED;
    if (::kill(pid, SIGKILL) != 0 && errno != ESRCH) {
        Log::warn(TAG, "cannot kill process ", pid, ": ", std::strerror(errno));
        return false;
    }
    return true;
}

bool Process::kill_process(int pid, std::chrono::milliseconds grace) {
    const Target target = target_of(pid);
    if (target != Target::SIGNAL) return target == Target::ENDED;
    if (::kill(pid, SIGTERM) != 0) {
        Log::warn(TAG, "cannot end process ", pid, ": ", std::strerror(errno));
        return false;
    }
    if (grace.count() <= 0) return true;
    // is_alive also reaps a child of ours, keeping its exit code.
    auto deadline = std::chrono::steady_clock::now() + grace;
    while (is_alive(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!is_alive(pid)) return true;
    if (::kill(pid, SIGKILL) != 0 && errno != ESRCH) {
        Log::warn(TAG, "cannot kill process ", pid, ": ", std::strerror(errno));
        return false;
    }
    Log::info(TAG, "process ", pid, " ignored SIGTERM for ", grace.count(), " ms; killed");
    Registry& r = registry();
    bool ours = false;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        ours = r.children.count(pid) > 0;
    }
    if (ours) blocking_reap(r, pid);
    return true;
}

int Process::exit_code(int pid) {
    if (pid <= 0) return -1;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.children.find(pid);
    if (it == r.children.end()) return -1;
    if (!it->second.finished && !poll_child(r, pid)) return -1;
    it = r.children.find(pid);
    return it == r.children.end() ? -1 : it->second.code;
}

long Process::peak_memory_kib(int pid) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.children.find(pid);
    return it == r.children.end() || !it->second.finished ? 0 : it->second.peak_kib;
}

int Process::wait_exit(int pid, std::chrono::milliseconds timeout) {
    if (pid <= 0) return -1;
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.children.find(pid);
        if (it == r.children.end()) {
            Log::warn(TAG, "process ", pid, " is not a child of ours");
            return -1;
        }
        if (it->second.finished) return it->second.code;
    }
    if (timeout.count() < 0) {
        blocking_reap(r, pid);
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.children.find(pid);
        return it == r.children.end() ? -1 : it->second.code;
    }
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        {
            std::lock_guard<std::mutex> lock(r.mutex);
            auto it = r.children.find(pid);
            if (it == r.children.end()) return -1;
            if (it->second.finished || poll_child(r, pid)) {
                it = r.children.find(pid);
                return it == r.children.end() ? -1 : it->second.code;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string Process::own_executable_path() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        Log::error(TAG, "cannot find our own executable: ", ec.message());
        return {};
    }
    // After an update replaced the file the link reads "<path> (deleted)";
    // the path itself then holds the new build, which is what a restart wants.
    std::string text = exe.string();
    const std::string deleted = " (deleted)";
    if (text.size() > deleted.size() && text.compare(text.size() - deleted.size(), deleted.size(), deleted) == 0) {
        std::string stripped = text.substr(0, text.size() - deleted.size());
        if (std::filesystem::exists(stripped, ec)) text = stripped;
    }
    return text;
}

std::vector<std::string> Process::own_command_line() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        out.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    if (out.empty()) Log::error(TAG, "cannot read our own command line");
    return out;
}

}  // namespace qel
