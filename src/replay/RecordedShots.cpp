/*
 * Each call to rows first drops the shots that no longer exist, then matches the live ones to
 * their remembered id and angle and writes one row for each.
 */
#include "replay/RecordedShots.h"

#include <algorithm>
#include <cmath>

#include "combat/Projectile.h"
#include "replay/ShotHeading.h"

namespace qel {

namespace {

// llround has no defined result for values outside its range, so the value is clamped first; NaN
// and infinity become 0.
int64_t rounded(double v) { return std::isfinite(v) ? std::llround(std::clamp(v, -1e9, 1e9)) : 0; }

}  // namespace

RecordedShots::RecordedShots(Shots shots) : _shots(std::move(shots)) {}

RecordedShots::Shots RecordedShots::none() {
    return [] { return std::vector<Projectile*>(); };
}

nlohmann::json RecordedShots::rows(const SpellIndex& spell_index) {
    nlohmann::json out = nlohmann::json::array();
    // Shots that have left are forgotten; their ids are not given again.
    std::erase_if(_seen, [](const Seen& s) { return !s.shot.get(); });
    for (Projectile* p : _shots ? _shots() : std::vector<Projectile*>()) {
        if (!p || !p->spell || p->has_exploded || p->due_free()) continue;
        auto it = std::find_if(_seen.begin(), _seen.end(), [p](const Seen& s) { return s.shot.get() == p; });
        if (it == _seen.end()) {
            _seen.push_back({ObjectRef<Projectile>(p), _next_id++, 0.0f});
            // push_back may move the vector's storage, so the iterator is taken afresh.
            it = _seen.end() - 1;
        }
        // Each heading builds on the one before, so rows should run exactly once per recorded
        // frame.
        it->turn = ShotHeading::next(it->turn, *p);
        out.push_back(nlohmann::json::array({it->id, spell_index(p->spell.get()), rounded(p->position.x),
                                             rounded(p->position.y), rounded(double(it->turn) * 100.0)}));
    }
    return out;
}

}  // namespace qel
