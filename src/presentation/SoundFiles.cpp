/*
 * Resolves, checks and decodes sound files, keeping each outcome in one static map that load()
 * fills and clear_cache() empties.
 */
#include "presentation/SoundFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/audio/AudioClip.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

std::map<std::string, SoundPtr, std::less<>>& SoundFiles::_cache() {
    static std::map<std::string, SoundPtr, std::less<>> cache;
    return cache;
}

void SoundFiles::clear_cache() { _cache().clear(); }

SoundPtr SoundFiles::load(std::string_view content_path, double gain) {
    // The gain is part of the key, as in "a.wav|1.000000", so one path at two gains is decoded and
    // stored twice. Gains that agree to six decimals share an entry.
    std::string key(content_path);
    key += '|';
    key += std::to_string(gain);
    auto& cache = _cache();
    // A hit may be a stored null from an earlier failure.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    SoundPtr result;
    const std::filesystem::path file = UserPaths::resolve(content_path);
    std::error_code ec;
    if (content_path.empty()) {
        // nothing to look for
    } else if (file.empty()) {
        Log::warn("SOUND ", "missing sound file \"" + std::string(content_path) + "\"");
    } else if (const auto size = std::filesystem::file_size(file, ec); ec || size > MAX_FILE_BYTES) {
        Log::warn("SOUND ", "sound file \"" + std::string(content_path) + "\" is unreadable or too large");
    } else if (auto clip = AudioClip::load(file.string())) {
        auto s = std::make_shared<SoundStream>();
        s->clip = std::move(clip);
        s->original_gain = gain;
        s->path = std::string(content_path);
        result = std::move(s);
    }
    cache.emplace(std::move(key), result);
    return result;
}

}  // namespace qel
