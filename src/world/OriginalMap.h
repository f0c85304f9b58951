#pragma once
// The art-file builder of the classic arenas: from an art map type (0..9) and
// a seed to a palette-index picture that every peer computes to the same
// byte. Shapes come from the classic height generator on ClassicRNG and the
// same stream goes on into the extras, the doodads and the surface paint, so
// the draw order below is part of the arena.
//
// All arithmetic is integer (the rotated doodad drawing takes its sine and
// cosine from the deterministic maths). Missing sprites or textures in the
// art are skipped with a logged line, never read out of range.

#include <cstdint>
#include <vector>

#include "core/ClassicRNG.h"
#include "world/IndexPicture.h"
#include "world/OriginalArt.h"

namespace qel {

class OriginalMap {
public:
    static constexpr uint8_t LAND = OriginalArt::LAND;
    // Art type -> classic height generator type (6, 7 and 9 have their own).
    static constexpr int GEN_TYPE[10] = {1, 3, 9, 0, 4, 5, -1, -1, 8, -1};

    struct Placement {
        int32_t i = 0, x = 0, y = 0, tilt = 0;
        bool operator==(const Placement&) const = default;
    };
    struct Result {
        int32_t w = 0, h = 0;
        IndexPicture s4;
        std::vector<Placement> doodads;
    };
    struct Shape {
        IndexPicture shape;
        ClassicRNG rng;
    };

    using Size = std::pair<int32_t, int32_t>;

    // The arena size under a size override (used when both parts are above
    // 0). Builds take the override as an argument, so a build on the worker
    // never reads the shared one.
    static Size size_of(int t, Size override_size);
    static Size size_of(int t);

    // Empty result (w = 0) when the art cannot be read or t is not 0..9.
    static Result build(const MapContent& content, int t, int64_t seed);
    static Result build(const OriginalArt::Resources& res, const std::vector<Pic>& clouds, int t, int64_t seed,
                        Size override_size);
    static Shape shape(const OriginalArt::Resources& res, int t, int64_t seed, Size override_size);

    static void draw_heights(IndexPicture& S, const std::vector<int32_t>& heights, int32_t margin);
    static void paint_surface(const OriginalArt::Resources& res, int t, const IndexPicture& S, IndexPicture& P);

    // The stages, public for tests.
    static void fill_goblin(IndexPicture& S, const std::vector<int32_t>& base,
                            const std::vector<std::vector<int32_t>>& layers);
    static void fill_swamp(IndexPicture& S, const std::vector<int32_t>& base,
                           const std::vector<std::vector<int32_t>>& layers);
    static void fill_graveyard(IndexPicture& S, const std::vector<std::vector<int32_t>>& layers);
    static void island_stamps(IndexPicture& S, ClassicRNG& R, bool middle);
    static void crystal_decorations(const OriginalArt::Resources& res, IndexPicture& S, ClassicRNG& R);

    // The stamp walk stops after this many attempts (logged), so no art or
    // seed can hang a build.
    static constexpr int MAX_STAMP_ATTEMPTS = 100000;
};

}  // namespace qel
