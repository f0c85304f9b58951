#pragma once
// Appends every log line to a file (the client's "logs/live.log" in the user
// data folder). When the file would pass the rotation size it is renamed to
// "<stem>.prev<ext>" ("live.prev.log", replacing the older one) and a fresh
// file is started, so the log of the last two sessions' worth is kept and the
// folder never grows without bound.
//
//   LogFileSink sink(user_dir / "logs" / "live.log");
//   sink.install();
//
// Every line is one write(2) to a file opened for appending: nothing is held
// in a buffer that a crash would lose. Warnings and errors carry a "WARNING: "
// or "ERROR: " mark, since the file has no separate error channel.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/log/Log.h"

namespace qel {

class LogFileSink {
public:
    static constexpr uint64_t ROTATE_BYTES = uint64_t(8) << 20;

    explicit LogFileSink(std::filesystem::path path, uint64_t rotate_bytes = ROTATE_BYTES);
    ~LogFileSink();
    LogFileSink(const LogFileSink&) = delete;
    LogFileSink& operator=(const LogFileSink&) = delete;

    // Opens the file (creating its folder) and starts receiving lines.
    // False, with a line on the console, when the file cannot be opened.
    bool install();
    void uninstall();
    bool installed() const { return _sink_id >= 0; }

    // What the installed sink does with each line; callable directly too.
    void write(LogLevel level, std::string_view line);

    const std::filesystem::path& path() const { return _path; }
    // "<stem>.prev<ext>" beside path: logs/live.log -> logs/live.prev.log.
    static std::filesystem::path rotated_path(const std::filesystem::path& path);

private:
    bool _open(bool truncate);
    void _rotate();

    std::filesystem::path _path;
    uint64_t _rotate_bytes;
    uint64_t _size = 0;
    int _fd = -1;
    int _sink_id = -1;
};

}  // namespace qel
