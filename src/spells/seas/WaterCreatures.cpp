/*
 * Drives a fist from its own 50 Hz clock, and lets growth and dives share one splash field. The
 * fist's step() first advances a running swing, then tests reach while armed; a punch disarms it
 * until the owner's next turn start. Growing and diving both write the mover first and copy its
 * place to the creature, and only then raise a WaterSplash, deferred for growth and at once for a
 * dive. The splash shows its picture in begin() and counts steps to its sound and its single
 * blast, after which it ends.
 */
#include "spells/seas/WaterCreatures.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "combat/CombatHost.h"
#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "match/MatchCombat.h"
#include "match/MatchEventLog.h"
#include "core/DetMath.h"
#include "core/MountRules.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "spells/ChildLaunch.h"
#include "units/Creature.h"
#include "units/MinionMaker.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// Prefers the mover's own position, which is held in doubles, over the unit's; a unit without a
// mover falls back to position().
Point2 centre_of(const UnitRef& u) {
    PixelMover* m = nullptr;
    if (Player* p = u.player()) m = p->mover.get();
    else if (Creature* c = u.creature()) m = c->mover.get();
    if (m) return Point2{m->pos_x, m->pos_y};
    return u.position();
}

// Copies the exact bit pattern, so the hash tells apart two values that differ only in their last
// bit.
int64_t bits_of(double v) {
    int64_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

// One growth stage: the type before and after, the new full health and the new size across, of
// which the mover's radius is half.
struct Growth {
    int from, to, health, size;
};
// No row starts at 30, so grow() returns false for that type and leaves the creature unchanged.
constexpr Growth GROWS[] = {{28, 29, 100, 48}, {29, 30, 200, 100}};

}  // namespace

// --- the troll's fist ------------------------------------------------------------------------------

int WaterTrollFist::damage_for(int type_id) {
    switch (type_id) {
        case 28: return 5;
        case 29: return 15;
        case 30: return 30;
        default: return 5;
    }
}

// For s 32 and m 48 the inner floor gives 64, and (32 + 64) / 2 is a reach of 48.
int WaterTrollFist::reach(double s, double m) {
    return static_cast<int>(std::floor((s + std::floor(m * 4.0 / 3.0)) / 2.0));
}

// The record is filled with damage only at the punch. Its own knockback stays 0 because _punch()
// pushes the units with a separate call.
void WaterTrollFist::attached() {
    hit_record = std::make_shared<Spell>();
    hit_record->spell_name = "Water Troll Fist";
    hit_record->spell_type = SpellType::SEAS;
    hit_record->terrain_damage = false;
    hit_record->knockback_force = 0.0;
}

// Whole steps are taken and the remainder kept: a delta of 0.05 runs two steps and leaves about
// 0.01 for the next call. That remainder decides when the next step falls, so hash() includes it.
void WaterTrollFist::frame(double delta) {
    accum += delta;
    while (accum >= TICK) {
        accum -= TICK;
        step();
    }
}

// Lists living players in seat order, then living creatures except this one. _punch_test() takes
// the first unit in reach, so this order decides who is punched when several are near.
std::vector<UnitRef> WaterTrollFist::_units() const {
    std::vector<UnitRef> out;
    if (!game) return out;
    const std::vector<Player*> seats = game->players();
    for (size_t s = 0; s < seats.size(); ++s) {
        Player* w = seats[s];
        if (w && !w->is_being_freed() && !game->match().player_dead(static_cast<int>(s))) out.emplace_back(w);
    }
    const Creature* me = creature.get();
    for (Creature* c : game->creatures())
        if (c && c != me && !c->is_being_freed() && c->creature_hp > 0) out.emplace_back(c);
    return out;
}

void WaterTrollFist::step() {
    Creature* troll = creature.get();
    if (!troll || troll->is_being_freed() || troll->creature_hp <= 0 || !game) return;
    if (swing_age >= 0) {
        ++swing_age;
        // The vector points from target to troll, so its negative leans the picture toward the
        // target, by 10 hundredths of the distance at age 10. At SWING_TICKS both offset and spin
        // go back to zero; the mover is not touched.
        const double k = swing_age / 100.0;
        troll->visual_offset = Vec2{static_cast<float>(-swing_vector.x * k), static_cast<float>(-swing_vector.y * k)};
        troll->visual_spin = (troll->facing_right ? 1.0 : -1.0) * -swing_age * SPIN_PER_TICK;
        if (swing_age >= SWING_TICKS) {
            troll->visual_offset = Vec2{};
            troll->visual_spin = 0.0;
            swing_age = -1;
        }
    }
    if (armed) _punch_test(*troll);
    troll->show_fist_armed(armed);
}

