#pragma once
// A player of one stream that sounds it as overlapping voices, each started
// with its own volume and pitch: a shot's flight, footsteps, rain. At most
// `max_voices` (16 by default) sound at once; a start beyond that stops the
// oldest voice, so the newest is always heard. Voices follow the player's
// process mode under a paused tree like one-shot players, and stop when the
// player leaves the tree or is freed. Without a device or a stream nothing
// starts and nothing fails.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioServer.h"
#include "platform/scene/Node.h"

namespace qel {

class AudioClip;

class VoicePlayer : public Node {
public:
    static constexpr int DEFAULT_MAX_VOICES = 16;
    static constexpr int MAX_VOICES_LIMIT = 64;

    explicit VoicePlayer(std::string bus = AudioBuses::SFX, float volume_db = 0.0f,
                         int max_voices = DEFAULT_MAX_VOICES);
    ~VoicePlayer() override;

    void set_stream(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }
    const std::shared_ptr<const AudioClip>& stream() const { return _clip; }
    // The player's own volume, added to every voice's.
    void set_volume_db(float db) { _volume_db = db; }
    float volume_db() const { return _volume_db; }
    int max_voices() const { return _max; }

    // Starts one voice at the player's volume plus `volume_db` and at `pitch`;
    // 0 when nothing could start.
    AudioServer::VoiceId play(float volume_db = 0.0f, float pitch = 1.0f);
    // Voices still sounding.
    int voice_count() const;
    void stop();

protected:
    void on_ready() override;
    void on_exit_tree() override;
    void on_process(double delta) override;

private:
    void _forget_ended();
    void _sync_pause();

    std::shared_ptr<const AudioClip> _clip;
    std::string _bus;
    float _volume_db;
    int _max;
    std::vector<AudioServer::VoiceId> _voices;  // oldest first
    bool _paused = false;
};

}  // namespace qel
