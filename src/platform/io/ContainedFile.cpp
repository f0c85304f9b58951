/*
 * Walks a relative path one folder at a time and replaces the file at its end. The path is split
 * and checked as text first; then each folder is opened relative to the descriptor of the one
 * before, so a part already opened is not looked up by name again. The last descriptor serves the
 * later steps: checking the old entry, creating the temporary file, renaming it and flushing the
 * folder. Faults come back as text in `error`; nothing is logged here.
 */
#include "platform/io/ContainedFile.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qel {

namespace {

// Keeps empty parts so that valid_relative can refuse them: "a//b" gives "a", "", "b"; "/a" gives
// "", "a"; an empty string gives one empty part.
std::vector<std::string> parts_of(std::string_view relative) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= relative.size()) {
        const size_t slash = std::min(relative.find('/', start), relative.size());
        parts.emplace_back(relative.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    void reset(int f) {
        if (fd >= 0) ::close(fd);
        fd = f;
    }
};

bool write_bytes(int fd, std::span<const uint8_t> bytes) {
    const uint8_t* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string why(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

bool ContainedFile::valid_relative(std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return false;
    const std::vector<std::string> parts = parts_of(relative);
    if (parts.size() > MAX_PARTS) return false;
    // A name of 250 bytes passes and one of 251 does not; write() appends ".tmp", so the longest
    // name it creates has 254 bytes.
    for (const std::string& p : parts)
        if (p.empty() || p == "." || p == ".." || p.size() > 250) return false;
    return true;
}

bool ContainedFile::write(const std::filesystem::path& folder, std::string_view relative,
                          std::span<const uint8_t> bytes, std::string& error) {
    if (!valid_relative(relative)) {
        error = "\"" + std::string(relative) + "\" is not a plain path inside the folder";
        return false;
    }
    const std::vector<std::string> parts = parts_of(relative);
    // The folder itself may be reached through a link, as O_NOFOLLOW is absent here; the ban on
    // links covers the parts below it.
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        error = why("cannot open the folder " + folder.string());
        return false;
    }
    std::string walked = folder.string();
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        walked += "/" + parts[i];
        int next = ::openat(dir.fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT) {
            // EEXIST is accepted because another process may have made the folder since the failed
            // open. The second open still refuses a link or a file found under that name.
            if (::mkdirat(dir.fd, parts[i].c_str(), 0777) != 0 && errno != EEXIST) {
                error = why("cannot make the folder " + walked);
                return false;
            }
            next = ::openat(dir.fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            error = errno == ELOOP || errno == ENOTDIR ? walked + " is a symbolic link or not a folder"
                                                       : why("cannot open the folder " + walked);
            return false;
        }
        dir.reset(next);
    }
    const std::string& name = parts.back();
    const std::string target = folder.string() + "/" + std::string(relative);
    struct stat st {};
    // A failed lookup passes, which is the normal case for a new file.
    if (::fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        error = target + (S_ISLNK(st.st_mode) ? " is a symbolic link" : " is not a regular file");
        return false;
    }
    const std::string tmp = name + ".tmp";
    // A leftover of an interrupted write, or a link planted on the name.
    if (::unlinkat(dir.fd, tmp.c_str(), 0) != 0 && errno != ENOENT) {
        error = why("cannot clear " + target + ".tmp");
        return false;
    }
    Fd out(::openat(dir.fd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.fd < 0) {
        error = why("cannot create " + target + ".tmp");
        return false;
    }
    const char* failed = !write_bytes(out.fd, bytes) ? "write" : ::fsync(out.fd) != 0 ? "flush" : nullptr;
    if (!failed) {
        // Ownership is taken from `out` before closing, otherwise its destructor would close the
        // same number again. A failing close counts as a failed write and prevents the rename.
        const int fd = out.fd;
        out.fd = -1;
        if (::close(fd) != 0) failed = "close";
    }
    if (failed || ::renameat(dir.fd, tmp.c_str(), dir.fd, name.c_str()) != 0) {
        // The message is built before the temporary file is removed, since unlinkat can overwrite
        // errno.
        error = why(std::string("cannot ") + (failed ? failed : "replace") + " " + target);
        ::unlinkat(dir.fd, tmp.c_str(), 0);
        return false;
    }
    (void)::fsync(dir.fd);
    // The new content is already in place after the rename, so the outcome of the folder flush
    // does not change the answer.
    return true;
}

}  // namespace qel
