/*
 * Runs the column as a shot that stays in place. The first tick with a living caster ends any
 * other column, fixes the foot and creates the leaf field; from then on each tick pushes shots,
 * repels units and emits leaves round the same _base. During a hold the field calls back into
 * hold_tick, which emits leaves and moves no unit or shot. _end closes both halves, flagging the
 * field and removing the shot.
 */
#include "fields/NaturesWrathBehavior.h"

#include <cmath>
#include <memory>
#include <vector>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "fields/LeafField.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

void NaturesWrathBehavior::setup(Projectile& p) {
    p.add_to_group("natures_wrath");
    p.monitoring = false;
}

double NaturesWrathBehavior::_arena_height(const Projectile& p) const {
    const PixelTerrain* t = p.game_ref ? p.game_ref->terrain() : nullptr;
    return t ? static_cast<double>(t->height) : NO_MAP_HEIGHT;
}

void NaturesWrathBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    // 1.
    if (p.has_exploded) return;
    // 2. A minion caster's health is its creature_hp.
    if (!p.owner_player.alive() || p.owner_player.hp() <= 0) {
        _end(p);
        return;
    }
    // 3.
    if (!_placed) _set_up(p);
    if (!p.game_ref) return;
    // 4.
    ++_t;
    _push_shots(p);
    _repel_units(p);
    if (LeafField* f = _field.get()) f->emit_column(*p.game_ref, _base, _t, _arena_height(p));
}

void NaturesWrathBehavior::_set_up(Projectile& p) {
    _placed = true;
    Combat* game = p.game_ref;
    if (!game) return;
    // 1. One column in the match at a time.
    for (Projectile* other : game->shots()) {
        if (other == &p || other->due_free() || !other->is_in_group("natures_wrath")) continue;
        // The other column is ended through its own behaviour so that its field gets emitter_gone;
        // without that flag the field would not free itself.
        if (auto* b = dynamic_cast<NaturesWrathBehavior*>(other->behavior_node.get())) b->_end(*other);
    }
    // 2.
    PixelTerrain* map = game->terrain();
    // The digging has to come before the foot scan below, which then passes through ground removed
    // here.
    if (map) {
        for (Projectile* mine : game->shots())
            if (!mine->due_free() && !mine->has_exploded && mine->is_in_group("thorn_mines"))
                game->_dig_circle(mine->position, MINE_DIG);
    }
    // 3.
    const int x = static_cast<int>(std::trunc(p.position.x));
    const int h = map ? map->height : static_cast<int>(NO_MAP_HEIGHT);
    int y = 0;
    while (y < h && !(map && map->is_solid(x, y))) ++y;
    _base = Point2{static_cast<double>(x), static_cast<double>(y)};
    p.position = _base;
    // 4.
    game->storms.release_persistent_emitter(&p);
    // 5.
    auto field = std::make_unique<LeafField>();
    // The callback holds a raw this, so it asks the shot's reference first and does nothing once
    // that is empty.
    ObjectRef<Projectile> self(&p);
    field->on_hold = [this, self](double dt) {
        if (Projectile* q = self.get()) hold_tick(*q, dt);
    };
    const int at = p.index_in_parent();
    _field = game->container_node().add(std::move(field), at >= 0 ? at + 1 : -1);
}

void NaturesWrathBehavior::_push_shots(Projectile& p) {
    for (Projectile* q : p.game_ref->shots()) {
        if (q == &p || q->due_free() || q->has_exploded || q->is_mine || q->is_stuck || !q->spell) continue;
        if (q->spell->behavior_owns_movement || q->is_in_group("thorn_mines")) continue;
        const double dx = q->position.x - _base.x;
        if (q->position.y >= _base.y || std::fabs(dx) >= REACH) continue;
        // y grows downward, so subtracting lifts. The push adds up tick by tick: ten ticks give
        // 3.125 upward and 2.5 outward, and a shot exactly on the axis goes right.
        q->vel_y -= LIFT;
        if (dx >= 0) q->vel_x += PUSH;
        else q->vel_x -= PUSH;
    }
}

void NaturesWrathBehavior::_repel_units(Projectile& p) {
    std::vector<std::pair<PixelMover*, UnitRef>> units;
    for (Player* w : p.game_ref->players())
        if (w && w->mover) units.emplace_back(w->mover.get(), UnitRef(w));
    for (Creature* c : p.game_ref->creatures())
        if (c && c->mover) units.emplace_back(c->mover.get(), UnitRef(c));
    for (auto& [m, u] : units) {
        // Units standing on the ground are left alone unless they are in flight mode.
        if (!u.alive() || (m->on_ground && !m->flight_mode)) continue;
        const Point2 at = u.position();
        const double dx = at.x - _base.x;
        if (at.y >= _base.y || std::fabs(dx) >= REACH) continue;
        // Inward speed is worn down by 0.5 a tick and reversed once below 1.25: from 3.0, four
        // ticks bring it to 1.0 and the fifth sets -3.75.
        if (dx < 0 && m->vel_x > 0) {
            m->vel_x = m->vel_x < REPEL_SLOW ? -REPEL_KICK : m->vel_x - REPEL_DRAG;
        } else if (dx >= 0 && m->vel_x < 0) {
            m->vel_x = m->vel_x > -REPEL_SLOW ? REPEL_KICK : m->vel_x + REPEL_DRAG;
        }
        // Cleared for every unit that got this far, even one whose speed did not change.
        m->frozen = false;
    }
}

void NaturesWrathBehavior::_end(Projectile& p) {
    p.has_exploded = true;
    if (LeafField* f = _field.get()) f->emitter_gone = true;
    p.remove_silently();
}

void NaturesWrathBehavior::hold_tick(Projectile& p, double delta) {
    LeafField* f = _field.get();
    if (p.has_exploded || !f || !p.game_ref) return;
    _hold_acc += delta;
    while (_hold_acc >= LeafField::TICK) {
        _hold_acc -= LeafField::TICK;
        // Hold steps are counted apart from _t, so the sway goes on while the live count stands
        // still: 100 live ticks and 3 hold steps emit with t = 103.
        ++_hold_t;
        f->emit_column(*p.game_ref, _base, _t + _hold_t, _arena_height(p));
    }
}

}  // namespace qel
