#pragma once
// The flight sound of a shot: the user's switch for it ("settings.cfg",
// [audio] "whoosh", read once per process) and the step that decides, tick
// by moving tick, when a voice starts and at what volume and pitch. Playing
// the voice is the caller's (the sound bus); nothing here reaches the match.

#include <cstdint>
#include <functional>
#include <optional>

namespace qel {

class ShotWhoosh {
public:
    static constexpr double MIX_DB = -19.0;
    static constexpr int STEP_EVERY = 6;
    static constexpr double STILL_BELOW = 1.0 / 16.0;

    struct Voice {
        double volume_db;
        double pitch;
    };

    // On unless the file says otherwise; a missing or unreadable file counts as on.
    static bool whoosh_enabled();
    // Keeps the value for the process and writes the key through the shared
    // settings file (other keys kept; an unreadable file is left alone).
    static void set_whoosh_enabled(bool on);
    // Forgets the value read (tests switch user folders).
    static void reset();

    // One tick of a moving shot: a voice every sixth moving tick, the first at once.
    std::optional<Voice> _tick_whoosh(double vel_x, double vel_y, int still_count);
    int64_t age() const { return _age; }

private:
    int64_t _age = 0;
    int _step = STEP_EVERY;
};

}  // namespace qel
