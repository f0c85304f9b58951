#include "platform/log/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace qel {

namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;  // ordered by id: sinks see lines in install order
    int next_id = 1;
    bool console = true;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.console) {
        FILE* out = level == LogLevel::INFO ? stdout : stderr;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        // Every line, both streams: on a pipe or a file the C library would
        // hold info lines in a block buffer until it fills or the program
        // ends, so an operator's `> file` or `| tee` would show nothing for
        // a long time and a crash would lose the tail.
        std::fflush(out);
    }
    for (auto& [id, sink] : s.sinks) sink(level, line);
}

int Log::add_sink(Sink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.next_id++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::remove_sink(int id) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.erase(id);
}

void Log::set_console(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.console = enabled;
}

LogCapture::LogCapture() {
    _sink_id = Log::add_sink([this](LogLevel level, std::string_view line) {
        _lines.push_back({level, std::string(line)});
    });
}

LogCapture::~LogCapture() { Log::remove_sink(_sink_id); }

size_t LogCapture::count(LogLevel level) const {
    size_t n = 0;
    for (const Line& l : _lines) n += l.level == level;
    return n;
}

bool LogCapture::contains(std::string_view needle) const {
    for (const Line& l : _lines)
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace qel
