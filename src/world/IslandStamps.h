#pragma once
// Stamps of two classic types, drawn from the map's ClassicRNG right after
// its profile: the stacked island caps of Zovud Odova, the crystal drips of
// Arcane Crystals, and the Arcane Crystal decorations.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/ClassicRNG.h"
#include "world/RgbaView.h"

namespace qel {

class IslandStamps {
public:
    struct Stamp {
        int32_t cx = 0, cy = 0, r = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Decoration {
        int32_t archive = 0;  // doodad picture index 68..71
        int32_t left = 0, top = 0;
        bool operator==(const Decoration&) const = default;
    };

    // The loop below ends on its own for every arena we have seen; this guard
    // makes sure no seed can hang a build.
    static constexpr int MAX_STAMP_ATTEMPTS = 20000;

    // Walks drop from the top until they meet land (drawn into a scratch mask
    // by the column fill with the given margin); each accepted stamp is drawn
    // into the mask, so later walks stack on earlier caps.
    static std::vector<Stamp> generate_caps(ClassicRNG& rng, const std::vector<int32_t>& profile,
                                            int32_t w, int32_t h, int32_t margin);
    static std::vector<Stamp> generate_drips(ClassicRNG& rng, const std::vector<int32_t>& profile,
                                             int32_t w, int32_t h, int32_t margin);
    // Discs in list order, with the disc raster.
    static void apply_stamps(const RgbaView& image, const std::vector<Stamp>& stamps);

    // Ten rolls of three draws each; a roll within 192 px on both axes of an
    // earlier survivor is dropped, its draws spent.
    static std::vector<Decoration> generate_decorations(ClassicRNG& rng, int32_t w, int32_t h);

    // Doodad picture by index; an empty view when it is missing.
    using DoodadLookup = std::function<RgbaView(int index)>;
    // Drawing offset of a decoration kind (68..71; 0, 0 for any other).
    static std::pair<int32_t, int32_t> decoration_offset(int archive);
    // Source-over onto the picture at (left, top) plus the index's offset.
    static int apply_decorations(const RgbaView& image, const std::vector<Decoration>& decos,
                                 const DoodadLookup& lookup);
    // Straight-alpha source-over of one pixel, rounded to 8 bits.
    static void composite_over(uint8_t* dst, const uint8_t* src);

private:
    static std::vector<Stamp> _walk(ClassicRNG& rng, const std::vector<int32_t>& profile,
                                    int32_t w, int32_t h, int32_t margin, bool drips);
};

}  // namespace qel
