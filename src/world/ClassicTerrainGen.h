#pragma once
// Shape data of the classic arenas: the height profile of a map type and
// seed, the cave and platform layers of three types, the Sky Castles towers
// and platforms, and the arena size.
//
// Every peer that builds the same type, size and seed must get the same
// lists, so each draw below is made in a fixed order with a fixed bounded
// draw: F is ClassicRNG::next_bounded_fast, B is next_bounded, and swapping
// one for the other changes the arena. All arithmetic is integer; division
// truncates toward zero and ">> 1" floors, exactly where each rule says.

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "core/ClassicRNG.h"

namespace qel {

class ClassicTerrainGen {
public:
    using Heights = std::vector<int32_t>;

    enum Type : int {
        GRASSY_HILLS = 0,
        REDURO_DUDIZERA = 1,
        SKY_CASTLES = 2,
        ZOVUD_ODOVA = 3,
        VERAD_IZIZE = 4,
        GRAVEYARD = 5,
        SKY_CASTLES_PLATFORMS = 6,
        ROD_OR_ARERIRID = 7,
        ARCANE_CRYSTALS = 8,
        GOBLIN_CAVES = 9,
        ASHEN_SHRINES = 10,
    };

    // The three anchor picks of a Rod'Or Areririd profile; the rope bridge
    // hangs between them. valid is false for every other type.
    struct MosMeta {
        bool valid = false;
        int32_t n = 0, n2 = 0, n3 = 0;
        bool operator==(const MosMeta&) const = default;
    };

    struct Rect {
        int32_t x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Rect&) const = default;
    };

    // A profile with the generator that made it, positioned after its last
    // draw, so layers, stamps and doodads continue the same sequence.
    struct Profile {
        Heights heights;
        ClassicRNG rng;
        MosMeta mos;
    };

    struct Towers {
        std::vector<Rect> rects;
        std::vector<int32_t> x_pos;
        std::vector<int32_t> tower_h;
        ClassicRNG rng;
    };

    static Profile generate_with_rng(int type, int32_t width, int32_t height, int64_t seed);

    // Six layers each (swamp, goblin) or two (graveyard), drawn right after
    // the profile from the generator given.
    static std::vector<Heights> generate_swamp_overlay(ClassicRNG& rng, int32_t w, int32_t h);
    static std::vector<Heights> generate_goblin_overlay(ClassicRNG& rng, int32_t w, int32_t h);
    static std::vector<Heights> generate_graveyard_overlay(ClassicRNG& rng, int32_t w, int32_t h);

    static Towers generate_towers_full(int32_t width, int32_t height, int64_t seed);
    static std::vector<Rect> generate_platforms(int32_t width, int32_t height, int64_t seed);

    // One tile row per tile column (truncated toward zero; the caller clamps).
    static std::vector<int32_t> to_tile_heightmap(const Heights& profile, int32_t tile_columns,
                                                  int32_t tile_size = 32);

    // 1920 x 960 (Arcane Crystals 3840 x 480), or the override when both of
    // its components are above 0.
    static std::pair<int32_t, int32_t> get_dimensions(int type);

    // The tutorial arena size; (0, 0) means none. Set on the main thread
    // before a build starts.
    static void set_size_override(int32_t width, int32_t height);
    static std::pair<int32_t, int32_t> size_override();

    // Anchors of the most recent Rod'Or Areririd profile, on whichever thread
    // built it. Builders should prefer Profile::mos of their own call.
    static MosMeta last_mos_meta();

    // The subdivision rules, public for tests.
    static Heights subdivide_elven(Heights points, int32_t target, int32_t H, ClassicRNG& rng,
                                   bool use_fast_rng = false, int32_t dev_mult = 1);
    static Heights subdivide_goblin_layer(Heights points, int32_t target, int32_t H,
                                          ClassicRNG& rng);
    static Heights subdivide_ridge(Heights points, int32_t target, int32_t H, int32_t W,
                                   ClassicRNG& rng);
    static Heights subdivide_cave(Heights points, int32_t target, int32_t H, int32_t W,
                                  ClassicRNG& rng);

private:
    static Heights _midpoint_passes(Heights p, int32_t target, int32_t H, ClassicRNG& rng,
                                    bool fast, int32_t dev_mult);
    static Heights _grassy_hills(ClassicRNG& rng, int32_t w, int32_t h);
    static Heights _reduro_dudizera(ClassicRNG& rng, int32_t w, int32_t h);
    static Heights _zovud_odova(ClassicRNG& rng, int32_t w, int32_t h);
    static Heights _verad_izize(ClassicRNG& rng, int32_t w, int32_t h);
    static Heights _graveyard(ClassicRNG& rng, int32_t w, int32_t h);
    static Heights _rod_or_areririd(ClassicRNG& rng, int32_t w, int32_t h, MosMeta& mos);
    static Heights _arcane_crystals(ClassicRNG& rng, int32_t w, int32_t h);
    static Heights _goblin_caves(ClassicRNG& rng, int32_t w, int32_t h);
    static void _peak(Heights& p, ClassicRNG& rng, int32_t h);

    static std::mutex _shared_mutex;
    static std::pair<int32_t, int32_t> _size_override;
    static MosMeta _last_mos_meta;
};

}  // namespace qel
