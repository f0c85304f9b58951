/*
 * Keeps decoded samples in memory and uploads them to OpenAL when a buffer is first asked for.
 * Clips are made through load or from_samples, which refuse empty sound. The samples stay after
 * the upload, so the buffer can be rebuilt when the audio server's generation changes.
 */
#include "platform/audio/AudioClip.h"

#include <AL/al.h>

#include "platform/audio/AudioServer.h"
#include "platform/audio/SoundFileReader.h"
#include "platform/log/Log.h"

namespace qel {

AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int rate)
    : _samples(std::move(samples)), _channels(channels), _rate(rate) {}

AudioClip::~AudioClip() {
    AudioServer& server = AudioServer::shared();
    // A buffer name belongs to the generation that made it. After a change, the same number could
    // belong to another clip's buffer.
    if (_buffer && server.is_open() && server.generation() == _buffer_generation) alDeleteBuffers(1, &_buffer);
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path) {
    SoundFileReader reader;
    if (!reader.open(path)) return nullptr;
    // Checked before memory is reserved: at 44100 Hz the limit is 600 * 44100 = 26460000 frames.
    if (reader.frames() > MAX_SECONDS * reader.rate()) {
        Log::warn("AUDIO ", "sound file ", path, " is too long for an effect (", reader.frames() / reader.rate(),
                  " s)");
        return nullptr;
    }
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(reader.frames()) * reader.channels());
    while (reader.read(samples, 16384) > 0) {
    }
    if (samples.empty()) {
        Log::warn("AUDIO ", "sound file ", path, " holds no sound");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(samples), reader.channels(), reader.rate()));
}

std::shared_ptr<AudioClip> AudioClip::from_samples(std::vector<std::int16_t> samples, int channels, int rate) {
    // The samples must divide into whole frames, so 5 samples in stereo are refused.
    if ((channels != 1 && channels != 2) || rate < SoundFileReader::MIN_RATE || rate > SoundFileReader::MAX_RATE ||
        samples.empty() || samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::warn("AUDIO ", "refused a sound of ", samples.size(), " samples, ", channels, " channels, ", rate, " Hz");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(samples), channels, rate));
}

unsigned AudioClip::device_buffer() const {
    AudioServer& server = AudioServer::shared();
    if (!server.is_open()) return 0;
    if (_buffer && _buffer_generation == server.generation()) return _buffer;
    ALuint buffer = 0;
    // Clears any earlier error so the next check speaks only for alGenBuffers.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, _channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, _samples.data(),
                 static_cast<ALsizei>(_samples.size() * sizeof(std::int16_t)), _rate);
    if (alGetError() != AL_NO_ERROR) {
        // _buffer is not set on failure, so the next call tries the upload again.
        alDeleteBuffers(1, &buffer);
        Log::warn("AUDIO ", "the sound device refused a sound of ", _samples.size(), " samples");
        return 0;
    }
    _buffer = buffer;
    _buffer_generation = server.generation();
    return _buffer;
}

}  // namespace qel
