/*
 * Stores each bus with its own volume in decibels and the index of the bus it feeds; gain walks
 * those indices and multiplies the linear factors. The constructor must put Master at index 0,
 * because the other buses send there and unknown names fall back to it.
 */
#include "platform/audio/AudioBuses.h"

#include <cmath>

#include "platform/log/Log.h"

namespace qel {

AudioBuses::AudioBuses() {
    _buses.push_back({MASTER, -1});
    _buses.push_back({MUSIC, 0});
    _buses.push_back({SFX, 0});
}

float AudioBuses::linear_to_db(float linear) {
    // Written as a negation so that not-a-number lands here too.
    if (!(linear > 0.0f)) return SILENT_DB;
    if (std::isinf(linear)) return 0.0f;
    const float db = 20.0f * std::log10(linear);
    // 0.5 gives about -6.02 dB, while 0.00001 would give -100 and is raised to -80.
    return db < SILENT_DB ? SILENT_DB : db;
}

float AudioBuses::db_to_linear(float db) {
    if (std::isnan(db) || db <= SILENT_DB) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

int AudioBuses::_index(std::string_view name) const {
    for (size_t i = 0; i < _buses.size(); ++i)
        if (_buses[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AudioBuses::has_bus(std::string_view name) const { return _index(name) >= 0; }

bool AudioBuses::set_volume_db(std::string_view name, float db) {
    const int i = _index(name);
    if (i < 0) {
        Log::warn("AUDIO ", "no bus named '", name, "'");
        return false;
    }
    // One infinite or not-a-number volume would upset the gain of each bus that feeds this one.
    if (!std::isfinite(db)) {
        Log::warn("AUDIO ", "refused a non-finite volume for bus ", name);
        return false;
    }
    _buses[i].db = db;
    return true;
}

float AudioBuses::volume_db(std::string_view name) const {
    const int i = _index(name);
    return i < 0 ? 0.0f : _buses[i].db;
}

bool AudioBuses::set_mute(std::string_view name, bool muted) {
    const int i = _index(name);
    if (i < 0) {
        Log::warn("AUDIO ", "no bus named '", name, "'");
        return false;
    }
    _buses[i].muted = muted;
    return true;
}

bool AudioBuses::is_muted(std::string_view name) const {
    const int i = _index(name);
    return i >= 0 && _buses[i].muted;
}

float AudioBuses::gain(std::string_view name) const {
    int i = _index(name);
    if (i < 0) i = 0;
    float g = 1.0f;
    // Sends form a chain ending at Master; the bound guards against a cycle.
    for (size_t hops = 0; i >= 0 && hops <= _buses.size(); ++hops) {
        const Bus& b = _buses[i];
        if (b.muted) return 0.0f;
        // Music and Master both at -6 dB give about 0.501 * 0.501 = 0.251.
        g *= db_to_linear(b.db);
        i = b.send;
    }
    return g;
}

void AudioBuses::reset() {
    for (Bus& b : _buses) {
        b.db = 0.0f;
        b.muted = false;
    }
}

}  // namespace qel
