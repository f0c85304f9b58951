/*
 * Opens the output folder part by part and keeps its descriptor, then writes files relative to
 * that descriptor. open() is the way to get an object, and the object owns the descriptor until it
 * is destroyed. Both write overloads end in the text one, which checks the name before it touches
 * the disk.
 */
#include "OutputFolder.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel {

namespace {

// The longest file name the gallery makes is far below this.
constexpr size_t MAX_NAME = 128;

// Reads errno as it stands at the call, so call it before anything else that may set errno.
std::string why(const std::filesystem::path& p, const char* what) {
    return p.string().substr(0, 256) + ": " + what + " (" + std::strerror(errno) + ")";
}

}  // namespace

OutputFolder::~OutputFolder() {
    if (_fd >= 0) ::close(_fd);
}

// The leading dot rules out "." and ".." as well as hidden names. The cast to unsigned keeps UTF-8
// bytes, negative where char is signed, from passing for control characters.
bool OutputFolder::plain_name(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME || name.front() == '.') return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

std::unique_ptr<OutputFolder> OutputFolder::open(const std::filesystem::path& path, std::string& error) {
    if (path.empty()) {
        error = "the output folder is not named";
        return nullptr;
    }
    std::error_code ec;
    // Normalizing resolves dot steps in the text alone, so "/a/../b" is walked as "/b" and "a" is
    // neither opened nor made.
    const std::filesystem::path full = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec) {
        error = path.string().substr(0, 256) + ": not a usable path";
        return nullptr;
    }
    // Walk from the root: each part is opened without following a link and
    // made when missing, so a link anywhere on the way is refused.
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = why("/", "cannot open");
        return nullptr;
    }
    std::filesystem::path walked = "/";
    for (const std::filesystem::path& part : full.relative_path()) {
        const std::string name = part.string();
        // A trailing slash in the path gives an empty last part.
        if (name.empty()) continue;
        walked /= part;
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || ::mkdirat(fd, name.c_str(), 0755) != 0) {
                error = why(walked, "cannot make the folder");
                ::close(fd);
                return nullptr;
            }
        } else if (S_ISLNK(st.st_mode)) {
            error = walked.string().substr(0, 256) + ": a symbolic link; the gallery writes only into a real folder";
            ::close(fd);
            return nullptr;
        }
        // O_NOFOLLOW makes this fail if the part has become a link since the check above. The
        // parent's descriptor is no longer needed once the child is opened, so one at most is
        // carried to the next part.
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        if (next < 0) {
            error = why(walked, "not a folder");
            return nullptr;
        }
        fd = next;
    }
    // The constructor is private, so make_unique cannot call it. The object now closes fd.
    return std::unique_ptr<OutputFolder>(new OutputFolder(full, fd));
}

bool OutputFolder::write(std::string_view name, const std::vector<uint8_t>& bytes, std::string& error) const {
    return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

bool OutputFolder::write(std::string_view name, std::string_view text, std::string& error) const {
    if (!plain_name(name)) {
        error = std::string(name.substr(0, MAX_NAME)) + ": not a plain file name";
        return false;
    }
    const std::string n(name);
    const int fd = ::openat(_fd, n.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = why(_path / n, "cannot write");
        return false;
    }
    size_t done = 0;
    // One call may take only part of the text: if 4 of 10 bytes go out, the next call starts at
    // byte 4 with 6 left. An empty text skips the loop and leaves an empty file.
    while (done < text.size()) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // The message is built before close, which may change errno.
            error = why(_path / n, "write failed");
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(w);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) {
        error = why(_path / n, "write failed");
        return false;
    }
    return true;
}

}  // namespace qel
