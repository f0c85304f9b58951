#pragma once
// The game's main theme and the two volumes the player sets. One process-wide
// node (the singleton "AudioManager") that keeps running while the tree is
// paused. The theme plays in the menus and is paused in place on the match
// screen, which plays its own music on the same bus; back in the menus it
// goes on from where it stopped.
//
// Volumes are linear 0..1, stored in section "audio" of "settings.cfg"
// ("music", "sfx") and applied to the buses as decibels (-80 dB at 0).
#include <array>
#include <string_view>

#include "platform/audio/MusicStream.h"
#include "platform/scene/Node.h"

namespace qel {

class AudioManager : public Node {
public:
    static constexpr std::string_view THEME = "Audio/Wendrels_Main_Theme.ogg";
    static constexpr double DEFAULT_VOLUME = 0.5;
    // Names of the screens on which the theme is silent: the match screen.
    static constexpr std::array<std::string_view, 1> SILENT_SCENES = {"Game"};
    // A match shown inside another screen joins this group; the theme is
    // silent while one exists.
    static constexpr const char* SILENT_GROUP = "match_screen";

    AudioManager();

    void set_music_volume(double linear, bool remember = true);
    void set_volume(double linear) { set_music_volume(linear, true); }
    double get_volume() const { return _volume_linear; }
    void set_sfx_volume(double linear, bool remember = true);
    double get_sfx_volume() const { return _sfx_linear; }

    const MusicStream& theme() const { return _theme; }
    // The screen check (also run every frame): pause on the match screen,
    // play elsewhere.
    void check_screen();

protected:
    void on_ready() override;
    void on_process(double delta) override;

private:
    static void _store(std::string_view key, double value);
    MusicStream _theme;
    double _volume_linear = DEFAULT_VOLUME;
    double _sfx_linear = DEFAULT_VOLUME;
};

}  // namespace qel
