#include "platform/log/LogFileSink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qel {

// Problems of the sink itself go straight to standard error: the sink runs
// inside Log::write, so logging from here would deadlock.
namespace {

void complain(const std::string& what) {
    std::fprintf(stderr, "LOG %s\n", what.c_str());
    std::fflush(stderr);
}

}  // namespace

LogFileSink::LogFileSink(std::filesystem::path path, uint64_t rotate_bytes)
    : _path(std::move(path)), _rotate_bytes(rotate_bytes) {}

LogFileSink::~LogFileSink() {
    uninstall();
    if (_fd >= 0) ::close(_fd);
}

std::filesystem::path LogFileSink::rotated_path(const std::filesystem::path& path) {
    std::filesystem::path prev = path;
    prev.replace_filename(path.stem().string() + ".prev" + path.extension().string());
    return prev;
}

bool LogFileSink::_open(bool truncate) {
    if (_fd >= 0) ::close(_fd);
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0644);
    if (_fd < 0) {
        complain("cannot open " + _path.string() + ": " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    _size = ::fstat(_fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return true;
}

bool LogFileSink::install() {
    if (installed()) return true;
    std::error_code ec;
    if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
    if (!_open(false)) return false;
    _sink_id = Log::add_sink([this](LogLevel level, std::string_view line) { write(level, line); });
    return true;
}

void LogFileSink::uninstall() {
    if (_sink_id < 0) return;
    Log::remove_sink(_sink_id);
    _sink_id = -1;
}

void LogFileSink::_rotate() {
    ::close(_fd);
    _fd = -1;
    std::error_code ec;
    std::filesystem::rename(_path, rotated_path(_path), ec);
    // When the old log cannot be moved, starting it over still keeps the
    // file bounded.
    if (ec) complain("cannot rotate " + _path.string() + ": " + ec.message());
    _open(true);
}

void LogFileSink::write(LogLevel level, std::string_view line) {
    if (_fd < 0) return;
    std::string text;
    text.reserve(line.size() + 10);
    if (level == LogLevel::WARN) text += "WARNING: ";
    if (level == LogLevel::ERROR) text += "ERROR: ";
    text += line;
    text += '\n';
    if (_size > 0 && _size + text.size() > _rotate_bytes) {
        _rotate();
        if (_fd < 0) return;
    }
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(_fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // a full disk must not stop the game; the console still has the line
        }
        p += n;
        left -= static_cast<size_t>(n);
        _size += static_cast<uint64_t>(n);
    }
}

}  // namespace qel
