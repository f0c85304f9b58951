#pragma once
// Reads a sound file (WAV, Ogg Vorbis, FLAC, and MP3 where libsndfile has it)
// as 16-bit frames of one or two channels; files with more channels keep
// their first two. Used whole for effects and chunk by chunk for music.
// Files with absurd formats (no frames, rates or channel counts outside the
// bounds) are refused with one logged line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class SoundFileReader {
public:
    static constexpr int MIN_RATE = 1000;
    static constexpr int MAX_RATE = 384000;
    static constexpr int MAX_FILE_CHANNELS = 16;

    SoundFileReader() = default;
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    bool open(const std::string& path);
    void close();
    bool is_open() const { return _file != nullptr; }

    int rate() const { return _rate; }
    // Channels delivered: 1 or 2.
    int channels() const { return _out_channels; }
    std::int64_t frames() const { return _frames; }

    // Appends up to `max_frames` frames to `out`; returns the frames read,
    // 0 at the end of the file.
    std::size_t read(std::vector<std::int16_t>& out, std::size_t max_frames);
    bool rewind();

private:
    void* _file = nullptr;  // SNDFILE
    int _rate = 0;
    int _file_channels = 0;
    int _out_channels = 0;
    std::int64_t _frames = 0;
    std::vector<std::int16_t> _scratch;
};

}  // namespace qel
