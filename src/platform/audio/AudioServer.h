#pragma once
// The process' sound output: the OpenAL device, the buses and every voice
// that is playing. A run without a device (headless, no sound card, a device
// that fails to open) keeps the buses and the players' state but plays
// nothing; the failure is logged once.
//
// Call update() once a frame: it applies bus volumes to what plays, feeds
// music streams and forgets voices that have finished.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBuses.h"

namespace qel {

class AudioClip;
class MusicStream;

class AudioServer {
public:
    using VoiceId = std::uint32_t;
    static constexpr std::size_t MAX_VOICES = 128;
    static constexpr float MIN_PITCH = 0.01f;
    static constexpr float MAX_PITCH = 16.0f;

    static AudioServer& shared();

    AudioServer() = default;
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    // Opens the default output device. False (logged once per process) when
    // there is none; calling again after success does nothing.
    bool open();
    void close();
    bool is_open() const { return _device != nullptr; }
    // Changes each time a device is opened, so device objects made for an
    // earlier device are known to be gone.
    std::uint64_t generation() const { return _generation; }

    AudioBuses& buses() { return _buses; }
    const AudioBuses& buses() const { return _buses; }

    // Starts a clip once. `volume_db` is the player's own volume; pitch is
    // clamped to MIN_PITCH..MAX_PITCH (not-a-number plays at 1). Returns 0
    // when nothing plays (no device, no clip, too many voices).
    VoiceId play(std::shared_ptr<const AudioClip> clip, std::string_view bus, float volume_db = 0.0f,
                 float pitch = 1.0f);
    bool is_playing(VoiceId voice) const;
    // A playing voice's own linear gain (before its bus) and pitch; 0 when it is not playing.
    float voice_gain(VoiceId voice) const;
    float voice_pitch(VoiceId voice) const;
    void stop(VoiceId voice);
    void set_voice_paused(VoiceId voice, bool paused);
    // A looping voice starts over at its end until it is stopped.
    void set_voice_looping(VoiceId voice, bool looping);
    std::size_t voice_count() const { return _voices.size(); }

    void update();

    // Music streams announce themselves so update() feeds them.
    void attach(MusicStream* stream);
    void detach(MusicStream* stream);

    static float clamp_pitch(float pitch);

private:
    struct Voice {
        VoiceId id = 0;
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
        std::string bus;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool paused = false;
    };
    Voice* _find(VoiceId voice);
    const Voice* _find(VoiceId voice) const;
    void _release(Voice& v);

    AudioBuses _buses;
    void* _device = nullptr;   // ALCdevice
    void* _context = nullptr;  // ALCcontext
    bool _open_failed_logged = false;
    bool _voice_limit_logged = false;
    std::uint64_t _generation = 0;
    VoiceId _next_voice = 0;
    std::vector<Voice> _voices;
    std::vector<MusicStream*> _streams;
};

}  // namespace qel
