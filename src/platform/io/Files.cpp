/*
 * Wraps POSIX reads and std::filesystem calls so that faults end in a return value instead of an
 * exception. Both readers go through open_regular, which hands over a descriptor they must close
 * on every path. The folder calls use the error_code overloads, and the listings share one
 * ordering, with the timed listing built on top of the plain one.
 */
#include "platform/io/Files.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/log/Log.h"

namespace qel {

namespace {

// Changes ASCII letters only and ignores the locale, so bytes of UTF-8 sequences pass through
// unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A descriptor of a regular file, or -1 (logged). Opened without blocking: a
// named pipe or device planted on the path must be refused, not wait for a
// writer that never comes.
int open_regular(const std::filesystem::path& path, struct stat& st) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Log::warn("FILE ", "cannot open ", path.string(), ": ", std::strerror(errno));
        return -1;
    }
    // The check is made on the open descriptor, not the path, so the file examined is the one that
    // will be read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Log::warn("FILE ", "not a regular file: ", path.string());
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

std::optional<std::string> Files::read(const std::filesystem::path& path, size_t max_bytes) {
    struct stat st {};
    const int fd = open_regular(path, st);
    if (fd < 0) return std::nullopt;
    // Refuses by the reported size before any buffer is allocated; the loop below covers files
    // whose size changes or is reported as 0.
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
        ::close(fd);
        Log::warn("FILE ", "refused ", path.string(), ": ", st.st_size, " bytes, limit ", max_bytes);
        return std::nullopt;
    }
    std::string out;
    out.resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    // The file may grow while it is read: read up to the limit and one more
    // byte to notice.
    for (;;) {
        // Growing before the read matters for an empty buffer, where a zero-length read would look
        // like the end of the file. With max_bytes 100 and a 60-byte file, the full buffer grows
        // to min(101, 4096) = 101; if the file has meanwhile reached 200 bytes, 41 more are read,
        // `have` becomes 101 and the file is refused.
        if (have == out.size()) {
            if (out.size() > max_bytes) break;
            out.resize(std::min(max_bytes + 1, std::max<size_t>(out.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first because close can change errno.
            int err = errno;
            ::close(fd);
            Log::warn("FILE ", "cannot read ", path.string(), ": ", std::strerror(err));
            return std::nullopt;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    if (have > max_bytes) {
        Log::warn("FILE ", "refused ", path.string(), ": more than ", max_bytes, " bytes");
        return std::nullopt;
    }
    out.resize(have);
    return out;
}

std::optional<std::string> Files::read_head(const std::filesystem::path& path, size_t max_bytes) {
    struct stat st {};
    const int fd = open_regular(path, st);
    if (fd < 0) return std::nullopt;
    // The full max_bytes is allocated at once whatever the file's size, so callers should ask for
    // small heads. The loop collects short reads, and the final resize drops the unused tail.
    std::string out(max_bytes, '\0');
    size_t have = 0;
    while (have < out.size()) {
        ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Log::warn("FILE ", "cannot read ", path.string(), ": ", std::strerror(err));
            return std::nullopt;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(have);
    return out;
}

bool Files::exists(const std::filesystem::path& path) {
    std::error_code ec;
    // An error while checking also gives false, so false can mean "could not tell" as well as "not
    // there".
    return std::filesystem::exists(path, ec);
}

bool Files::is_folder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool Files::make_folders(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Decided by looking at the result, because create_directories also returns false when the
    // folder was already there.
    if (std::filesystem::is_directory(path, ec)) return true;
    Log::error("FILE ", "cannot create folder ", path.string(), ": ", ec.message());
    return false;
}

bool Files::remove(const std::filesystem::path& path) {
    std::error_code ec;
    // The return value is not used: it is false without an error when nothing was there. An empty
    // folder is removed too.
    std::filesystem::remove(path, ec);
    if (!ec) return true;
    Log::warn("FILE ", "cannot remove ", path.string(), ": ", ec.message());
    return false;
}

std::vector<std::string> Files::list(const std::filesystem::path& folder, Kind kind) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        Log::warn("FILE ", "cannot list ", folder.string(), ": ", ec.message());
        return names;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Kept apart from `ec` so that one entry whose type cannot be read does not end the
        // listing. Such an entry counts as neither file nor folder and appears only under
        // Kind::ANY. Links are judged by their target.
        std::error_code type_ec;
        bool dir = it->is_directory(type_ec);
        if (kind == Kind::FILES && (dir || !it->is_regular_file(type_ec))) continue;
        if (kind == Kind::FOLDERS && !dir) continue;
        names.push_back(it->path().filename().string());
    }
    // A listing that breaks off midway still returns the names gathered so far, sorted.
    if (ec) {
        Log::warn("FILE ", "listing of ", folder.string(), " stopped: ", ec.message());
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return less_ignoring_case(a, b); });
    return names;
}

std::vector<Files::TimedEntry> Files::list_with_times(const std::filesystem::path& folder, Kind kind) {
    std::vector<TimedEntry> out;
    for (std::string& name : list(folder, kind)) {
        TimedEntry e;
        const std::filesystem::path path = folder / name;
        std::error_code ec;
        e.folder = std::filesystem::is_directory(path, ec);
        const auto when = std::filesystem::last_write_time(path, ec);
        // An entry may vanish between the listing and this lookup; it then stays in the result
        // with time 0.
        if (!ec) {
            e.modified_ns = static_cast<int64_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count());
        }
        e.name = std::move(name);
        out.push_back(std::move(e));
    }
    return out;
}

// Folds case first, then puts the shorter name first, then compares exact bytes: "ab" comes before
// "ABC", and "File" before "file". Only identical names tie, which gives std::sort a complete
// order. The unsigned comparison places bytes above 127 after ASCII whether or not char is signed.
bool Files::less_ignoring_case(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char ca = lower(a[i]), cb = lower(b[i]);
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

}  // namespace qel
