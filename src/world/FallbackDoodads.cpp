/*
 * Stamps doodad pictures onto the terrain image until a drawn target count is reached. Without
 * zones, any land column may hold one; with zones, fixed positions are served first and area zones
 * share what is left of the target. Both column-based ways collect candidates by slope, shuffle
 * them, then take them in turn while keeping a distance from those already used. Separate
 * generators drive the count, the shuffle and the picks, so the order of draws within each decides
 * the layout.
 */
#include "world/FallbackDoodads.h"

#include <algorithm>
#include <cstdlib>

#include "core/DetMath.h"
#include "platform/det/Pcg32.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// State of one stamping call. It holds references to the context and image, so it must not outlive
// them.
struct Run {
    const FallbackDoodads::Context& ctx;
    const RgbaView& image;
    std::map<std::string, FallbackDoodads::Weight> weights = FallbackDoodads::default_weights();
    double avg_height = 0.0;
    int placed = 0;
    int target = 0;
    Pcg32 picks;
    Pcg32 shuffle;

    const Image* picture(const std::string& name) const {
        auto it = ctx.pictures->find(name);
        // An empty picture counts as missing, so callers test for null alone.
        return it == ctx.pictures->end() || it->second.empty() ? nullptr : &it->second;
    }
    int tw() const { return ctx.terrain_width; }
    int height_at(int64_t tx) const {
        // Columns outside the map read as terrain_height, which simple() treats as having no land.
        return tx >= 0 && size_t(tx) < ctx.height_map.size() ? ctx.height_map[size_t(tx)] : ctx.terrain_height;
    }
    int slope(int64_t tx) const {
        // Height difference between the columns three to either side, clamped at the ends, where
        // the distance compared is shorter.
        const int64_t a = std::clamp<int64_t>(tx + 3, 0, tw() - 1), b = std::clamp<int64_t>(tx - 3, 0, tw() - 1);
        if (size_t(a) >= ctx.height_map.size() || size_t(b) >= ctx.height_map.size()) return 0;
        return std::abs(ctx.height_map[size_t(a)] - ctx.height_map[size_t(b)]);
    }
    std::vector<std::string> suited(const std::vector<std::string>& names, int s) const {
        std::vector<std::string> out;
        for (const auto& n : names) {
            const Image* p = picture(n);
            const bool large = p && (p->height() > 64 || p->width() > 80);
            // Large pictures need flatter ground: a difference of 2 at most, against 4 for the
            // others. A name without a picture passes as small here and is turned down when
            // stamped.
            if (s <= (large ? 2 : 4)) out.push_back(n);
        }
        return out;
    }
    std::string pick(const std::vector<std::string>& names, int64_t x, int y) {
        // A single name is returned without a draw, so the length of the list affects the later
        // picks.
        if (names.size() == 1) return names.front();
        std::vector<double> w(names.size(), 1.0);
        double total = 0.0;
        for (size_t i = 0; i < names.size(); ++i) {
            auto it = weights.find(names[i]);
            if (it != weights.end()) {
                // Smaller y is higher ground, so 1 favours columns above the average and 2 those
                // below. A name that suits both height and side weighs 9, one that suits neither
                // 0.09.
                if (it->second.elevation == 1) w[i] *= double(y) < avg_height ? 3.0 : 0.3;
                if (it->second.elevation == 2) w[i] *= double(y) > avg_height ? 3.0 : 0.3;
                if (it->second.side != 0) {
                    const double third = double(tw()) / 3.0;
                    // Thirds count from 1 on the left. With 90 columns, x = 29 is in 1, x = 30 in
                    // 2 and x = 60 in 3.
                    const int in = double(x) < third ? 1 : double(x) >= 2.0 * third ? 3 : 2;
                    w[i] *= in == it->second.side ? 3.0 : 0.3;
                }
            }
            total += w[i];
        }
        // Walks the running sum up to the roll. With weights 3.0 and 0.3, a draw of 0.5 rolls 1.65
        // and takes the first name, while 0.95 rolls 3.135 and takes the second.
        const double roll = picks.next_real() * total;
        double run = 0.0;
        for (size_t i = 0; i < names.size(); ++i) {
            run += w[i];
            if (run >= roll) return names[i];
        }
        // Reached only if rounding keeps the sum below the roll.
        return names.back();
    }
    bool stamp_px(int64_t x, int64_t y, const std::string& name) {
        const Image* p = picture(name);
        if (p == nullptr) return false;
        const int64_t dw = p->width(), dh = p->height();
        // (x, y) is the middle of the picture's bottom edge, so it stands on the surface.
        const int64_t left = x - dw / 2, top = y - dh;
        if (top + dh < 0 || top >= image.height || left + dw < 0 || left >= image.width) return false;
        for (int64_t row = 0; row < dh; ++row) {
            for (int64_t col = 0; col < dw; ++col) {
                const uint8_t* s = p->data() + (size_t(row) * size_t(dw) + size_t(col)) * 4;
                // Pixels below the land threshold are left out; the others replace the image's
                // pixel whole, with no blending.
                if (s[3] < ALPHA_LAND_01) continue;
                if (image.inside(left + col, top + row)) std::copy(s, s + 4, image.at(left + col, top + row));
            }
        }
        ++placed;
        return true;
    }
    bool stamp_tile(int64_t map_col, int y_tiles, const std::string& name) {
        if (picture(name) == nullptr) return false;
        const int64_t x = map_col * 32;
        // map_col counts from the map's left edge, while the classic surface is measured from the
        // terrain's, so the offset is taken off. The added 16 samples the middle of the tile.
        const int64_t y = ctx.pixel_height_map.empty()
                              ? int64_t(y_tiles) * 32
                              : FallbackDoodads::surface_y_px_classic(ctx, (map_col - ctx.terrain_offset_x) * 32 + 16);
        return stamp_px(x, y, name);
    }
    template <class T>
    void shuffled(std::vector<T>& v) {
        shuffle.shuffle(v);
    }

