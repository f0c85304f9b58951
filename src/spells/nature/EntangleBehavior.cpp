/*
 * Spins a flying shot and, when it explodes, picks one unit to bind. on_explode() gathers the
 * eligible players first and the creatures after them, keeps the one whose centre is nearest, and
 * passes it to Vine::wrap(). The tag that Vine sets is what keeps a bound unit out of later picks.
 */
#include "spells/nature/EntangleBehavior.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "spells/BehaviourPictures.h"
#include "spells/nature/Vine.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

void EntangleBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    spin += SPIN_PER_TICK;
    sprite_spin = spin;
}

void EntangleBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    Combat* g = p.game_ref;
    if (!g) return;
    std::vector<UnitRef> units;
    const std::vector<Player*> seats = g->players();
    for (size_t s = 0; s < seats.size(); ++s) {
        Player* w = seats[s];
        if (!w || w->is_being_freed() || g->match().player_dead(static_cast<int>(s)) || w->has_tag(Vine::TAG)) continue;
        units.emplace_back(w);
    }
    for (Creature* c : g->creatures()) {
        if (!c || c->is_being_freed() || c->creature_type_id == EXEMPT_STATE || c->has_tag(Vine::TAG)) continue;
        units.emplace_back(c);
    }
    UnitRef best;
    double best_d = 0.0;
    for (const UnitRef& u : units) {
        const double d = DetMath::dist(u.position(), position);
        // Half the unit's size extends the reach: with radius 20, a 32 px unit is caught up to 36
        // px from its centre.
        if (d > radius + u.size() / 2.0) continue;
        // The strict comparison keeps the earlier unit on a tie, so the order in which the list
        // was filled decides.
        if (!best.alive() || d < best_d) {
            best = u;
            best_d = d;
        }
    }
    if (!best.alive()) return;
    // The vines are drawn with the record's own seed picture (none: the plain fallback).
    const TextureHandle texture = p.spell && p.spell->projectile_texture
                                      ? BehaviourPictures::texture(p.spell->projectile_texture.path)
                                      : TextureHandle{};
    Vine::wrap(*g, best, texture);
}

}  // namespace qel
