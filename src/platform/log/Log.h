#pragma once
// Plain-line logging. Info lines go to standard output, warnings and errors to
// standard error, and every line also reaches the installed sinks (the log
// file of the client, a capture in tests). Each console line is flushed as it
// is written, whatever the stream is connected to. Sources mark themselves with a
// prefix passed as the first piece ("MATCH ", "TUNING ", "[generate_map] ").
//
//   Log::info("[generate_map] ", "built type ", type, " in ", ms, " ms");
//   Log::warn("TUNING ", "unknown field ", name);
//
// Thread-safe: the map prebuild worker and the thread pool log too.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

enum class LogLevel { INFO = 0, WARN = 1, ERROR = 2 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    template <typename... Parts>
    static void info(const Parts&... parts) { write(LogLevel::INFO, join(parts...)); }
    template <typename... Parts>
    static void warn(const Parts&... parts) { write(LogLevel::WARN, join(parts...)); }
    template <typename... Parts>
    static void error(const Parts&... parts) { write(LogLevel::ERROR, join(parts...)); }

    static void write(LogLevel level, std::string_view line);

    // Sinks receive every line after the console. Returns an id for remove_sink.
    static int add_sink(Sink sink);
    static void remove_sink(int id);

    // The console can be silenced (tests that provoke many errors, servers
    // that log only to a file). Sinks still receive the lines.
    static void set_console(bool enabled);

    template <typename... Parts>
    static std::string join(const Parts&... parts) {
        std::ostringstream out;
        ((out << parts), ...);
        return out.str();
    }
};

// Collects the lines written while it lives; tests use it to check that a
// refusal logged exactly one clear line.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return _lines; }
    size_t count(LogLevel level) const;
    size_t errors_and_warnings() const { return count(LogLevel::WARN) + count(LogLevel::ERROR); }
    bool contains(std::string_view needle) const;
    void clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    int _sink_id = -1;
};

}  // namespace qel
