#pragma once
// A sound played once by an object of the tree. It starts when it enters
// the tree and frees itself when the sound has ended (at once when nothing
// can play: no device, no clip). Freeing it, or its parent, ends the sound
// early. Under a paused tree it follows its process mode: a pausable player
// pauses its sound and resumes it after; one set to ALWAYS plays on.

#include <memory>
#include <string>

#include "platform/audio/AudioServer.h"
#include "platform/scene/Node.h"

namespace qel {

class AudioClip;

class OneShotPlayer : public Node {
public:
    OneShotPlayer(std::shared_ptr<const AudioClip> clip, std::string bus = AudioBuses::SFX, float volume_db = 0.0f,
                  float pitch = 1.0f);
    ~OneShotPlayer() override;

    AudioServer::VoiceId voice() const { return _voice; }
    bool is_playing() const;

protected:
    void on_ready() override;
    void on_exit_tree() override;
    void on_process(double delta) override;

private:
    void _sync_pause();

    std::shared_ptr<const AudioClip> _clip;
    std::string _bus;
    float _volume_db;
    float _pitch;
    AudioServer::VoiceId _voice = 0;
    bool _voice_paused = false;
};

}  // namespace qel
