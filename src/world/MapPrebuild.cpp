/*
 * Builds a map picture ahead of time on one worker and keeps it until it is asked for. start
 * records a key and submits the build, the worker stores its result if that key still stands, and
 * take waits, then moves the picture out when its own key matches. All of them share one
 * function-local State. Its task and pool are used without the lock, so start, take and wait
 * belong on one thread.
 */
#include "world/MapPrebuild.h"

#include <future>
#include <memory>
#include <mutex>

#include "core/PixelTerrain.h"
#include "platform/log/Log.h"
#include "platform/thread/ThreadPool.h"
#include "world/ClassicTerrainGen.h"
#include "world/MapGenerator.h"
#include "world/OriginalMap.h"
#include "world/SmokePalette.h"

namespace qel {

namespace {

struct State {
    std::mutex lock;  // guards image and the worker's key comparison
    std::string key;
    std::optional<MapPrebuild::Picture> image;
    std::future<void> task;
    std::unique_ptr<ThreadPool> pool;
};

State& state() {
    static State s;
    return s;
}

std::string size_text(std::pair<int32_t, int32_t> s) { return std::to_string(s.first) + "x" + std::to_string(s.second); }

}  // namespace

// The fields before look are plain numbers, so a colon inside look cannot make two different
// requests share a key. Type 2, seed 7, an override of 0x0 and no look give "2:7:0x0:".
std::string MapPrebuild::key_for(int classic_type, int64_t seed, const std::string& look) {
    return std::to_string(classic_type) + ":" + std::to_string(seed) + ":" +
           size_text(ClassicTerrainGen::size_override()) + ":" + look;
}

std::optional<MapPrebuild::Picture> MapPrebuild::build(const MapContent& content, int classic_type,
                                                       int64_t seed, const std::string& look,
                                                       std::pair<int32_t, int32_t> size_override) {
    // Must come before the table lookup below, which uses classic_type as an index.
    if (classic_type < 0 || classic_type > 10) return std::nullopt;
    const auto res = OriginalArt::resources(content);
    if (!res) return std::nullopt;
    const int art = MapGenerator::MAP_TYPE_TO_ART_TYPE[classic_type];
    const auto clouds = OriginalArt::dodozazoz_clouds(content);
    const OriginalMap::Result r = OriginalMap::build(*res, *clouds, art, seed, size_override);
    if (r.w <= 0) return std::nullopt;
    Picture pic;
    pic.image = OriginalArt::to_image(r.s4.px, r.w, r.h, SmokePalette::palette_for(*res, art, look));
    // The terrain's hollow pass, here on the worker; the terrain set-up
    // skips its own pass for a picture marked so.
    PixelTerrain::hollow_image(pic.image);
    pic.hollowed = true;
    return pic;
}

void MapPrebuild::wait() {
    State& s = state();
    if (s.task.valid()) s.task.wait();
}

void MapPrebuild::start(const MapContent& content, int classic_type, int64_t seed, const std::string& look) {
    if (!OriginalArt::available(content) || classic_type < 0 || classic_type > 10) return;
    State& s = state();
    const std::string key = key_for(classic_type, seed, look);
    // The same request again keeps the build that is running or done.
    if (key == s.key) return;
    // The old worker has to finish first; its result is then dropped by the reset below.
    wait();
    {
        std::lock_guard g(s.lock);
        s.key = key;
        s.image.reset();
    }
    if (!s.pool) s.pool = std::make_unique<ThreadPool>(1);
    const auto size = ClassicTerrainGen::size_override();
    // Everything is captured by value, so the job does not depend on the caller's arguments
    // staying alive.
    s.task = s.pool->submit([content, classic_type, seed, look, key, size] {
        auto pic = MapPrebuild::build(content, classic_type, seed, look, size);
        State& st = state();
        std::lock_guard g(st.lock);
        if (st.key == key) st.image = std::move(pic);
    });
    Log::info("[prebuild] map prebuild started: ", key);
}

std::optional<MapPrebuild::Picture> MapPrebuild::take(int classic_type, int64_t seed, const std::string& look) {
    wait();
    State& s = state();
    const std::string key = key_for(classic_type, seed, look);
    std::lock_guard g(s.lock);
    if (s.key.empty() || s.key != key || !s.image) return std::nullopt;
    std::optional<Picture> out = std::move(s.image);
    // A moved-from optional still counts as filled, so it is emptied by hand. Clearing the key
    // lets the same map be started again.
    s.image.reset();
    s.key.clear();
    return out;
}

}  // namespace qel
