#pragma once
// Small sound files written on the spot, so tests need no shipped audio.

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace qel::test {

inline std::filesystem::path sound_dir() {
    auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "audio";
    std::filesystem::create_directories(dir);
    return dir;
}

// A sine tone of `seconds` in the given container; returns its path, or ""
// when this libsndfile cannot write that format.
inline std::string write_tone(const std::string& name, int format, double seconds, int channels = 1,
                              int rate = 22050) {
    const std::string path = (sound_dir() / name).string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return "";
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<short> samples(static_cast<size_t>(frames) * channels);
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = static_cast<short>(8000 * std::sin(i * 0.05 * (c + 1)));
    sf_writef_short(f, samples.data(), frames);
    sf_close(f);
    return path;
}

}  // namespace qel::test
