/*
 * Keeps at most one looping voice for a minion: start clears the old player, resolves the stream
 * and bus, then marks the new voice as looping, and stop lets it go.
 */
#include "presentation/MinionChargeLoop.h"

#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioServer.h"
#include "platform/audio/OneShotPlayer.h"
#include "presentation/SfxPlayer.h"
#include "presentation/SoundFiles.h"
#include "units/SoundRef.h"

namespace qel {

MinionChargeLoop::MinionChargeLoop() : Node("ChargeLoop") { set_process_mode(ProcessMode::ALWAYS); }

void MinionChargeLoop::start(const SoundRef& sound) {
    stop();
    const SoundPtr stream = SoundFiles::load(sound.path, sound.original_gain);
    AudioServer& audio = AudioServer::shared();
    const char* bus = audio.buses().has_bus(AudioBuses::SFX) ? AudioBuses::SFX : AudioBuses::MASTER;
    const float db = AudioBuses::linear_to_db(static_cast<float>(sound.original_gain));
    _player = SfxPlayer::start(this, stream, bus, db, 1.0f);
    // Looping is set on the voice, which is reached through the player, so this has to follow the
    // start.
    if (OneShotPlayer* p = _player.get()) audio.set_voice_looping(p->voice(), true);
}

void MinionChargeLoop::stop() {
    if (OneShotPlayer* playing = _player.get()) playing->queue_free();
    // The free is queued, so the reference is cleared here and player() reports silence at once.
    _player = nullptr;
}

}  // namespace qel
