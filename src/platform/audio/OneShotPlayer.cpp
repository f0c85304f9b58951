/*
 * Ties one server voice to a tree node's life: the voice starts in on_ready(), follows the node's
 * ability to process, and is stopped on leaving the tree or on destruction. When the server no
 * longer reports it playing, the node queues its own freeing.
 */
#include "platform/audio/OneShotPlayer.h"

#include "platform/audio/AudioClip.h"
#include "platform/scene/SceneTree.h"

namespace qel {

OneShotPlayer::OneShotPlayer(std::shared_ptr<const AudioClip> clip, std::string bus, float volume_db, float pitch)
    : Node("OneShotPlayer"), _clip(std::move(clip)), _bus(std::move(bus)), _volume_db(volume_db), _pitch(pitch) {}

OneShotPlayer::~OneShotPlayer() { AudioServer::shared().stop(_voice); }

bool OneShotPlayer::is_playing() const { return AudioServer::shared().is_playing(_voice); }

void OneShotPlayer::on_ready() {
    _voice = AudioServer::shared().play(_clip, _bus, _volume_db, _pitch);
    if (!_voice) {
        queue_free();
        return;
    }
    set_process(true);
    // on_process() can't be relied on while can_process() is false, so the pause check also hangs
    // on the tick signal.
    tree()->tick_finished.connect(this, &OneShotPlayer::_sync_pause);
}

void OneShotPlayer::on_exit_tree() {
    AudioServer::shared().stop(_voice);
    _voice = 0;
}

void OneShotPlayer::_sync_pause() {
    const bool pause = !can_process();
    if (pause == _voice_paused) return;
    _voice_paused = pause;
    AudioServer::shared().set_voice_paused(_voice, pause);
}

void OneShotPlayer::on_process(double) {
    _sync_pause();
    // A paused voice still counts as playing, so a pause doesn't free the node.
    if (!AudioServer::shared().is_playing(_voice)) {
        _voice = 0;
        queue_free();
    }
}

}  // namespace qel
