/*
 * Wraps a libsndfile handle and delivers interleaved 16-bit samples in at most two channels.
 * open() checks the format before storing anything, read() appends from the current place, and
 * rewind() returns to the start for looping. A failed open() leaves the reader closed.
 */
#include "platform/audio/SoundFileReader.h"

#include <sndfile.h>

#include <algorithm>

#include "platform/log/Log.h"

namespace qel {

SoundFileReader::~SoundFileReader() { close(); }

void SoundFileReader::close() {
    if (_file) sf_close(static_cast<SNDFILE*>(_file));
    _file = nullptr;
    _rate = _file_channels = _out_channels = 0;
    _frames = 0;
}

bool SoundFileReader::open(const std::string& path) {
    close();
    // libsndfile wants the format field zero when it opens a file for reading, so the struct is
    // cleared.
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        Log::warn("AUDIO ", "cannot read sound file ", path, ": ", sf_strerror(nullptr));
        return false;
    }
    if (info.frames <= 0 || info.samplerate < MIN_RATE || info.samplerate > MAX_RATE || info.channels < 1 ||
        info.channels > MAX_FILE_CHANNELS) {
        Log::warn("AUDIO ", "refused sound file ", path, " (", info.frames, " frames, ", info.samplerate, " Hz, ",
                  info.channels, " channels)");
        sf_close(f);
        return false;
    }
    _file = f;
    _rate = info.samplerate;
    _file_channels = info.channels;
    _out_channels = std::min(info.channels, 2);
    _frames = info.frames;
    return true;
}

std::size_t SoundFileReader::read(std::vector<std::int16_t>& out, std::size_t max_frames) {
    if (!_file || max_frames == 0) return 0;
    auto* f = static_cast<SNDFILE*>(_file);
    if (_file_channels == _out_channels) {
        const std::size_t at = out.size();
        // Grows for the largest possible read, then cuts back to what came. Asking for 1000 stereo
        // frames and getting 300 adds 2000 samples, then keeps 600; an error counts as 0.
        out.resize(at + max_frames * _out_channels);
        const sf_count_t got = sf_readf_short(f, out.data() + at, static_cast<sf_count_t>(max_frames));
        out.resize(at + static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * _out_channels);
        return static_cast<std::size_t>(std::max<sf_count_t>(got, 0));
    }
    _scratch.resize(max_frames * _file_channels);
    const sf_count_t got = sf_readf_short(f, _scratch.data(), static_cast<sf_count_t>(max_frames));
    if (got <= 0) return 0;
    // With more than two channels, the first two samples of each frame are kept. In a six-channel
    // file, frame 2 starts at sample 12, so samples 12 and 13 are copied.
    for (sf_count_t i = 0; i < got; ++i) {
        out.push_back(_scratch[i * _file_channels]);
        out.push_back(_scratch[i * _file_channels + 1]);
    }
    return static_cast<std::size_t>(got);
}

bool SoundFileReader::rewind() {
    return _file && sf_seek(static_cast<SNDFILE*>(_file), 0, SEEK_SET) == 0;
}

}  // namespace qel
