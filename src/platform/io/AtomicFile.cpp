#include "platform/io/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/log/Log.h"

namespace qel {

namespace {

// Two threads saving the same file would share its temporary name; one lock
// for all writes is cheap, since files that matter are written rarely.
std::mutex& write_mutex() {
    static std::mutex m;
    return m;
}

bool write_all_bytes(int fd, const char* data, size_t size) {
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

// Writes the temporary of one entry, complete and flushed. Logs and removes
// it on failure.
bool stage(const AtomicFile::Entry& file, const std::filesystem::path& tmp) {
    const mode_t create_mode = file.mode == AtomicFile::DEFAULT_MODE ? 0666 : static_cast<mode_t>(file.mode);
    // A leftover of an interrupted write, or a link planted on the name.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM) {
        Log::error("FILE ", "cannot clear ", tmp.string(), ": ", std::strerror(errno));
        return false;
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, create_mode);
    if (fd < 0) {
        Log::error("FILE ", "cannot create ", tmp.string(), ": ", std::strerror(errno));
        return false;
    }
    const char* step = nullptr;
    if (file.mode != AtomicFile::DEFAULT_MODE && ::fchmod(fd, create_mode) != 0) step = "set the mode of";
    else if (!write_all_bytes(fd, file.bytes.data(), file.bytes.size())) step = "write";
    else if (::fsync(fd) != 0) step = "flush";
    int err = step ? errno : 0;
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (!step) return true;
    ::unlink(tmp.c_str());
    Log::error("FILE ", "cannot ", step, " ", file.path.string(), ": ", std::strerror(err));
    return false;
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
    const Entry file{path, bytes, mode};
    return write_all(std::span<const Entry>(&file, 1));
}

bool AtomicFile::write_all(std::span<const Entry> files) {
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t k = i + 1; k < files.size(); ++k)
            if (files[i].path == files[k].path) {
                Log::error("FILE ", "refused to write ", files[i].path.string(), " twice in one set");
                return false;
            }
    std::lock_guard<std::mutex> lock(write_mutex());
    std::vector<std::filesystem::path> temps;
    temps.reserve(files.size());
    for (const Entry& file : files) {
        temps.push_back(temp_path(file.path));
        if (!stage(file, temps.back())) {
            temps.pop_back();
            for (const std::filesystem::path& tmp : temps) ::unlink(tmp.c_str());
            return false;
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (::rename(temps[i].c_str(), files[i].path.c_str()) != 0) {
            const int err = errno;
            for (size_t k = i; k < files.size(); ++k) ::unlink(temps[k].c_str());
            Log::error("FILE ", "cannot replace ", files[i].path.string(), ": ", std::strerror(err),
                       i > 0 ? " (the files before it in its set were replaced)" : "");
            return false;
        }
        sync_folder(files[i].path.parent_path());
    }
    return true;
}

}  // namespace qel
