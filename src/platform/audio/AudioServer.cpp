/*
 * Owns the OpenAL device and context and plays clips as voices, with one AL source per voice.
 * play() makes a source and records it under an id; later calls look that id up, so an unknown or
 * finished id has no effect. A frame's update() rewrites gains from the buses, releases ended
 * voices, then services the attached music streams. A generation number lets other objects tell
 * whether AL names they hold belong to the device now open.
 */
#include "platform/audio/AudioServer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicStream.h"
#include "platform/log/Log.h"

namespace qel {

AudioServer& AudioServer::shared() {
    // Never destroyed: clips and streams held by other process-wide caches
    // may be freed after it at exit, and they ask it whether their device
    // objects are still theirs.
    static AudioServer* server = new AudioServer;
    return *server;
}

AudioServer::~AudioServer() { close(); }

bool AudioServer::open() {
    if (_device) return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (!_open_failed_logged) Log::warn("AUDIO ", "no sound device: sound is off");
        _open_failed_logged = true;
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (!_open_failed_logged) Log::warn("AUDIO ", "the sound device gave no context: sound is off");
        _open_failed_logged = true;
        return false;
    }
    _device = device;
    _context = context;
    // Opening takes the count from 0 to 1, closing to 2 and reopening to 3, so a name stored under
    // generation 1 can't match a later device.
    ++_generation;
    return true;
}

void AudioServer::close() {
    if (!_device) return;
    // Sources and stream objects go while the context is still current. The streams must also be
    // told before _device is cleared and the generation moves on, because _drop_device() checks
    // both before it deletes anything.
    for (Voice& v : _voices) _release(v);
    _voices.clear();
    for (MusicStream* s : _streams) s->_drop_device();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
    _context = _device = nullptr;
    ++_generation;
}

float AudioServer::clamp_pitch(float pitch) {
    // std::clamp would pass not-a-number through, as all its comparisons with it are false.
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, MIN_PITCH, MAX_PITCH);
}

AudioServer::VoiceId AudioServer::play(std::shared_ptr<const AudioClip> clip, std::string_view bus, float volume_db,
                                       float pitch) {
    if (!_device || !clip) return 0;
    if (_voices.size() >= MAX_VOICES) {
        if (!_voice_limit_logged) Log::warn("AUDIO ", "more than ", MAX_VOICES, " sounds at once: dropping new ones");
        _voice_limit_logged = true;
        return 0;
    }
    const unsigned buffer = clip->device_buffer();
    if (!buffer) return 0;
    ALuint source = 0;
    // Clears an older error, so the check below reports on alGenSources alone.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    Voice v;
    // The increment comes first: ids start at 1 and 0 is free to mean "no voice".
    v.id = ++_next_voice;
    v.source = source;
    v.clip = std::move(clip);
    v.bus = std::string(bus);
    v.gain = AudioBuses::db_to_linear(std::isfinite(volume_db) ? volume_db : 0.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Relative to the listener and left at the default origin, the source is heard without
    // distance falloff.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    v.pitch = clamp_pitch(pitch);
    alSourcef(source, AL_PITCH, v.pitch);
    // A voice gain of 0.5 on a bus at 0.5 gives 0.25. The product goes to OpenAL while v.gain
    // keeps the voice's own part, so update() can recompute it.
    alSourcef(source, AL_GAIN, v.gain * _buses.gain(v.bus));
    alSourcePlay(source);
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

float AudioServer::voice_gain(VoiceId voice) const {
    const Voice* v = _find(voice);
    return v && is_playing(voice) ? v->gain : 0.0f;
}

float AudioServer::voice_pitch(VoiceId voice) const {
    const Voice* v = _find(voice);
    return v && is_playing(voice) ? v->pitch : 0.0f;
}

// The pointer holds until _voices next grows or shrinks.
AudioServer::Voice* AudioServer::_find(VoiceId voice) {
    for (Voice& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

const AudioServer::Voice* AudioServer::_find(VoiceId voice) const {
    for (const Voice& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

bool AudioServer::is_playing(VoiceId voice) const {
    const Voice* v = _find(voice);
    if (!v) return false;
    // A paused source reports AL_PAUSED, which the state test below would take for ended, and
    // update() would then release it.
    if (v->paused) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

void AudioServer::_release(Voice& v) {
    if (v.source) {
        alSourceStop(v.source);
        // A buffer can't be deleted while a source uses it, so it is detached before the clip may
        // be freed with its voice.
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    v.source = 0;
}

void AudioServer::stop(VoiceId voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == _voices.end()) return;
    _release(*it);
    _voices.erase(it);
}

void AudioServer::set_voice_paused(VoiceId voice, bool paused) {
    Voice* v = _find(voice);
    // The check for an unchanged state matters: alSourcePlay resumes a paused source but restarts
    // one that is already playing.
    if (!v || v->paused == paused) return;
    v->paused = paused;
    if (paused)
        alSourcePause(v->source);
    else
        alSourcePlay(v->source);
}

void AudioServer::set_voice_looping(VoiceId voice, bool looping) {
    if (Voice* v = _find(voice)) alSourcei(v->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void AudioServer::update() {
    if (!_device) return;
    for (auto it = _voices.begin(); it != _voices.end();) {
        if (!is_playing(it->id)) {
            _release(*it);
            // erase() returns the next voice, so this branch must not advance the iterator again.
            it = _voices.erase(it);
            continue;
        }
        alSourcef(it->source, AL_GAIN, it->gain * _buses.gain(it->bus));
        ++it;
    }
    for (MusicStream* s : _streams) s->_service();
}

void AudioServer::attach(MusicStream* stream) {
    if (std::find(_streams.begin(), _streams.end(), stream) == _streams.end()) _streams.push_back(stream);
}

void AudioServer::detach(MusicStream* stream) {
    _streams.erase(std::remove(_streams.begin(), _streams.end(), stream), _streams.end());
}

}  // namespace qel
