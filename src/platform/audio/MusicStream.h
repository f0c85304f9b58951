#pragma once
// A long sound played from its file a piece at a time: music. It loops by
// default, pauses and resumes where it stood, and several streams may be
// open at once (a paused theme under the music of a match). Without a
// device the stream keeps its state (playing, paused, stopped) and plays
// nothing, so callers behave the same in headless runs.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/SoundFileReader.h"

namespace qel {

class MusicStream {
public:
    static constexpr int BUFFER_COUNT = 4;
    static constexpr std::size_t BUFFER_FRAMES = 8192;

    MusicStream();
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // False (logged) for a missing or unreadable file; a stream that was
    // open stays as it was.
    bool open(const std::string& path);
    bool is_open() const { return _reader.is_open(); }
    const std::string& path() const { return _path; }
    double length() const;

    void set_bus(std::string bus) { _bus = std::move(bus); }
    const std::string& bus() const { return _bus; }
    void set_volume_db(float db);
    float volume_db() const { return _volume_db; }
    void set_loop(bool loop) { _loop = loop; }
    bool loops() const { return _loop; }

    // From the start.
    void play();
    void stop();
    // Pausing keeps the place; unpausing goes on from it.
    void set_paused(bool paused);
    bool is_paused() const { return _paused; }
    // Started and not stopped or run out (a paused stream is still playing).
    bool is_playing() const { return _playing; }
    // Seconds into the track (0 without a device).
    double position() const;

private:
    friend class AudioServer;
    void _service();      // refill buffers; called by AudioServer::update
    void _drop_device();  // the device is closing
    bool _ensure_device();
    bool _fill(unsigned buffer);
    void _unqueue_all();

    SoundFileReader _reader;
    std::string _path;
    std::string _bus = "Music";
    float _volume_db = 0.0f;
    bool _loop = true;
    bool _playing = false;
    bool _paused = false;
    bool _file_done = false;

    unsigned _source = 0;
    unsigned _buffers[BUFFER_COUNT] = {};
    std::uint64_t _generation = 0;
    std::size_t _buffer_frames[BUFFER_COUNT] = {};
    std::int64_t _played_frames = 0;  // frames of buffers already played
    std::vector<std::int16_t> _chunk;
};

}  // namespace qel
