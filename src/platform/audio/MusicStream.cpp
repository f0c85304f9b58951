/*
 * Streams a sound file through a ring of four OpenAL buffers. play() fills them from the reader
 * and starts the source; _service(), run from the server's update, takes back played buffers,
 * refills and requeues them. The playing and paused flags are kept apart from the device, so they
 * change even when there is none. _source counts as valid only while _generation matches the
 * server's.
 */
#include "platform/audio/MusicStream.h"

#include <AL/al.h>

#include <cmath>

#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioServer.h"
#include "platform/log/Log.h"

namespace qel {

MusicStream::MusicStream() { AudioServer::shared().attach(this); }

MusicStream::~MusicStream() {
    stop();
    _drop_device();
    // Without this the server's next update() would call into a freed stream.
    AudioServer::shared().detach(this);
}

bool MusicStream::open(const std::string& path) {
    // SoundFileReader::open() closes its old file before trying the new one, so a separate reader
    // tests the path first and a failure leaves the current track alone.
    SoundFileReader probe;
    if (!probe.open(path)) return false;
    stop();
    _reader.open(path);
    _path = path;
    return _reader.is_open();
}

double MusicStream::length() const {
    // 441000 frames at 44100 Hz give 10.0 seconds. A closed reader has rate 0, hence the guard.
    return _reader.is_open() ? static_cast<double>(_reader.frames()) / _reader.rate() : 0.0;
}

void MusicStream::set_volume_db(float db) {
    if (std::isfinite(db)) _volume_db = db;
}

bool MusicStream::_ensure_device() {
    AudioServer& server = AudioServer::shared();
    if (!server.is_open()) return false;
    // Names from an earlier generation are dropped without deletion, as they died with their
    // device.
    if (_source && _generation == server.generation()) return true;
    _source = 0;
    alGetError();
    alGenSources(1, &_source);
    alGenBuffers(BUFFER_COUNT, _buffers);
    if (alGetError() != AL_NO_ERROR) {
        Log::warn("AUDIO ", "the sound device gave no source for music");
        _source = 0;
        return false;
    }
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    _generation = server.generation();
    return true;
}

void MusicStream::_drop_device() {
    AudioServer& server = AudioServer::shared();
    if (_source && server.is_open() && _generation == server.generation()) {
        alSourceStop(_source);
        // Buffers still queued on a source can't be deleted, so the queue is emptied first.
        _unqueue_all();
        alDeleteSources(1, &_source);
        alDeleteBuffers(BUFFER_COUNT, _buffers);
    }
    _source = 0;
}

void MusicStream::_unqueue_all() {
    // OpenAL refuses to change AL_BUFFER on a playing or paused source; once stopped, setting it
    // to 0 releases the whole queue.
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
}

// Gathers one buffer's worth of samples, reading past the file's end into its start when looping,
// so the seam has no gap. With 3000 frames left, the second pass wants 8192 - 3000 = 5192 from the
// beginning. Returns false when nothing was read.
bool MusicStream::_fill(unsigned buffer) {
    _chunk.clear();
    bool rewound = false;  // a file that gives nothing even from its start must not spin
    while (_chunk.size() < BUFFER_FRAMES * _reader.channels()) {
        const std::size_t want = BUFFER_FRAMES - _chunk.size() / _reader.channels();
        if (_reader.read(_chunk, want) > 0) {
            rewound = false;
            continue;
        }
        if (!_loop || rewound || !_reader.rewind()) {
            _file_done = true;
            break;
        }
        rewound = true;
    }
    if (_chunk.empty()) return false;
    const std::size_t frames = _chunk.size() / _reader.channels();
    // The last buffer of a track may be short, so its real length is kept for _service() to add to
    // the position.
    for (int i = 0; i < BUFFER_COUNT; ++i)
        if (_buffers[i] == buffer) _buffer_frames[i] = frames;
    alBufferData(buffer, _reader.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, _chunk.data(),
                 static_cast<ALsizei>(_chunk.size() * sizeof(std::int16_t)), _reader.rate());
    alSourceQueueBuffers(_source, 1, &buffer);
    return true;
}

void MusicStream::play() {
    if (!_reader.is_open()) {
        Log::warn("AUDIO ", "no music file is open");
        return;
    }
    stop();
    _playing = true;
    _paused = false;
    if (!_ensure_device()) return;
    // A file of 10000 frames that doesn't loop fills two buffers, with 8192 and 1808 frames, then
    // sets _file_done and ends this loop.
    for (int i = 0; i < BUFFER_COUNT && !_file_done; ++i) _fill(_buffers[i]);
    alSourcef(_source, AL_GAIN,
              AudioBuses::db_to_linear(_volume_db) * AudioServer::shared().buses().gain(_bus));
    alSourcePlay(_source);
}

void MusicStream::stop() {
    _playing = false;
    _paused = false;
    _file_done = false;
    _played_frames = 0;
    if (_reader.is_open()) _reader.rewind();
    AudioServer& server = AudioServer::shared();
    if (_source && server.is_open() && _generation == server.generation()) _unqueue_all();
}

void MusicStream::set_paused(bool paused) {
    if (!_playing || _paused == paused) return;
    _paused = paused;
    if (!_ensure_device()) return;
    if (paused)
        alSourcePause(_source);
    else
        alSourcePlay(_source);
}

double MusicStream::position() const {
    if (!_reader.is_open() || !_source) return 0.0;
    ALint offset = 0;
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    // The offset counts from the head of the queue, and buffers already taken off are in
    // _played_frames. In a looping file of 100000 frames, 98304 played plus an offset of 5000 is
    // 103304, which wraps to 3304.
    std::int64_t frames = _played_frames + offset;
    if (_loop && _reader.frames() > 0) frames %= _reader.frames();
    return static_cast<double>(frames) / _reader.rate();
}

void MusicStream::_service() {
    if (!_playing || !_source) return;
    AudioServer& server = AudioServer::shared();
    if (!server.is_open() || _generation != server.generation()) return;
    alSourcef(_source, AL_GAIN, AudioBuses::db_to_linear(_volume_db) * server.buses().gain(_bus));
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        // Must come before _fill(), which overwrites this buffer's frame count.
        for (int i = 0; i < BUFFER_COUNT; ++i)
            if (_buffers[i] == buffer) _played_frames += static_cast<std::int64_t>(_buffer_frames[i]);
        if (!_file_done) _fill(buffer);
    }
    ALint queued = 0, state = AL_STOPPED;
    alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // Refilling has already happened, so an empty queue means the file has nothing more to give.
    if (queued == 0) {
        _playing = false;  // a stream that does not loop ran out
        return;
    }
    // A late refill lets OpenAL run dry and stop; start it again.
    if (state == AL_STOPPED && !_paused) alSourcePlay(_source);
}

}  // namespace qel
