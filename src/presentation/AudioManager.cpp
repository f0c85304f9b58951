/*
 * Keeps the main theme in step with the current screen and applies the player's volumes to the
 * audio buses. Start-up opens the theme, loads the saved volumes, and then checks the screen; the
 * same check runs on scene changes and every frame, so a match joining or leaving the silent group
 * is noticed without a signal. Volume setters clamp first, then optionally save, then apply.
 */
#include "presentation/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioServer.h"
#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {

namespace {
// Non-finite values need their own test because std::clamp would let NaN through; they become the
// default 0.5, while 1.7 becomes 1.0.
double clamp_volume(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : AudioManager::DEFAULT_VOLUME; }
}  // namespace

AudioManager::AudioManager() : Node("AudioManager") {}

void AudioManager::on_ready() {
    set_process_mode(ProcessMode::ALWAYS);
    _theme.set_bus(AudioBuses::MUSIC);
    _theme.set_loop(true);
    const auto file = UserPaths::resolve(THEME);
    // A missing theme is only logged. The volumes are still set up, and check_screen returns early
    // while no theme is open.
    if (file.empty() || !_theme.open(file.string())) Log::warn("AUDIO ", "main theme \"", THEME, "\" not available");
    ConfigFile cfg;
    const auto path = UserPaths::user_path("settings.cfg");
    if (!path.empty() && cfg.load(path)) {
        _volume_linear = cfg.get_real("audio", "music", DEFAULT_VOLUME);
        _sfx_linear = cfg.get_real("audio", "sfx", DEFAULT_VOLUME);
    }
    // Passing false keeps start-up from writing the settings it has just read back to the file.
    set_music_volume(_volume_linear, false);
    set_sfx_volume(_sfx_linear, false);
    set_process(true);
    tree()->scene_changed.connect(this, &AudioManager::check_screen);
    // Started before the check, so on a match screen the theme is already playing and gets paused,
    // ready to resume later.
    if (_theme.is_open()) _theme.play();
    check_screen();
}

void AudioManager::on_process(double) { check_screen(); }

void AudioManager::check_screen() {
    if (!is_inside_tree() || !_theme.is_open()) return;
    const Node* screen = tree()->current_scene();
    const bool in_match = tree()->has_group(SILENT_GROUP);
    // With neither a screen nor a match, as between scenes, the theme is left as it is. This also
    // guarantees that screen is not null when its name is read below, since in_match
    // short-circuits that test.
    if (!screen && !in_match) return;
    const bool silent =
        in_match || std::find(SILENT_SCENES.begin(), SILENT_SCENES.end(), screen->name()) != SILENT_SCENES.end();
    if (silent) {
        if (!_theme.is_paused()) _theme.set_paused(true);
        return;
    }
    if (_theme.is_paused()) _theme.set_paused(false);
    // Starts the theme again if it has stopped rather than been paused.
    if (!_theme.is_playing()) _theme.play();
}

void AudioManager::_store(std::string_view key, double value) {
    const auto path = UserPaths::user_path("settings.cfg");
    if (path.empty()) return;
    ConfigFile::edit(path, [&](ConfigFile& cfg) { cfg.set_real("audio", key, value); });
}

void AudioManager::set_music_volume(double linear, bool remember) {
    _volume_linear = clamp_volume(linear);
    if (remember) _store("music", _volume_linear);
    AudioBuses& buses = AudioServer::shared().buses();
    const float db = AudioBuses::linear_to_db(static_cast<float>(_volume_linear));
    // Without a music bus the level goes to the master bus and so affects all sound; the effects
    // volume has no such fallback and is simply not applied.
    buses.set_volume_db(buses.has_bus(AudioBuses::MUSIC) ? AudioBuses::MUSIC : AudioBuses::MASTER, db);
}

void AudioManager::set_sfx_volume(double linear, bool remember) {
    _sfx_linear = clamp_volume(linear);
    if (remember) _store("sfx", _sfx_linear);
    AudioBuses& buses = AudioServer::shared().buses();
    if (buses.has_bus(AudioBuses::SFX))
        buses.set_volume_db(AudioBuses::SFX, AudioBuses::linear_to_db(static_cast<float>(_sfx_linear)));
}

}  // namespace qel
