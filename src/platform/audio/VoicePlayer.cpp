/*
 * Keeps the ids of the voices it started, oldest first, and holds them to a limit. play() clears
 * ended ids, stops the oldest voices to make room and starts the new one. Pausing is passed to the
 * voices when the node's ability to process changes.
 */
#include "platform/audio/VoicePlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneTree.h"

namespace qel {

VoicePlayer::VoicePlayer(std::string bus, float volume_db, int max_voices)
    : Node("VoicePlayer"),
      _bus(std::move(bus)),
      _volume_db(volume_db),
      _max(std::clamp(max_voices, 1, MAX_VOICES_LIMIT)) {}

VoicePlayer::~VoicePlayer() { stop(); }

void VoicePlayer::on_ready() {
    set_process(true);
    tree()->tick_finished.connect(this, &VoicePlayer::_sync_pause);
}

void VoicePlayer::on_exit_tree() { stop(); }

void VoicePlayer::on_process(double) {
    _sync_pause();
    _forget_ended();
}

void VoicePlayer::_forget_ended() {
    AudioServer& audio = AudioServer::shared();
    std::erase_if(_voices, [&](AudioServer::VoiceId v) { return !audio.is_playing(v); });
}

void VoicePlayer::_sync_pause() {
    const bool pause = is_inside_tree() && !can_process();
    if (pause == _paused) return;
    _paused = pause;
    for (AudioServer::VoiceId v : _voices) AudioServer::shared().set_voice_paused(v, pause);
}

AudioServer::VoiceId VoicePlayer::play(float volume_db, float pitch) {
    if (!_clip) return 0;
    // Ended voices are dropped first, so they don't cost a sounding one its place.
    _forget_ended();
    AudioServer& audio = AudioServer::shared();
    // With a limit of 2 and voices 5 and 6, voice 5 is stopped and the new one joins 6.
    while (static_cast<int>(_voices.size()) >= _max) {
        audio.stop(_voices.front());
        _voices.erase(_voices.begin());
    }
    const float db = _volume_db + (std::isfinite(volume_db) ? volume_db : 0.0f);
    const AudioServer::VoiceId v = audio.play(_clip, _bus, db, pitch);
    if (!v) return 0;
    // _sync_pause() acts on changes alone, so a voice started during a pause must be paused here.
    if (_paused) audio.set_voice_paused(v, true);
    _voices.push_back(v);
    return v;
}

int VoicePlayer::voice_count() const {
    const AudioServer& audio = AudioServer::shared();
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [&](auto v) { return audio.is_playing(v); }));
}

void VoicePlayer::stop() {
    for (AudioServer::VoiceId v : _voices) AudioServer::shared().stop(v);
    _voices.clear();
}

}  // namespace qel