void WaterTrollFist::_punch_test(Creature& troll) {
    const Point2 me = centre_of(UnitRef(&troll));
    const double m = troll.creature_size();
    for (const UnitRef& u : _units()) {
        const Point2 c = centre_of(u);
        const Point2 d{me.x - c.x, me.y - c.y};
        const int r = reach(u.size(), m);
        // The test is a square with its edge left out: at reach 48 a unit 47 px away on both axes
        // is hit, one 48 px away on either axis is not.
        if (std::fabs(d.x) >= r || std::fabs(d.y) >= r) continue;
        _punch(u, d);
        return;
    }
}

void WaterTrollFist::_punch(const UnitRef& target, Point2 d) {
    Creature* troll = creature.get();
    // Cleared before anything else, so this punch is the only one until on_owner_turn_start() arms
    // the fist again.
    armed = false;
    if (troll->has_original_minion()) troll->swing(d.narrow());
    else {
        swing_age = 0;
        swing_vector = d;
    }
    if (!hit_record) attached();
    const int damage = damage_for(troll->creature_type_id);
    hit_record->damage_min = damage;
    hit_record->damage_max = damage;
    const Point2 c = centre_of(target);
    const double feet = c.y + target.size() / 2.0;
    // The point lies on the target's far side and under its feet: a troll at x 100 and a target of
    // size 32 at (80, 200) give (76, 224).
    const Point2 at{d.x > 0.0 ? c.x - 4.0 : c.x + 4.0, feet + 8.0};
    UnitMatch& match = game->match();
    if (const OptSound sound = match.fist_sound(troll->creature_type_id)) match.play_sound(*sound, at.narrow());
    bool any = false;
    const UnitRef self(troll);
    // The blast strikes every listed unit near the point, not just the target. Life is checked
    // again after the damage, so only survivors are pushed.
    for (const UnitRef& u : _units()) {
        if (!u.alive()) continue;
        if (DetMath::dist(centre_of(u), at) > BLAST_RADIUS + u.size() / 2.0) continue;
        game->_apply_damage_to_entity(u, at, 1.0, *hit_record, u, self);
        if (u.alive()) game->apply_blast_knockback(u, at, BLAST_RADIUS, KNOCKBACK);
        any = true;
    }
    // Runs once after the whole loop, so units felled by the same punch are judged together.
    if (any) game->_check_win_condition();
}

void WaterTrollFist::hash(std::vector<int64_t>& out) const {
    out.insert(out.end(), {armed ? 1 : 0, swing_age, bits_of(accum)});
}

// --- splashes ----------------------------------------------------------------------------------------

WaterSplash* WaterSplash::start(Combat& game, Point2 at, double size, double arena_height) {
    // The values are set before the field joins the game, since begin() and step() read them.
    auto s = std::make_unique<WaterSplash>();
    s->at = at;
    s->size = size;
    s->arena_height = arena_height;
    s->place(at);
    return static_cast<WaterSplash*>(LastingField::add_to(game, std::move(s)));
}

void WaterSplash::begin() {
    if (!game) return;
    // The splash sheet at the arena's bottom: a picture only, no sound.
    Spell look;
    look.spell_name = "Water Splash";
    look.explosion_sprite_sheet = SpellAsset{std::string(SHEET)};
    look.explosion_frame_count = 8;
    look.explosion_frame_size = SpellVector{128.0f, 128.0f};
    // 50 / 8 is 6.25 frames a second, so the eight frames last 64 steps and outlive the field,
    // which ends on its ninth.
    look.explosion_fps = 50.0 / TICKS_A_FRAME;
    game->_spawn_explosion_at({at.x, arena_height - 64.0}, look, false);
}

void WaterSplash::step() {
    ++age;
    if (age == SOUND_AGE)
        if (auto* match = dynamic_cast<GameCombat*>(game)) match->events().add(SpellSoundPlayed{SOUND_ID});
    // The blast waits for age 9, and the flag keeps it from happening twice.
    if (age <= TICKS_A_FRAME || blasted || !game) return;
    blasted = true;
    auto knock = std::make_shared<Spell>();
    knock->spell_name = "Water Splash";
    knock->damage_min = 0;
    knock->damage_max = 0;
    // Size sets both force and radius: a splash of size 48 pushes with 48 over 96 px. The empty
    // UnitRef leaves the blast without an owner.
    knock->knockback_force = size;
    knock->terrain_damage = true;
    game->_apply_explosion(at, 2.0 * size, knock.get(), UnitRef{}, Point2{}, true);
    end();
}

void WaterSplash::hash_own(std::vector<int64_t>& out) const {
    out.insert(out.end(), {bits_of(at.x), bits_of(at.y), bits_of(size), bits_of(arena_height), age, blasted ? 1 : 0});
}

// --- Hydration -----------------------------------------------------------------------------------------

