#pragma once
// The mixing buses of the game: "Master", with "Music" and "SFX" sending into
// it. Each bus has a volume in decibels and a mute switch; what a player on a
// bus finally hears is its own gain times the gains of its bus and of every
// bus it sends into. This is plain arithmetic with no device behind it, so
// headless runs and tests use it the same way.
//
// A linear volume of 0 is -80 dB, and -80 dB (or less) is silence: the
// volume settings store linear factors and turn them into decibels here.

#include <string>
#include <string_view>
#include <vector>

namespace qel {

class AudioBuses {
public:
    static constexpr float SILENT_DB = -80.0f;
    static constexpr const char* MASTER = "Master";
    static constexpr const char* MUSIC = "Music";
    static constexpr const char* SFX = "SFX";

    AudioBuses();

    // 20 * log10(linear) for linear > 0, never below SILENT_DB; 0 or less
    // (and not-a-number) gives SILENT_DB.
    static float linear_to_db(float linear);
    // 10 ^ (db / 20); SILENT_DB or less gives exactly 0.
    static float db_to_linear(float db);

    bool has_bus(std::string_view name) const;
    // Unknown names and non-finite volumes are refused (false, logged).
    bool set_volume_db(std::string_view name, float db);
    // The bus' own volume; 0 dB for an unknown name.
    float volume_db(std::string_view name) const;
    bool set_mute(std::string_view name, bool muted);
    bool is_muted(std::string_view name) const;

    // The linear gain a player on this bus gets from the buses: the product
    // of the bus' own gain and those it sends into, 0 when any is muted. An
    // unknown name plays on "Master".
    float gain(std::string_view name) const;

    // Back to 0 dB and unmuted everywhere.
    void reset();

private:
    struct Bus {
        std::string name;
        int send = -1;  // index of the bus this one feeds; -1 for Master
        float db = 0.0f;
        bool muted = false;
    };
    int _index(std::string_view name) const;

    std::vector<Bus> _buses;
};

}  // namespace qel
