/*
 * Remembers the flight-sound switch for the process and turns a shot's speed into the timing,
 * volume and pitch of its voices.
 */
#include "presentation/ShotWhoosh.h"

#include <algorithm>
#include <cmath>

#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// Empty means not read yet, which is the state reset() restores.
std::optional<bool>& cached() {
    static std::optional<bool> v;
    return v;
}

}  // namespace

bool ShotWhoosh::whoosh_enabled() {
    if (!cached()) {
        ConfigFile cfg;
        const bool read = cfg.load(UserPaths::user_path("settings.cfg"));
        cached() = read ? cfg.get_bool("audio", "whoosh", true) : true;
    }
    return *cached();
}

void ShotWhoosh::set_whoosh_enabled(bool on) {
    // Set before writing, so the choice holds even when the file cannot be saved.
    cached() = on;
    if (!ConfigFile::edit(UserPaths::user_path("settings.cfg"),
                          [on](ConfigFile& cfg) { cfg.set_bool("audio", "whoosh", on); }))
        Log::warn("AUDIO ", "the whoosh switch is kept for this run only");
}

void ShotWhoosh::reset() { cached().reset(); }

std::optional<ShotWhoosh::Voice> ShotWhoosh::_tick_whoosh(double vx, double vy, int still_count) {
    const double speed = std::abs(vx) + std::abs(vy);
    // Written as a negation so that a NaN speed is rejected too; still ticks advance neither
    // counter.
    if (!(speed >= STILL_BELOW) || still_count > 0) return std::nullopt;
    ++_age;
    if (++_step < STEP_EVERY) return std::nullopt;
    _step = 0;
    const double speed16 = speed * 16.0;
    // A speed of 16 gives 256 / 512 = 0.5, about -6 dB, at pitch 1.256.
    const double volume = std::clamp(speed16 / 512.0, 0.0, 1.0);
    return Voice{20.0 * std::log10(std::max(volume, 0.0001)), 1.0 + speed16 / 1000.0};
}

}  // namespace qel
