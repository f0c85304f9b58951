/*
 * Runs a ground shot in two active spells with a wait between them. tick() ages it to WAIT_AGE,
 * then takes it off the active list and holds its age; the turn-start hook added in setup() lists
 * it again when the caster's own turn begins, and ageing goes on past LIFE to its removal. Rocks
 * are thrown only on steps that age the shot.
 */
#include "spells/stone/FissureBehavior.h"

#include <algorithm>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "match/ShotEvents.h"
#include "spells/ChildLaunch.h"
#include "spells/GroupHooks.h"
#include "spells/SpellAngles.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {
namespace {

bool listed(const Combat& game, const Projectile* p) {
    return std::any_of(game.active_projectiles.begin(), game.active_projectiles.end(),
                       [p](const ObjectRef<Projectile>& r) { return r.get() == p; });
}

// An aim of exactly (0, 0) counts as not aimed; tick() then keeps the shot's own x.
bool aimed(Point2 a) { return a.is_finite() && !(a.x == 0.0 && a.y == 0.0); }

}  // namespace

void FissureBehavior::setup(Projectile& p) {
    p.monitoring = false;
    _shot = ObjectRef<Projectile>(&p);
    p.add(std::make_unique<TurnStartHook>([this](int seat) { on_turn_start(seat); }));
}

void FissureBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    if (!_placed) {
        _placed = true;
        const double x = aimed(p.aim_target_pos) ? p.aim_target_pos.x : p.position.x;
        const PixelTerrain* t = p.map_ref.get();
        p.position = {x, t ? static_cast<double>(t->height) : BARE_HEIGHT};
        p.vel_x = 0.0;
        p.vel_y = 0.0;
    }
    // Checked during the wait as well, so a fissure does not outlast its caster.
    if (!p.owner_player.alive() || p.owner_player.hp() <= 0) {
        p.remove_silently();
        return;
    }
    bool advanced = false;
    if (_erupting || _age < WAIT_AGE) {
        ++_age;
        advanced = true;
    } else if (!_waiting) {
        _waiting = true;
        if (Combat* game = p.game_ref)
            std::erase_if(game->active_projectiles, [&p](const ObjectRef<Projectile>& r) { return r.get() == &p; });
    }
    // Rocks come at ages 1, 9, 17 and so on. Without the advanced test, an age held on such a
    // number would throw one every step of the wait.
    if (advanced && (_age & 7) == 1) _rock(p);
    if (_age > LIFE) p.remove_silently();
}

void FissureBehavior::on_turn_start(int seat) {
    Projectile* p = _shot.get();
    // A turn start before WAIT_AGE is ignored, and so is one during the eruption.
    if (!p || p->has_exploded || _erupting || _age < WAIT_AGE) return;
    const Player* caster = p->owner_player.alive() ? p->owner_player.player() : nullptr;
    if (!caster || caster->player_index() != seat) return;
    _erupting = true;
    _waiting = false;
    // The turn may start after the age reaches WAIT_AGE but before the next tick unlists the shot;
    // the test prevents a second entry.
    if (Combat* game = p->game_ref)
        if (!listed(*game, p)) game->active_projectiles.emplace_back(p);
}

void FissureBehavior::_rock(Projectile& p) {
    Combat* game = p.game_ref;
    if (!game) return;
    ShotEvents::add(p, SpellSoundPlayed{ROCK_SOUND});
    const double a = game->match().shared_randf() * SpellAngles::TWO_PI;
    ChildLaunch::Child c;
    c.record = ChildLaunch::record("Spells/Book of Stone/Spells/scatter_rock");
    c.at = p.position;
    // The y speed runs from -24 to -8, so each rock starts upward.
    c.velocity = {DetMath::sin(a) * 2.0, -16.0 + DetMath::cos(a) * 8.0};
    c.direction = {0.0, -1.0};
    c.owner = p.owner_player;
    c.map = p.map_ref.get();
    ChildLaunch::launch(game, c, ChildLaunch::Register::SELF);
}

}  // namespace qel
