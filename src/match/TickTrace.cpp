/*
 * Writes a line of text for each recorded tick, with the units and shots as they stand, to a file
 * or to a list in memory. The first record call settles the target through _open, and later calls
 * reuse it; without a target record returns before it builds any text. The exact form prints hex
 * values, the plain one rounded positions and health.
 */
#include "match/TickTrace.h"

#include <cinttypes>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "match/Game.h"
#include "match/MoverBits.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "world/MapRegistry.h"

namespace qel {

TickTrace::~TickTrace() { close(); }

void TickTrace::close() {
    // Makes a second close harmless. _tried stays set, so a record call after closing does not
    // open the file again.
    if (!_file) return;
    std::fclose(_file);
    _file = nullptr;
}

void TickTrace::_open(const Game& g) {
    // Set before the outcome is known, so a failed open is not repeated on every tick.
    _tried = true;
    // The first name that isn't empty wins: _path, then the environment, then the registry.
    std::string name = _path;
    if (name.empty()) name = Env::get("QEL_TICK_TRACE");
    if (name.empty() && g.ports().registry) {
        const nlohmann::json v = g.ports().registry->get_meta(MapRegistry::RESIM_TRACE, "");
        if (v.is_string()) name = v.get<std::string>();
    }
    // Read before the return below, so a trace kept in memory can be exact too.
    if (g.ports().registry && g.ports().registry->has_meta(MapRegistry::RESIM_TRACE_EXACT)) _exact = true;
    if (name.empty() || _to_memory) return;
    // Puts the process id in place of each "%p", so processes given the same name write separate
    // files: "t_%p" in process 4321 becomes "t_4321".
    for (size_t at = name.find("%p"); at != std::string::npos; at = name.find("%p", at))
        name.replace(at, 2, std::to_string(::getpid()));
    // Tried once; never through a symbolic link (the path comes from outside).
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) _file = ::fdopen(fd, "w");
    if (!_file) {
        // fdopen takes over the descriptor only when it succeeds; after a failure it must be
        // closed here or it would leak.
        if (fd >= 0) ::close(fd);
        Log::error("Tick trace: cannot open ", name);
    }
}

void TickTrace::_write(const std::string& line) {
    if (_to_memory) _lines.push_back(line);
    if (_file) {
        std::fputs(line.c_str(), _file);
        std::fputc('\n', _file);
    }
}

void TickTrace::record(const Game& g) {
    if (!_tried) _open(g);
    if (!_file && !_to_memory) return;
    const auto x16 = MoverBits::x16;
    const auto hex = MoverBits::hex;
    std::string units;
    // Shared by both loops, so one blank also parts the last player from the first creature.
    auto sep = [&]() {
        if (!units.empty()) units += ' ';
    };
    for (const Player* p : g.players) {
        if (!p || !p->mover) continue;
        sep();
        const PixelMover& m = *p->mover;
        // The exact form leaves health out. In the plain form an x of 10.5 prints as 168.
        if (_exact) units += hex(m.pos_x) + hex(m.pos_y) + hex(m.vel_x) + hex(m.vel_y);
        else units += std::to_string(x16(m.pos_x)) + "," + std::to_string(x16(m.pos_y)) + "," + std::to_string(p->hp);
    }
    for (const Creature* c : g.creatures) {
        if (!c || !c->mover) continue;
        sep();
        const PixelMover& m = *c->mover;
        // The "c" tells a creature's entry from a player's.
        if (_exact) units += "c" + hex(m.pos_x) + hex(m.pos_y) + hex(m.vel_x) + hex(m.vel_y);
        else
            units += "c" + std::to_string(x16(m.pos_x)) + "," + std::to_string(x16(m.pos_y)) + "," +
                     std::to_string(c->creature_hp);
    }
    const std::vector<std::string> shots = g.ports().services->projectile_trace(g, _exact);
    std::string shot_text;
    for (const std::string& s : shots) {
        if (!shot_text.empty()) shot_text += ' ';
        shot_text += s;
    }
    // Roomy enough for the longest head: with every number at its full width the plain form takes
    // 68 characters.
    char head[96];
    if (_exact) {
        std::snprintf(head, sizeof head, "%" PRId64 " ph%d cur%d | ", g._sim_frame, static_cast<int>(g.turns().phase()),
                      g.turns().seat());
        _write(head + units + " | " + shot_text);
    } else {
        std::snprintf(head, sizeof head, "%" PRId64 " ph%d cur%d turn%d | ", g._sim_frame,
                      static_cast<int>(g.turns().phase()), g.turns().seat(), g.turns().number());
        // The number of shots comes first, so a tick without any ends in "0: ".
        _write(head + units + " | " + std::to_string(shots.size()) + ": " + shot_text);
    }
}

}  // namespace qel
