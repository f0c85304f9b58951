/*
 * Turns a map and a seed into one feet position per seat. Candidate columns are probed for ground
 * first, then seats draw from them in seat order with a single generator, so the order of draws is
 * part of the result. A seat that finds no candidate left is stacked above an earlier seat, or put
 * at a fixed point if it is the first.
 */
#include "core/SpawnRules.h"

#include "core/ClassicRNG.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "platform/log/Log.h"

namespace qel {

int SpawnRules::landing(const PixelMover& probe, int x, int height) {
    const int r = probe.radius;
    int y = TOP;
    // y is the feet row, so the disc's centre lies r above it. A column already blocked at the
    // start row is refused.
    if (probe._cells_hit(x, y - r, false)) return -1;
    while (y < height - BOTTOM_MARGIN && !probe._cells_hit(x, y + 1 - r, false)) ++y;
    // With height 600, row 536 is refused, so the lowest spot possible is 535.
    if (y >= height - BOTTOM_MARGIN) return -1;
    return y;
}

// Columns k = 0 .. columns-1 at base + span * (k + 1) / (columns + 1), retried
// with four more columns until `need` spots have ground or the column count
// reaches MAX_COLUMNS; the last try stands even when it falls short.
std::vector<Vec2i> SpawnRules::_columns(const PixelMover& probe, int height, int players, int need, int base,
                                        int span) {
    std::vector<Vec2i> spots;
    int columns = players;
    while (true) {
        spots.clear();
        for (int k = 0; k < columns; ++k) {
            // Two columns over a span of 1000 give 333 and 666 plus base, so neither edge is used.
            // The 64-bit product keeps a wide span from overflowing.
            const int x = static_cast<int>(int64_t{span} * (k + 1) / (columns + 1)) + base;
            const int y = landing(probe, x, height);
            if (y >= 0) spots.emplace_back(x, y);
        }
        // A need of 0, as for a side without seats, is met by the first try.
        if (static_cast<int>(spots.size()) >= need) break;
        columns += COLUMN_STEP;
        if (columns >= MAX_COLUMNS) break;
    }
    return spots;
}

Vec2i SpawnRules::_take(std::vector<Vec2i>& spots, size_t& left, ClassicRNG& rng) {
    const auto a = static_cast<size_t>(rng.next_bounded_fast(static_cast<int32_t>(left)));
    const Vec2i spot = spots[a];
    --left;
    // The last free spot fills the gap, so the first `left` entries remain the untaken ones. The
    // caller must ensure left is above 0.
    spots[a] = spots[left];
    return spot;
}

std::vector<Vec2i> SpawnRules::feet(PixelTerrain* terrain, int width, int height, int players, int64_t seed,
                                    const std::vector<int>& sides) {
    if (players < 1 || players > MAX_PLAYERS || width < 1 || height < 1) {
        Log::warn("SpawnRules: no spots for ", players, " seats on a ", width, " x ", height, " arena");
        return {};
    }
    PixelMover probe;
    probe.terrain = terrain;
    probe.radius = DISC_RADIUS;
    probe.player_collision_radius = DISC_RADIUS;

    std::vector<Vec2i> out;
    out.reserve(static_cast<size_t>(players));
    ClassicRNG rng(seed, SALT);
    auto stand_on_earlier = [&](int p) {
        // Needs p above 0, as only seats already placed can be stood on.
        const Vec2i under = out[static_cast<size_t>(rng.next_bounded_fast(p))];
        return Vec2i{under.x, under.y - STACK_UP};
    };

    if (sides.empty()) {
        std::vector<Vec2i> spots = _columns(probe, height, players, players, 0, width);
        if (spots.empty()) Log::warn("SpawnRules: no standing spot on the arena; seats are stacked");
        size_t left = spots.size();
        for (int p = 0; p < players; ++p) {
            if (left > 0)
                out.push_back(_take(spots, left, rng));
            else if (p > 0)
                out.push_back(stand_on_earlier(p));
            else
                out.emplace_back(width / 2, height / 2);
        }
        return out;
    }

    auto side_of = [&](int p) {
        // Side 1 is the right half and any other value the left; seats past the end of the list
        // alternate by parity.
        return static_cast<size_t>(p) < sides.size() ? (sides[static_cast<size_t>(p)] == 1 ? 1 : 0) : (p & 1);
    };
    int need[2] = {0, 0};
    for (int p = 0; p < players; ++p) ++need[side_of(p)];
    const int half = width / 2;
    std::vector<Vec2i> spots[2] = {_columns(probe, height, players, need[0], 0, half),
                                   _columns(probe, height, players, need[1], half, half)};
    size_t left[2] = {spots[0].size(), spots[1].size()};
    if (left[0] + left[1] == 0) Log::warn("SpawnRules: no standing spot on the arena; seats are stacked");
    for (int p = 0; p < players; ++p) {
        const int s = side_of(p);
        // A side that runs out never borrows from the other half's spots, though stacking may pick
        // an earlier seat of either side.
        if (left[s] > 0)
            out.push_back(_take(spots[s], left[s], rng));
        else if (p > 0)
            out.push_back(stand_on_earlier(p));
        else
            out.emplace_back(width / 4, height / 2);
    }
    return out;
}

}  // namespace qel
