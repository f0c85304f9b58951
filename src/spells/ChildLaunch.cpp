/*
 * Builds a child shot, fills it in, and then either announces it through its parent or wires its
 * signals and lists it with the match. It also fetches the records such children are launched
 * from.
 */
#include "spells/ChildLaunch.h"

#include <set>
#include <string>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/SpellLoader.h"
#include "platform/log/Log.h"

namespace qel {

Projectile* ChildLaunch::launch(Combat* game, const Child& child, Register how, Projectile* parent) {
    if (!game || !child.record) return nullptr;
    Projectile* p = game->_make_projectile(child.at);
    if (!p) return nullptr;
    p->setup_with_spell(child.record, child.direction, child.power, child.map, child.owner);
    // Set after setup_with_spell, so this velocity stands whatever the set-up made of direction
    // and power.
    p->vel_x = child.velocity.x;
    p->vel_y = child.velocity.y;
    p->game_ref = game;
    p->caster_kill_count = child.caster_kill_count;
    switch (how) {
        case Register::ANNOUNCE:
            // Emitted last, so listeners get a child whose velocity, game and kill count are
            // already set.
            if (parent) parent->child_projectile_spawned.emit(p);
            break;
        case Register::SELF:
        case Register::SELF_AND_MINES:
            // The handler holds the bare game pointer, so the match must outlive this connection.
            p->exploded.connect([game](Point2 at, double r, const Spell* s, UnitRef hit, Point2 v) {
                game->_on_projectile_exploded(at, r, s, hit, v);
            });
            if (how == Register::SELF_AND_MINES)
                p->became_mine.connect([game](Projectile* m) { game->_on_became_mine(m); });
            game->active_projectiles.emplace_back(p);
            break;
    }
    return p;
}

SpellPtr ChildLaunch::record(std::string_view path) {
    SpellPtr found = SpellLoader::fetch(path);
    if (!found) {
        static std::set<std::string> logged;
        if (logged.insert(std::string(path)).second) Log::error("Behaviour child record missing: " + std::string(path));
    }
    return found;
}

}  // namespace qel
