/*
 * Gives a sound test its own content root on disk and a clock it sets by hand. Building a
 * SoundTestFolder empties its directory, points UserPaths at it and resets the sound caches;
 * destroying it undoes the global settings. In between, the test writes a description and short
 * generated WAV files into it. The content root and caches are global, so only one such folder
 * should be alive at a time in a process.
 */
#pragma once
// A private content root for sound tests: a sounds.json and small WAV files
// written on demand, the bank and file caches reset around each test.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/io/UserPaths.h"
#include "presentation/OriginalSounds.h"
#include "presentation/SoundFiles.h"

namespace qel::test {

inline void write_wav(const std::filesystem::path& path, int frames = 64, int rate = 8000) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t data = static_cast<std::uint32_t>(frames) * 2;
    f.write("RIFF", 4);
    // The size counts what follows this field: 36 more header bytes plus the samples, so 164 for
    // the default 64 frames.
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data);
    // A sawtooth from 0 to 15000 that repeats every 16 frames, well within the signed 16-bit
    // range.
    for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i % 16) * 1000));
}

class SoundTestFolder {
public:
    explicit SoundTestFolder(const std::string& name) {
        // One folder per test: CTest runs the cases of a fixture in parallel.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
        root = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "presentation" / (name + "_" + test);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Audio/Original");
        UserPaths::set_content_root(root);
        // The clock reads now_ms through this object, so the object must stay where it was built
        // until the destructor resets the clock.
        OriginalSounds::reset([this] { return now_ms; });
        SoundFiles::clear_cache();
    }
    ~SoundTestFolder() {
        OriginalSounds::reset();
        SoundFiles::clear_cache();
        UserPaths::set_content_root({});
    }
    void description(const nlohmann::json& d) const { text(d.dump()); }
    // Writes the text as it is, so a test can also supply a description that isn't valid JSON.
    void text(const std::string& t) const {
        std::ofstream(root / "Audio/Original/sounds.json", std::ios::binary) << t;
    }
    // A bank file "Audio/Original/<name>.wav".
    void bank_file(const std::string& name) const { write_wav(root / "Audio/Original" / (name + ".wav")); }
    void file(const std::string& content_path) const { write_wav(root / content_path); }

    std::filesystem::path root;
    std::int64_t now_ms = 0;
};

}  // namespace qel::test