void Hydration::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded || !p.game_ref) return;
    // Keeping the remainder makes the first splash come on step 3 and later ones on steps 5, 7 and
    // so on.
    if (++counter <= SPLASH_EVERY) return;
    counter -= SPLASH_EVERY;
    Combat& g = *p.game_ref;
    // Both offsets are drawn before the spell is checked, so the match's generator advances
    // equally with or without one.
    const double j1 = g.match().randf_range(-SPLASH_JITTER, SPLASH_JITTER);
    const double j2 = g.match().randf_range(-SPLASH_JITTER, SPLASH_JITTER);
    if (p.spell) {
        g._spawn_explosion_at(p.position, *p.spell, false);
        g._spawn_explosion_at({p.position.x + j1, p.position.y + j2}, *p.spell, false);
    }
}

bool Hydration::grow(Combat& game, Creature& troll) {
    const Growth* row = nullptr;
    for (const Growth& g : GROWS)
        if (g.from == troll.creature_type_id) row = &g;
    if (!row) return false;
    troll.creature_type_id = row->to;
    troll.creature_max_hp = row->health;
    troll.creature_hp = row->health;
    troll.set_creature_size(row->size);
    if (PixelMover* m = troll.mover.get()) {
        const int old_radius = m->radius;
        m->radius = row->size / 2;
        m->player_collision_radius = row->size / 2.0;
        // Raising the centre by the gain in radius keeps the feet at the same height: from radius
        // 16 to 24 the mover goes up 8 px. The creature's position must follow, as the splash
        // point is read from it below.
        const int g = m->radius - old_radius;
        if (g > 0) {
            m->set_position(m->pos_x, m->pos_y - g);
            troll.position = Vec2{static_cast<float>(m->pos_x), static_cast<float>(m->pos_y)};
        }
    }
    troll._ensure_bubble();
    troll._update_creature_sprite_facing();
    if (troll.summon_spell) MinionMaker::assign_sounds(troll, game.host().minion_host(), *troll.summon_spell);
    const Point2 at = Point2::of(troll.position);
    const double size = row->size;
    const double height = game.terrain() ? game.terrain()->height : 960.0;
    Combat* g = &game;
    // Only plain values and the game are captured, so the splash does not depend on the troll
    // still being there.
    g->defer([g, at, size, height] { WaterSplash::start(*g, at, size, height); });
    troll.hp_changed.emit(troll.creature_hp, troll.creature_max_hp);
    return true;
}

void Hydration::on_explode(Projectile& p, Point2 position, double radius) {
    Combat* g = p.game_ref;
    if (!g) return;
    // The trolls are gathered before any grows, so growth cannot disturb the walk over the
    // creature list or widen the reach test. Each reference is looked up again in case its troll
    // has gone.
    std::vector<ObjectRef<Creature>> reached;
    for (Creature* c : g->creatures()) {
        if (!c || c->is_being_freed() || c->creature_hp <= 0) continue;
        if (c->creature_type_id != 28 && c->creature_type_id != 29) continue;
        const double r = radius + c->creature_size() / 2.0;
        if (DetMath::dist2(Point2::of(c->position), position) <= r * r) reached.emplace_back(c);
    }
    for (const ObjectRef<Creature>& ref : reached)
        if (Creature* c = ref.get()) grow(*g, *c);
}

// --- Dive ----------------------------------------------------------------------------------------------

void Dive::effect(Projectile& p) {
    Combat* g = p.game_ref;
    Creature* diver = p.owner_player.creature();
    if (!g || !diver || diver->is_being_freed() || !diver->is_floating()) return;
    const double x = p.aim_target_pos.is_none() ? p.position.x : p.aim_target_pos.x;
    if (!g->spots.dive_spot_ok(UnitRef(diver), x)) return;
    PixelMover* m = diver->mover.get();
    if (!m) return;
    RidingUnit* rider = diver->rider();
    // A rider counts only while alive, mounted and on this very diver; otherwise the dive moves
    // the diver alone.
    if (rider && !(MountRules::alive(rider) && rider->is_mounted() && rider->mount() == &diver->riding()))
        rider = nullptr;
    // Taken before the move, because both splashes use the height of the feet at the start, even
    // if the floor at the new column differs.
    const double feet = m->pos_y + m->radius;
    const Point2 from{m->pos_x, feet};
    const Point2 to{x, feet};
    m->set_position(x, g->spots.dive_floor(UnitRef(diver)) - m->radius);
    m->vel_x = 0.0;
    m->vel_y = 0.0;
    diver->position = Vec2{static_cast<float>(m->pos_x), static_cast<float>(m->pos_y)};
    // Must follow the diver's move, so that the rider is placed by the new position.
    if (rider) MountRules::place(diver->riding());
    const double size = diver->creature_size();
    const double height = g->terrain() ? g->terrain()->height : 960.0;
    WaterSplash::start(*g, to, size, height);
    WaterSplash::start(*g, from, size, height);
}

}  // namespace qel
