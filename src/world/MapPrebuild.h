#pragma once
// The background build of the coming match's art-file arena: the waiting
// room starts it as soon as map and seed are known, and the map generator
// takes the finished picture when the match loads.
//
// At most one build runs, on one worker of a private pool. Its key holds
// everything the picture depends on, the arena size override included (read
// on the main thread when the build starts and handed to the worker, never
// read from shared state by the worker). The finished picture is handed over
// under a mutex; start and take wait for the worker, so a build never
// overlaps another one or a main-thread build.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/image/Image.h"
#include "world/MapContent.h"

namespace qel {

class MapPrebuild {
public:
    struct Picture {
        Image image;
        bool hollowed = false;  // the terrain's hollow pass already ran (always, once built)
    };

    static std::string key_for(int classic_type, int64_t seed, const std::string& look);

    static void start(const MapContent& content, int classic_type, int64_t seed, const std::string& look = "");
    static std::optional<Picture> take(int classic_type, int64_t seed, const std::string& look = "");

    // The build itself, as the worker runs it (also what a foreground build
    // must equal).
    static std::optional<Picture> build(const MapContent& content, int classic_type, int64_t seed,
                                        const std::string& look, std::pair<int32_t, int32_t> size_override);

    // Waits for a pending build; for shutdown and tests.
    static void wait();
};

}  // namespace qel
