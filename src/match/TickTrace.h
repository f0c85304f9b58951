#pragma once
// The tick trace: one line per simulated tick (units, shots), to a file or
// kept in memory, so two runs can be compared tick by tick. The file comes
// from the match (set_path), else QEL_TICK_TRACE, else the registry's
// "resim_trace"; it is opened once, at the first tick.
//
//   plain: "<tick> ph<phase> cur<seat> turn<n> | x16,y16,hp ... | <count>: shots"
//   exact: "<tick> ph<phase> cur<seat> | <x y vx vy as hex bits> ... | shots"

#include <cstdio>
#include <string>
#include <vector>

namespace qel {

class Game;

class TickTrace {
public:
    TickTrace() = default;
    TickTrace(const TickTrace&) = delete;
    TickTrace& operator=(const TickTrace&) = delete;
    ~TickTrace();

    // Empty: the environment's or the registry's path.
    void set_path(std::string path) { _path = std::move(path); }
    void set_exact(bool exact) { _exact = exact; }
    bool exact() const { return _exact; }
    // Lines are kept for the caller instead of written to a file.
    void keep_in_memory() { _to_memory = true; }
    const std::vector<std::string>& lines() const { return _lines; }

    // The line of the tick about to run.
    void record(const Game& g);
    // Flushes and closes the file (the program is about to end).
    void close();

private:
    void _open(const Game& g);
    void _write(const std::string& line);

    std::string _path;
    bool _exact = false;
    bool _to_memory = false;
    std::vector<std::string> _lines;
    std::FILE* _file = nullptr;
    bool _tried = false;
};

}  // namespace qel
