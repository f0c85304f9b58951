// Writes the arena of a classic map type and seed to a PNG, so a person can
// look at what the generator builds.
//
//   qel-map-png <type 0..10> <seed> <out.png> [--content <dir>] [--override <dir>] [--generator]
//               [--look <name>] [--preview]
//
// With --content the map's art files, textures, doodads and palette are read
// from that folder (as the game does): classic types go through the art-file
// builder, or through the generator's own route with --generator. Without
// --content the bare land shape of the generator's route is drawn.
// --override lays an override pack over the content: its files are read in
// place of the content's files of the same path.
// --preview writes the arena over a plain sky instead of transparency.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "world/MapGenerator.h"
#include "world/MapRegistry.h"

using namespace qel;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <type 0..10> <seed> <out.png> [--content <dir>] [--override <dir>] [--generator] [--look <name>] [--preview]\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const long type = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || type < 0 || type > 10) {
        std::fprintf(stderr, "type must be 0..10\n");
        return 2;
    }
    const long long seed = std::strtoll(argv[2], &end, 10);
    if (*end != '\0') {
        std::fprintf(stderr, "seed must be a whole number\n");
        return 2;
    }
    const std::string out = argv[3];
    std::string content = "/nonexistent-qel-content";
    std::string override_pack;
    bool preview = false;
    bool generator_route = false;
    std::string look;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) content = argv[++i];
        else if (arg == "--override" && i + 1 < argc) override_pack = argv[++i];
        else if (arg == "--preview") preview = true;
        else if (arg == "--generator") generator_route = true;
        else if (arg == "--look" && i + 1 < argc) look = argv[++i];
    }

    MapRegistry& registry = MapRegistry::instance();
    const MapContent files(content, override_pack);
    registry.set_content(files);
    // Sky Castles Platforms shares the Sky Castles entry.
    const int entry_type = type == 6 ? 2 : static_cast<int>(type);
    nlohmann::json record;
    for (const auto& e : registry.maps()) {
        if (e.classic_type == entry_type) {
            registry.current_map_name = e.name;
            record = e.data;
        }
    }
    record["seed"] = seed;
    record["classic_type"] = type;
    if (!look.empty()) record["look"] = look;

    MapGenerator gen;
    gen.set_content(files);
    gen.allow_art_files = !generator_route;
    if (!registry.apply_to_generator(gen, record) || gen.terrain_image.empty()) {
        std::fprintf(stderr, "no arena was built\n");
        return 1;
    }
    Image picture = gen.terrain_image;
    if (preview) {
        Image sky(picture.width(), picture.height(), Color8{78, 120, 120, 255});
        sky.blend_rect(picture, picture.rect(), 0, 0);
        picture = std::move(sky);
    }
    if (!ImageIO::save_png(out, picture)) return 1;
    std::printf("%s: type %ld seed %lld, %dx%d\n", out.c_str(), type, seed, gen.terrain_image.width(),
                gen.terrain_image.height());
    return 0;
}
