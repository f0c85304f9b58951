#include "spells/arcane/ArcaneTowerFountain.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/TowerShape.h"
#include "spells/ChildLaunch.h"
#include "spells/effects/Energiser.h"
#include "units/AimMeter.h"
#include "units/Player.h"

namespace qel {

Projectile* ArcaneTowerFountain::start(Combat& game, const UnitRef& tower) {
    if (!tower.player()) return nullptr;
    Projectile* p = game._make_projectile(tower.position());
    if (!p) return nullptr;
    auto carrier = std::make_shared<Spell>();
    carrier->spell_name = "Arcane Tower Fountain";
    carrier->behavior_owns_movement = true;
    p->setup_with_spell(carrier, {1.0, 0.0}, 0.0, game.terrain(), UnitRef{});
    p->vel_x = 0.0;
    p->vel_y = 0.0;
    p->monitoring = false;
    p->game_ref = &game;
    auto fountain = std::make_unique<ArcaneTowerFountain>();
    fountain->tower = tower;
    fountain->_arrow_record = ChildLaunch::record("Spells/Book of Arcane/Spells/arcane_arrow_bolt");
    p->behavior_node = std::move(fountain);
    game.active_projectiles.emplace_back(p);
    return p;
}

void ArcaneTowerFountain::install() {
    Combat::tower_fountain_start = [](Combat& game, const UnitRef& tower) { start(game, tower); };
}

int ArcaneTowerFountain::pool() const {
    const Player* w = tower.alive() ? tower.player() : nullptr;
    return w && w->is_in_tower ? w->tower_hp : 0;
}

void ArcaneTowerFountain::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    Player* w = tower.alive() ? tower.player() : nullptr;
    if (!w) {
        p.remove_silently();
        return;
    }
    if (pool() > 0) {
        --w->tower_hp;
        if (w->tower_hp <= 0) w->_exit_tower();
        else w->hp_changed.emit(w->hp + w->tower_hp, w->MAX_HP + w->tower_max_hp);
    }
    ++_age;
    _update_beam();
    if ((_age & THROW_MASK) != 0) return;
    if (pool() > 0) {
        _arrow(p);
        return;
    }
    if (_age > DRY_AGE) p.remove_silently();
}

void ArcaneTowerFountain::_arrow(Projectile& p) {
    Combat* game = p.game_ref;
    Player* w = tower.player();
    if (!game || !w || !_arrow_record) return;
    const double height = w->tower_shape ? w->tower_shape->size : w->CHARACTER_SIZE;
    const Point2 feet{w->position.x, w->position.y + w->CHARACTER_SIZE / 2.0};
    ChildLaunch::Child c;
    c.record = Energiser::boosted(_arrow_record, game, tower);
    c.at = {feet.x, feet.y - height - 8.0};
    c.velocity = {arrow_vx(_age), ARROW_RISE16 / 16.0};
    c.owner = tower;
    c.map = game->terrain();
    Projectile* arrow = ChildLaunch::launch(game, c, ChildLaunch::Register::ANNOUNCE);
    if (!arrow) return;
    arrow->homing_target_pos = {feet.x, HOMING_Y};
    game->_on_carpet_bomb_dropped(arrow);
    ++_arrows;
}

void ArcaneTowerFountain::_update_beam() {
    beam = beam_strength(_age);
    if (!aim_known)
        if (const Player* w = tower.player()) {
            const Vec2 o = AimMeter::origin(w->aim_body());
            aim_point = {o.x, o.y};
            aim_known = true;
        }
}

}  // namespace qel
