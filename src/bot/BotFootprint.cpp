#include "bot/BotFootprint.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace qel {

namespace {

// The shots' own whole-pixel cells of the turn, kept in the bots' form.
BotFootprint::Pixels pixels_of(const Silhouette::Cells& cells) {
    BotFootprint::Pixels out;
    out.at.reserve(cells.offsets.size());
    for (const Vec2i& o : cells.offsets) out.at.push_back({o.x, o.y});
    out.x0 = cells.x0;
    out.x1 = cells.x1;
    out.y0 = cells.y0;
    out.y1 = cells.y1;
    return out;
}

struct Turns {
    Silhouette::TablePtr table;  // held, so its address is never reused while cached
    std::array<std::unique_ptr<BotFootprint::Pixels>, Silhouette::TURN_STEPS> turns;
    std::optional<double> reach;
};

// Footprint tables are made per picture; a content reload makes new ones.
constexpr size_t MAX_TABLES = 256;

}  // namespace

const std::vector<ptrdiff_t>& BotFootprint::Pixels::alphas_on(int width) const {
    if (_width != width) {
        _alphas.clear();
        _alphas.reserve(at.size());
        for (const Offset& o : at)
            _alphas.push_back((static_cast<ptrdiff_t>(o.y) * width + static_cast<ptrdiff_t>(o.x)) * 4);
        _width = width;
    }
    return _alphas;
}

const std::vector<std::vector<uint64_t>>& BotFootprint::Pixels::layers() const {
    if (_layers_made) return _layers;
    _layers_made = true;
    if (at.empty() || x1 - x0 >= 64) return _layers;
    const size_t rows = static_cast<size_t>(y1 - y0 + 1);
    for (const Offset& o : at) {
        const size_t r = static_cast<size_t>(o.y - y0);
        const uint64_t bit = uint64_t{1} << (o.x - x0);
        // The first layer without this pixel takes it.
        size_t k = 0;
        while (k < _layers.size() && (_layers[k][r] & bit)) ++k;
        if (k == _layers.size()) _layers.emplace_back(rows, uint64_t{0});
        _layers[k][r] |= bit;
    }
    return _layers;
}

BotFootprint::Sums BotFootprint::solid_sums(const BotSolidRows* rows, const PixelTerrain& t, const Pixels& p, int px,
                                            int py) {
    Sums s;
    if (!rows || p.layers().empty()) {
        const uint8_t* a = alpha_at(t, px, py);
        const std::vector<ptrdiff_t>& d = p.alphas_on(t.width);
        for (size_t i = 0; i < d.size(); ++i) {
            if (!solid_alpha(a[d[i]])) continue;
            s.x += px + p.at[i].x;
            s.y += py + p.at[i].y;
            ++s.n;
        }
        return s;
    }
    const int x = px + p.x0, y = py + p.y0;
    for (const std::vector<uint64_t>& layer : p.layers()) {
        const uint64_t* row = rows->row(y);
        for (size_t r = 0; r < layer.size(); ++r, row += rows->stride()) {
            uint64_t m = BotSolidRows::window(row, x) & layer[r];
            while (m) {
                s.x += x + std::countr_zero(m);
                s.y += y + static_cast<int>(r);
                ++s.n;
                m &= m - 1;
            }
        }
    }
    return s;
}

namespace {

// The cached entry of a table (made on first use).
Turns& turns_of(const Silhouette::TablePtr& table) {
    static std::map<const Silhouette::TurnTable*, Turns> cache;
    // A flight asks for its rim's and its whole shape's tables step after
    // step: the last two found are kept, and forgotten whenever tables go.
    struct Found {
        const Silhouette::TurnTable* table = nullptr;
        Turns* turns = nullptr;
    };
    static std::array<Found, 2> found;
    Turns* turns = nullptr;
    if (found[0].table == table.get()) {
        turns = found[0].turns;
    } else if (found[1].table == table.get()) {
        std::swap(found[0], found[1]);
        turns = found[0].turns;
    } else {
        auto it = cache.find(table.get());
        if (it == cache.end()) {
            // Tables no one else holds any more go; a caller's table stays, so
            // offsets it was given stay valid while it holds the table.
            if (cache.size() >= MAX_TABLES) {
                std::erase_if(cache, [](const auto& e) { return e.second.table.use_count() == 1; });
                found = {};
            }
            it = cache.emplace(table.get(), Turns{table, {}, std::nullopt}).first;
        }
        turns = &it->second;
        found[1] = found[0];
        found[0] = {table.get(), turns};
    }
    return *turns;
}

}  // namespace

const BotFootprint::Pixels& BotFootprint::of(const Silhouette::TablePtr& table, int heading) {
    if (!table) {
        static const Pixels disc = [] {
            Silhouette::TurnTable unturned;
            unturned.turns[0] = Silhouette::default_disc();
            return pixels_of(Silhouette::cells_of(unturned, 0));
        }();
        return disc;
    }
    Turns* turns = &turns_of(table);
    const int step = ((heading % Silhouette::TURN_STEPS) + Silhouette::TURN_STEPS) % Silhouette::TURN_STEPS;
    std::unique_ptr<Pixels>& slot = turns->turns[static_cast<size_t>(step)];
    if (!slot) slot = std::make_unique<Pixels>(pixels_of(Silhouette::cells_of(*table, step)));
    return *slot;
}

double BotFootprint::reach(const Silhouette::TablePtr& table) {
    if (!table) {
        static const double disc = Silhouette::reach(Silhouette::default_disc());
        return disc;
    }
    Turns& turns = turns_of(table);
    if (!turns.reach) turns.reach = Silhouette::reach(Silhouette::turn_of(*table, 0));
    return *turns.reach;
}

}  // namespace qel
