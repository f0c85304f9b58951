/*
 * Runs a chain as a queue of hops: a hop picks its target, hurts it, records a bolt and hands its
 * successor the reduced damage and the longer struck list. The explosion handler runs the first
 * hop directly, and the rest wait in _queue for flush(). Combat::end_of_tick() calls flush(), and
 * so does a deferred call when the container sits in a scene tree; whichever comes second finds
 * the queue empty.
 */
#include "combat/ChainLightning.h"

#include <algorithm>
#include <bit>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "platform/scene/Node.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {
constexpr double QUARTER_TURN = 1.5707963267948966;
}  // namespace

void ChainLightning::_on_chain_lightning_exploded(Point2 pos, const SpellPtr& spell) {
    if (!spell || !spell->chain_lightning) return;
    // The first hop already pays the falloff: with damage_max 50 and a falloff of 0.5 the hops
    // deal 25, 12 and 6.
    _process_chain_lightning(pos, spell, std::min(spell->chain_count, MAX_HOPS), spell->damage_max, {});
}

UnitRef ChainLightning::nearest_target(Point2 from, double radius, const std::vector<UnitRef>& already_hit) const {
    UnitRef best;
    double best_d = radius;
    const auto struck = [&](const UnitRef& u) {
        return std::any_of(already_hit.begin(), already_hit.end(), [&](const UnitRef& h) { return h.same(u); });
    };
    const auto consider = [&](const UnitRef& u) {
        if (!u.alive() || struck(u)) return;
        const double d = DetMath::dist(from, u.position());
        if (d < best_d) {
            best_d = d;
            best = u;
        }
    };
    UnitMatch& m = _combat.match();
    for (int s = 0; s < m.seat_count(); ++s) {
        Player* p = m.player(s);
        if (!p || m.player_dead(s)) continue;
        consider(UnitRef(p));
    }
    for (Creature* c : _combat.creatures())
        if (c) consider(UnitRef(c));
    return best;
}

void ChainLightning::_process_chain_lightning(Point2 from_pos, const SpellPtr& spell, int chains_left,
                                              int current_damage, std::vector<UnitRef> already_hit) {
    if (!spell || chains_left <= 0) return;
    const UnitRef target = nearest_target(from_pos, spell->chain_radius, already_hit);
    // The nearest unit is picked before the water is looked at, so a dry unit a little further off
    // is not tried instead.
    if (!target.alive() || target.under_water()) return;
    const int damage = static_cast<int>(current_damage * spell->chain_damage_falloff);
    // A hop worn down to 0 still draws its bolt and passes the chain on; it just hurts nobody and
    // leaves no entry in hop_damages.
    if (damage > 0) {
        if (Player* p = target.player()) p->take_damage(damage);
        else if (Creature* c = target.creature()) c->take_damage(damage);
        hop_damages.push_back(damage);
    }
    // The struck unit may have been freed by its own damage rule.
    const Point2 to = target.alive() ? target.position() : from_pos;
    _spawn_lightning_bolt(from_pos, to, *spell);
    already_hit.push_back(target);
    _defer(Hop{to, spell, chains_left - 1, damage, std::move(already_hit)});
}

void ChainLightning::_defer(Hop hop) {
    // Dropping a spent hop here keeps pending() from reporting a chain that has nothing left to
    // do.
    if (hop.chains_left <= 0) return;
    _queue.push_back(std::move(hop));
    Node& node = _combat.container_node();
    // The flag keeps several hops from scheduling several flushes. Outside a tree nothing is
    // scheduled and the hop waits for the end of the tick.
    if (!_flush_scheduled && node.is_inside_tree()) {
        _flush_scheduled = true;
        node.call_deferred([this] { flush(); });
    }
}

void ChainLightning::flush() {
    _flush_scheduled = false;
    while (!_queue.empty()) {
        // Taken off the queue before it runs, because the hop may push its successor onto the same
        // queue.
        Hop h = std::move(_queue.front());
        _queue.pop_front();
        _process_chain_lightning(h.from, h.spell, h.chains_left, h.current_damage, std::move(h.already_hit));
    }
}

void ChainLightning::_spawn_lightning_bolt(Point2 from, Point2 to, const Spell& spell) {
    Bolt b;
    b.spell_id = spell.spell_id;
    b.made_frame = _combat.match().sim_frame();
    const Vec2 dir = DetMath::norm(Point2{to.x - from.x, to.y - from.y});
    const Vec2 perp = DetMath::rotated(dir, QUARTER_TURN);
    for (int i = 0; i < BOLT_POINTS; ++i) {
        const double t = static_cast<double>(i) / (BOLT_POINTS - 1);
        Point2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        // The first and last points stay exactly on the two ends; only the inner ones are shifted
        // sideways.
        if (i > 0 && i < BOLT_POINTS - 1) {
            const double off = _combat.match().randf_range(-BOLT_JITTER, BOLT_JITTER);
            p.x += perp.x * off;
            p.y += perp.y * off;
        }
        b.points[i] = p;
    }
    bolts.push_back(b);
    // Only the recent ones matter to the drawing; the list stays small.
    constexpr size_t KEEP = 32;
    if (bolts.size() > KEEP) bolts.erase(bolts.begin(), bolts.begin() + static_cast<long>(bolts.size() - KEEP));
}

std::vector<int64_t> ChainLightning::hash_entries() const {
    std::vector<int64_t> out{static_cast<int64_t>(_queue.size())};
    for (const Hop& h : _queue)
        out.insert(out.end(), {std::bit_cast<int64_t>(h.from.x), std::bit_cast<int64_t>(h.from.y), h.chains_left,
                               h.current_damage, static_cast<int64_t>(h.already_hit.size())});
    return out;
}

}  // namespace qel
