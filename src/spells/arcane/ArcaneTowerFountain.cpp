/*
 * Drains a tower's hit points one per step and throws arrows from its top while some remain.
 * start() builds a still carrier shot, attaches this behaviour and the beam to it and adds it to
 * the active shots; add_rules() makes that the match's answer. tick() drains first, then updates
 * the beam, then throws, so _age and pool() together decide what a step does.
 */
#include "spells/arcane/ArcaneTowerFountain.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/MatchRules.h"
#include "combat/Projectile.h"
#include "core/TowerShape.h"
#include "platform/gfx/Node2D.h"
#include "spells/ChildLaunch.h"
#include "spells/GlowSpot.h"
#include "spells/LensSpot.h"
#include "spells/effects/Energiser.h"
#include "units/AimMeter.h"
#include "units/Player.h"

namespace qel {

// The beam of light from the sky onto the tower, and the lens at its foot
// (drawing only): glow discs every 16 px from y -480 down to the aim point.
// Both are spots: the screen's piece views draw them.
class FountainBeam : public Node2D {
public:
    static constexpr float TOP = -480.0f;
    static constexpr float SPACING = 16.0f;
    static constexpr float RADIUS = 32.0f;

    FountainBeam() : Node2D("FountainBeam") {
        // Top level, so the points given to shine() count as world positions and not as offsets
        // from the carrier.
        set_top_level(true);
        auto beam = std::make_unique<GlowSpot>();
        _beam = beam.get();
        _beam->set_column(TOP, SPACING);
        _beam->set_radius(RADIUS);
        add(std::move(beam));
        auto lens = std::make_unique<LensSpot>();
        _lens = lens.get();
        add(std::move(lens));
        _beam->set_visible(false);
        _lens->set_visible(false);
    }
    void shine(Point2 at, int strength) {
        const bool on = strength > 0;
        const Vector2 place{static_cast<float>(at.x), static_cast<float>(at.y)};
        _beam->set_visible(on);
        _lens->set_visible(on);
        if (!on) return;
        _beam->set_position(place);
        _beam->set_intensity(2.0f * strength);
        _lens->set_position(place);
        _lens->set_radius(2.0f * strength);
        _lens->set_intensity(2.0f * strength);
    }

private:
    GlowSpot* _beam = nullptr;
    LensSpot* _lens = nullptr;
};

Projectile* ArcaneTowerFountain::start(Combat& game, const UnitRef& tower) {
    if (!tower.player()) return nullptr;
    Projectile* p = game._make_projectile(tower.position());
    if (!p) return nullptr;
    // The record is made here and the shot has no owner; its movement is left to the behaviour,
    // which never moves it, so the carrier stays where it was made.
    auto carrier = std::make_shared<Spell>();
    carrier->spell_name = "Arcane Tower Fountain";
    carrier->behavior_owns_movement = true;
    // The beam draws what shows; the carrier has no picture of its own.
    carrier->behavior_draws_visual = true;
    p->setup_with_spell(carrier, {1.0, 0.0}, 0.0, game.terrain(), UnitRef{});
    p->vel_x = 0.0;
    p->vel_y = 0.0;
    p->monitoring = false;
    p->game_ref = &game;
    auto fountain = std::make_unique<ArcaneTowerFountain>();
    fountain->tower = tower;
    fountain->_arrow_record = ChildLaunch::record("Spells/Book of Arcane/Spells/arcane_arrow_bolt");
    auto beam = std::make_unique<FountainBeam>();
    fountain->_beam = ObjectRef<FountainBeam>(beam.get());
    p->add(std::move(beam));
    p->behavior_node = std::move(fountain);
    game.active_projectiles.emplace_back(p);
    return p;
}

void ArcaneTowerFountain::add_rules(MatchRules& rules) {
    rules.tower_fountain_start = [](Combat& game, const UnitRef& tower) { start(game, tower); };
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
        // The drain comes before the throw test, so the last point buys no arrow: 10 points with
        // no other damage give arrows at ages 2 and 8, and at age 10 the pool is already empty.
        --w->tower_hp;
        if (w->tower_hp <= 0) w->_exit_tower();
        else w->hp_changed.emit(w->hp + w->tower_hp, w->MAX_HP + w->tower_max_hp);
    }
    ++_age;
    _update_beam();
    // Mask 5 lets through the ages whose remainder by 8 is 0 or 2.
    if ((_age & THROW_MASK) != 0) return;
    if (pool() > 0) {
        _arrow(p);
        return;
    }
    // Reached only on throw steps, so a dry fountain leaves at age 130 at the earliest; 129 has
    // bit 0 set.
    if (_age > DRY_AGE) p.remove_silently();
}

void ArcaneTowerFountain::_arrow(Projectile& p) {
    Combat* game = p.game_ref;
    Player* w = tower.player();
    if (!game || !w || !_arrow_record) return;
    // Without a tower shape the wendrel's own size is used, and the arrow starts 8 px above its
    // head.
    const double height = w->tower_shape ? w->tower_shape->size : w->CHARACTER_SIZE;
    const Point2 feet{w->position.x, w->position.y + w->CHARACTER_SIZE / 2.0};
    ChildLaunch::Child c;
    c.record = Energiser::boosted(_arrow_record, game, tower);
    c.at = {feet.x, feet.y - height - 8.0};
    // The sideways speed climbs from -3.5 to 4.0 by 0.5 every 5 ages and starts over after 80; the
    // upward part is fixed at -100 / 16 = -6.25.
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
    // At age 118 the strength is 118, at 119 it is (15104 - 14042) / 10 = 106, and at 128 it is 0.
    // Later values are negative, which is why shine() gets 0 from DRY_AGE on.
    beam = beam_strength(_age);
    // The aim point is taken once and kept, so the beam stays in place if the wendrel moves.
    if (!aim_known)
        if (const Player* w = tower.player()) {
            const Vec2 o = AimMeter::origin(w->aim_body());
            aim_point = {o.x, o.y};
            aim_known = true;
        }
    if (FountainBeam* b = _beam.get()) b->shine(aim_point, _age < DRY_AGE && aim_known ? beam : 0);
}

}  // namespace qel
