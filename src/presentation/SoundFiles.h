#pragma once
// Packaged sound files loaded once per process by content path, hits and
// misses alike, so a missing file is looked for only once. Paths come from
// spell records and tables; they are resolved inside the content root (or
// the override pack) and never leave it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "presentation/SoundStream.h"

namespace qel {

class SoundFiles {
public:
    // Larger files are refused before decoding: effects are short, and music
    // is streamed instead.
    static constexpr std::uintmax_t MAX_FILE_BYTES = std::uintmax_t(16) << 20;

    // The decoded sound at gain `gain`, or null (logged once) when the path is
    // unsafe, the file is missing, too large or does not decode.
    static SoundPtr load(std::string_view content_path, double gain = 1.0);
    // Tests: forget every cached sound.
    static void clear_cache();
    static std::size_t cached_count() { return _cache().size(); }

private:
    static std::map<std::string, SoundPtr, std::less<>>& _cache();
};

}  // namespace qel
