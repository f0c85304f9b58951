/*
 * Keeps a `Projectile` under the home node for each shot id in the current frame's rows. `show`
 * makes or moves the copies that the rows name, then frees those they no longer name. When the
 * rows are not an array or the home node is gone, no id counts as seen and every copy goes.
 */
#include "replay/ShotCopies.h"

#include <algorithm>
#include <set>

#include "combat/Projectile.h"

namespace qel {

namespace {

constexpr double FAR = 1e6;

bool row_ok(const nlohmann::json& row) {
    if (!row.is_array() || row.size() < 5 || !row[0].is_number_integer() || !row[1].is_number_integer()) return false;
    return row[2].is_number() && row[3].is_number() && row[4].is_number();
}

}  // namespace

ShotCopies::ShotCopies(Node& home, SpellOf spell_of) : _home(&home), _spell_of(std::move(spell_of)) {}

ShotCopies::~ShotCopies() {
    for (auto& [id, ref] : _copies) _free(ref.get());
}

Projectile* ShotCopies::copy(int64_t id) const {
    const auto it = _copies.find(id);
    return it == _copies.end() ? nullptr : it->second.get();
}

float ShotCopies::turn_of(const Projectile& shot) {
    const nlohmann::json& t = shot.get_tag(TURN_TAG);
    return t.is_number() ? t.get<float>() : 0.0f;
}

void ShotCopies::show(const nlohmann::json& rows) {
    Node* home = _home.get();
    std::set<int64_t> seen;
    if (home && rows.is_array())
        for (const auto& row : rows) {
            if (!row_ok(row)) continue;
            const int64_t id = row[0].get<int64_t>();
            // The first good row of an id wins; later ones in the same frame are skipped.
            if (!seen.insert(id).second) continue;
            const Point2 at{std::clamp(row[2].get<double>(), -FAR, FAR), std::clamp(row[3].get<double>(), -FAR, FAR)};
            Projectile* p = copy(id);
            if (!p) {
                // Copies this frame will drop still count towards the limit, as they are freed
                // only after the rows.
                if (_copies.size() >= MAX_COPIES) continue;
                // The spell is set before the copy enters the match, so its look is built at once.
                auto made = std::make_unique<Projectile>();
                made->spell = _spell_of ? _spell_of(row[1].get<int64_t>()) : nullptr;
                made->is_authoritative = false;
                made->monitoring = false;
                made->set_tag(TAG, true);
                made->position = at;
                p = home->add(std::move(made));
                _copies[id] = p;
            }
            p->_net_pos = at;
            p->position = at;
            // The row gives the turn in hundredths: 157 is kept as 1.57.
            p->set_tag(TURN_TAG, std::clamp(row[4].get<double>(), -FAR, FAR) / 100.0);
        }
    for (auto it = _copies.begin(); it != _copies.end();) {
        // An entry whose node is already gone is erased too; `_free` accepts its null.
        if (it->second.get() && seen.count(it->first)) {
            ++it;
            continue;
        }
        _free(it->second.get());
        it = _copies.erase(it);
    }
}

void ShotCopies::_free(Projectile* p) {
    Node* home = _home.get();
    if (!p) return;
    // A copy still under the home node is destroyed on return, when the owner handed back by
    // `remove_child` goes out of scope. Otherwise it is only queued for freeing.
    if (home && p->parent() == home) {
        // Out of the match at once: the copy's look ends with it, showing no blast.
        std::unique_ptr<Node> gone = home->remove_child(p);
        return;
    }
    p->queue_free();
}

}  // namespace qel
