#include "platform/io/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/log/Log.h"

namespace qel {

namespace {

// Two threads saving the same file would share its temporary name; one lock
// for all writes is cheap, since files that matter are written rarely.
std::mutex& write_mutex() {
    static std::mutex m;
    return m;
}

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems refuse fsync on a
// folder; the file's own contents are already safe by then, so this is
// best effort.
void sync_folder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path AtomicFile::temp_path(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

bool AtomicFile::write(const std::filesystem::path& path, std::span<const uint8_t> bytes, int mode) {
    return write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
}

bool AtomicFile::write(const std::filesystem::path& path, std::string_view bytes, int mode) {
    std::lock_guard<std::mutex> lock(write_mutex());
    const std::filesystem::path tmp = temp_path(path);
    const mode_t create_mode = mode == DEFAULT_MODE ? 0666 : static_cast<mode_t>(mode);

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, create_mode);
    if (fd < 0) {
        Log::error("FILE ", "cannot create ", tmp.string(), ": ", std::strerror(errno));
        return false;
    }
    const char* step = nullptr;
    if (mode != DEFAULT_MODE && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) step = "set the mode of";
    else if (!write_all(fd, bytes.data(), bytes.size())) step = "write";
    else if (::fsync(fd) != 0) step = "flush";
    int err = step ? errno : 0;
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (!step && ::rename(tmp.c_str(), path.c_str()) != 0) {
        step = "replace";
        err = errno;
    }
    if (step) {
        ::unlink(tmp.c_str());
        Log::error("FILE ", "cannot ", step, " ", path.string(), ": ", std::strerror(err));
        return false;
    }
    sync_folder(path.parent_path());
    return true;
}

}  // namespace qel
