#pragma once
// A whole sound held in memory as 16-bit frames, for effects that play many
// times. Loaded once; the device-side copy is made on first play and goes
// with the clip.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class AudioClip {
public:
    // A clip longer than this is refused: long sounds are music streams.
    static constexpr std::int64_t MAX_SECONDS = 600;

    // The file decoded, or null (logged) when it is missing, unreadable or
    // too long.
    static std::shared_ptr<AudioClip> load(const std::string& path);
    // From 16-bit samples already in memory (interleaved when stereo).
    static std::shared_ptr<AudioClip> from_samples(std::vector<std::int16_t> samples, int channels, int rate);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    int channels() const { return _channels; }
    int rate() const { return _rate; }
    std::int64_t frames() const { return static_cast<std::int64_t>(_samples.size()) / _channels; }
    double seconds() const { return static_cast<double>(frames()) / _rate; }
    const std::vector<std::int16_t>& samples() const { return _samples; }

    // The OpenAL buffer, made on first use; 0 without a device.
    unsigned device_buffer() const;

private:
    AudioClip(std::vector<std::int16_t> samples, int channels, int rate);

    std::vector<std::int16_t> _samples;
    int _channels = 1;
    int _rate = 44100;
    mutable unsigned _buffer = 0;
    mutable std::uint64_t _buffer_generation = 0;
};

}  // namespace qel