    // Used when the map has no zones: each column with land and at least one suited name is a
    // candidate.
    void simple() {
        if (ctx.names.empty()) return;
        struct Cand {
            int64_t tx;
            int y;
            std::vector<std::string> names;
        };
        std::vector<Cand> cands;
        for (int64_t tx = 0; tx < tw(); ++tx) {
            const int y = height_at(tx);
            if (y >= ctx.terrain_height) continue;
            auto s = suited(ctx.names, slope(tx));
            if (!s.empty()) cands.push_back({tx, y, std::move(s)});
        }
        // Candidates are gathered from left to right; without the shuffle the target would be used
        // up on the left side.
        shuffled(cands);
        std::vector<int64_t> used;
        for (const Cand& c : cands) {
            if (placed >= target) break;
            const bool near = std::any_of(used.begin(), used.end(), [&](int64_t u) { return std::llabs(u - c.tx) < 4; });
            if (near) continue;
            const std::string name = pick(c.names, c.tx, c.y);
            // A column is marked used only if something was stamped, so a failed one does not
            // block its neighbours.
            if (stamp_tile(ctx.terrain_offset_x + c.tx, c.y, name)) used.push_back(c.tx);
        }
    }
    void fixed(const MapDoodadZone& z) {
        // The chance is drawn before the list of names is looked at, so a zone with no names still
        // uses one draw.
        if (picks.next_real() > z.spawn_chance) return;
        const auto names = z.get_allowed_doodads();
        if (names.empty()) return;
        int64_t y;
        if (z.use_fixed_y) {
            y = z.fixed_y;
        } else {
            // fixed_x is in map pixels; it becomes a terrain column, clamped so that a spot beside
            // the terrain takes the height of the nearest edge column.
            const int64_t tc = std::clamp<int64_t>(z.fixed_x / 32 - ctx.terrain_offset_x, 0, tw() - 1);
            y = size_t(tc) < ctx.height_map.size() ? int64_t(ctx.height_map[size_t(tc)]) * 32 : int64_t(ctx.map_height) * 32;
        }
        // A plain even choice; the height and side weights do not apply to fixed spots.
        const std::string& name = names[picks.next_u32() % names.size()];
        stamp_px(z.fixed_x, y, name);
    }
    void zone(const MapDoodadZone& z) {
        const auto names = z.get_allowed_doodads();
        if (names.empty() || z.doodad_count <= 0) return;
        const double third = double(tw()) / 3.0;
        const int64_t o = ctx.terrain_offset_x;
        // Covers the whole terrain unless the zone names a third. With 100 columns, left is 0 to
        // 32, centre 33 to 65 and right 66 to 99, with no column shared or left out.
        int64_t first = o, end = o + tw();
        if (z.zone == MapDoodadZone::Zone::LEFT) end = o + int64_t(third);
        if (z.zone == MapDoodadZone::Zone::CENTER) {
            first = o + int64_t(third);
            end = o + int64_t(2.0 * third);
        }
        if (z.zone == MapDoodadZone::Zone::RIGHT) first = o + int64_t(2.0 * third);
        struct Cand {
            int64_t mc;
            int y;
            std::vector<std::string> names;
        };
        std::vector<Cand> cands;
        for (int64_t mc = first; mc < end; ++mc) {
            const int64_t tc = mc - o;
            if (tc < 0 || tc >= tw() || size_t(tc) >= ctx.height_map.size()) continue;
            auto s = suited(names, slope(tc));
            if (!s.empty()) cands.push_back({mc, ctx.height_map[size_t(tc)], std::move(s)});
        }
        shuffled(cands);
        std::vector<int64_t> used;
        int mine = 0;
        for (const Cand& c : cands) {
            // Two limits hold at once: the zone's own count and the target shared by the whole
            // call.
            if (mine >= z.doodad_count || placed >= target) break;
            const bool near =
                std::any_of(used.begin(), used.end(), [&](int64_t u) { return std::llabs(u - c.mc) < z.min_spacing; });
            if (near) continue;
            // The pick expects a terrain column, so the map offset is taken off again.
            const std::string name = pick(c.names, c.mc - o, c.y);
            if (stamp_tile(c.mc, c.y, name)) {
                used.push_back(c.mc);
                ++mine;
            }
        }
    }
};

}  // namespace

