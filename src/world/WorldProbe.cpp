/*
 * Reduces generated arenas to single numbers that can be compared between builds.
 * world_probe_lines walks the types with a fixed seed; each land is built by one of two routes,
 * and both end in world_picture_hash. The size override is state shared with the terrain
 * generator, so it is set to one value for the whole run and put back afterwards.
 */
#include "world/WorldProbe.h"

#include "core/PixelTerrain.h"
#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"
#include "world/ClassicTerrainGen.h"
#include "world/MapGenerator.h"
#include "world/OriginalArt.h"
#include "world/OriginalMap.h"
#include "world/SmokePalette.h"

namespace qel {

int64_t world_picture_hash(const Image& picture) {
    DetHasher h;
    h.begin_list();
    // The sizes go in with the bytes, so a 2 x 8 and a 4 x 4 picture holding the same bytes are
    // fed to the hash differently.
    h.add_int(picture.width());
    h.add_int(picture.height());
    h.add_bytes(std::span<const uint8_t>(picture.data(), picture.byte_size()));
    h.end_list();
    return h.finish();
}

int64_t world_arena_hash(int classic_type, int64_t seed) {
    MapGenerator gen;
    gen.content_root = "/nonexistent-qel-content";
    gen.use_classic_generation = true;
    gen.classic_terrain_type = classic_type;
    gen.map_seed = seed;
    gen.force_seed = true;
    gen.generate_map();
    return world_picture_hash(gen.terrain_image);
}

int64_t world_original_hash(const std::string& root, int classic_type, int64_t seed) {
    const auto res = OriginalArt::resources(MapContent(root));
    if (!res || classic_type < 0 || classic_type > 10) return 0;
    const int art = MapGenerator::MAP_TYPE_TO_ART_TYPE[classic_type];
    const auto clouds = OriginalArt::dodozazoz_clouds(MapContent(root));
    const auto r = OriginalMap::build(*res, *clouds, art, seed, ClassicTerrainGen::size_override());
    Image land = OriginalArt::to_image(r.s4.px, r.w, r.h, SmokePalette::palette_for(*res, art, ""));
    // The pass works on land itself, so it has to come before the hash.
    PixelTerrain::hollow_image(land);
    return world_picture_hash(land);
}

std::vector<std::string> world_probe_lines(const std::string& content_root) {
    std::vector<std::string> lines;
    const auto saved = ClassicTerrainGen::size_override();
    ClassicTerrainGen::set_size_override(0, 0);
    // This route stops at type 9, while the art-file route below also takes type 10.
    for (int type = 0; type <= 9; ++type) {
        lines.push_back("arena_type_" + std::to_string(type) + " " +
                        std::to_string(world_arena_hash(type, 12345)));
    }
    if (!content_root.empty()) {
        for (int type = 0; type <= 10; ++type) {
            lines.push_back("original_type_" + std::to_string(type) + " " +
                            std::to_string(world_original_hash(content_root, type, 12345)));
        }
    }
    ClassicTerrainGen::set_size_override(saved.first, saved.second);
    return lines;
}

}  // namespace qel