// Names absent from this table keep a weight of 1 wherever they stand.
std::map<std::string, FallbackDoodads::Weight> FallbackDoodads::default_weights() {
    return {{"tree", {2, 0}}, {"bigtree", {2, 0}}, {"bush", {1, 0}},  {"hut", {1, 0}},
            {"castle", {2, 3}}, {"tower", {1, 0}}, {"fence", {1, 0}}, {"signpost", {1, 0}}};
}

// Height in pixels at px, measured from the terrain's left edge, read from evenly spread samples
// with cosine easing between them. Outside the sampled span the first or last sample holds, and no
// result lies below the map's bottom.
int FallbackDoodads::surface_y_px_classic(const Context& ctx, int64_t px) {
    const int64_t mh = int64_t(ctx.map_height) * 32;
    const auto& P = ctx.pixel_height_map;
    if (P.empty()) return int(mh);
    const int t = ctx.classic_type;
    const int64_t m = (t == 4 || t == 5 || t == 8 || t == 9) ? 0 : 32;
    const int64_t start = m, end = int64_t(ctx.terrain_width) * 32 - m;
    const int64_t n = int64_t(P.size());
    if (px <= start) return int(std::min<int64_t>(P.front(), mh));
    if (px >= end || n < 2) return int(std::min<int64_t>(P.back(), mh));
    // Turns px into a fractional sample index. With a span of 3200 px and 101 samples, px 1616
    // gives 50.5, halfway between samples 50 and 51, where the easing yields their mean.
    const double u = double(px - start) / double(std::max<int64_t>(1, end - start)) * double(n - 1);
    // Held to n - 2 so that sample i + 1 exists.
    const int64_t i = std::clamp<int64_t>(int64_t(u), 0, n - 2);
    const double g = (1.0 - DetMath::cos((u - double(i)) * DetMath::PI_D)) / 2.0;
    const int64_t v = int64_t(double(P[size_t(i)]) + double(P[size_t(i + 1)] - P[size_t(i)]) * g);
    return int(std::clamp<int64_t>(v, 0, mh));
}

int FallbackDoodads::stamp(const RgbaView& image, const Context& ctx) {
    // Looking up a name needs the picture table, so nothing can be placed without it.
    if (ctx.pictures == nullptr) return 0;
    Run run{ctx, image, default_weights(), 0.0, 0, 0,
            Pcg32(static_cast<uint64_t>(ctx.map_seed + PLACEMENT_SEED_OFFSET)),
            Pcg32(static_cast<uint64_t>(ctx.map_seed), SHUFFLE_STREAM)};
    Pcg32 count(static_cast<uint64_t>(ctx.map_seed + COUNT_SEED_OFFSET));
    // A minimum above the maximum is lowered to it, which keeps the range in order.
    run.target = int(count.range_int(std::min(ctx.min_total, ctx.max_total), ctx.max_total));
    if (!ctx.height_map.empty()) {
        double sum = 0.0;
        for (int32_t v : ctx.height_map) sum += v;
        // The average is what pick() compares against to tell high ground from low; it must be set
        // before any stamping.
        run.avg_height = sum / double(ctx.height_map.size());
    }
    if (ctx.zones.empty()) {
        run.simple();
    } else {
        // Fixed spots go first, so area zones cannot use up the target before them.
        for (const MapDoodadZone* z : ctx.zones) {
            if (run.placed >= run.target) break;
            if (z->enabled && !z->block_doodads && z->use_fixed_position) run.fixed(*z);
        }
        for (const MapDoodadZone* z : ctx.zones) {
            if (run.placed >= run.target) break;
            if (z->enabled && !z->block_doodads && !z->use_fixed_position) run.zone(*z);
        }
    }
    Log::info("Fallback doodads: placed ", run.placed, " of ", run.target);
    return run.placed;
}

}  // namespace qel
