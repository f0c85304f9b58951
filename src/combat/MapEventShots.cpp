/*
 * Launches the shots of map events and ties them to the match's combat. The volcano host and the
 * monkeys' throws each work out a start and a velocity, then go through the one projectile maker,
 * so their shots report to the same Combat handlers. A monkey throw has two stages: monkeys_throw
 * solves the aim and queues it, and tick counts it down and launches it. The spread is drawn from
 * the shared sequence only at launch.
 */
#include "combat/MapEventShots.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/SpellLoader.h"
#include "core/UnitMask.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"
#include "world/MapEventRules.h"
#include "world/VolcanoStamp.h"

namespace qel {

Projectile* MapEventShots::projectile(Combat& combat, const SpellPtr& spell, const UnitRef& owner, int seat, Point2 at,
                                      Point2 direction, double power, const Point2* velocity) {
    if (!spell) {
        Log::warn("Map event strike without its spell record: no strike");
        return nullptr;
    }
    Projectile* p = combat._make_projectile(at);
    if (!p) return nullptr;
    p->setup_with_spell(spell, direction, power, combat.terrain(), owner);
    // The override must follow setup_with_spell, which derives a velocity of its own and would
    // otherwise replace the given one.
    if (velocity) {
        p->vel_x = velocity->x;
        p->vel_y = velocity->y;
    }
    p->game_ref = &combat;
    // A seat outside the kill table, such as -1, counts as zero kills instead of indexing past it.
    p->caster_kill_count = seat >= 0 && seat < static_cast<int>(combat.player_kill_count.size())
                               ? combat.player_kill_count[static_cast<size_t>(seat)]
                               : 0;
    // The handlers hold the combat by reference, as game_ref does by pointer, so the combat must
    // outlive the projectile's signals.
    p->exploded.connect([&combat](Point2 pos, double r, const Spell* s, UnitRef hit, Point2 v) {
        combat._on_projectile_exploded(pos, r, s, hit, v);
    });
    // Children spawned by behaviours take the same route as carpet bombs, so one handler deals
    // with both.
    p->child_projectile_spawned.connect([&combat](Projectile* b) { combat._on_carpet_bomb_dropped(b); });
    if (spell->carpet_bomb_spell)
        p->carpet_bomb_dropped.connect([&combat](Projectile* b) { combat._on_carpet_bomb_dropped(b); });
    if (spell->sticks_to_terrain) p->became_mine.connect([&combat](Projectile* m) { combat._on_became_mine(m); });
    // The shot is listed last, once its velocity and handlers are set, so a walk over the list
    // never meets a half-prepared one.
    combat.active_projectiles.emplace_back(p);
    return p;
}

// The combat is kept by reference and must outlive this host. The shot records may be null:
// fire_shot then plays no sound and the maker logs and makes nothing.
CombatVolcanoHost::CombatVolcanoHost(Combat& combat, UnitRef owner, int seat, SpellPtr record, SpellPtr fireball,
                                     SpellPtr napalm, std::shared_ptr<const Image> picture)
    : _combat(combat),
      _owner(std::move(owner)),
      _seat(seat),
      _record(std::move(record)),
      _fireball(std::move(fireball)),
      _napalm(std::move(napalm)),
      _picture(std::move(picture)) {}

// Each call advances the match's shared sequence, so adding or dropping a call changes every later
// draw.
double CombatVolcanoHost::shared_real() { return _combat.match().shared_randf(); }

bool CombatVolcanoHost::stamp_mountain(int left, int top, int h) {
    return VolcanoStamp::stamp(_combat.terrain(), _picture.get(), left, top, h);
}

void CombatVolcanoHost::fire_shot(VolcanoShot shot, EventPoint at, EventPoint velocity) {
    const SpellPtr& record = shot == VolcanoShot::FIREBALL ? _fireball : _napalm;
    const Point2 v{velocity.x, velocity.y};
    // The shot's own cast sound, heard without a position.
    if (record) _combat._cast_sound(Point2{}, *record);
    // Direction and power feed the launch, then the exact velocity replaces its result. A velocity
    // of (3, 4) has length 5, giving direction (0.6, 0.8) and power 250.
    MapEventShots::projectile(_combat, record, _owner, _seat, Point2{at.x, at.y}, Point2::of(DetMath::norm(v)),
                              DetMath::vlen(v) * 50.0, &v);
}

void CombatVolcanoHost::crater_sound(EventPoint at) {
    if (_record) _combat._cast_sound(Point2{at.x, at.y}, *_record);
}

void CombatVolcanoHost::closing_blast(EventPoint at) {
    if (_record && _record->explosion_sprite_sheet) _combat._spawn_explosion_at(Point2{at.x, at.y}, *_record, false);
}

void CombatVolcanoHost::add_puff(EventPoint at, EventPoint velocity, bool fire, int start_age) {
    // A puff is only announced through the signal; no projectile is made for it.
    _combat.volcanoes.puffed.emit(Point2{at.x, at.y}, Point2{velocity.x, velocity.y}, fire, start_age);
}

int MonkeyThrows::monkeys_throw(Combat& combat, int seat, bool zombie) {
    const std::vector<Player*> seats = combat.players();
    if (seat < 0 || seat >= static_cast<int>(seats.size()) || seats[static_cast<size_t>(seat)] == nullptr) return 0;
    if (combat.match().player_dead(seat)) return 0;
    const UnitRef wendrel(seats[static_cast<size_t>(seat)]);
    const Point2 wpos = wendrel.position();
    // The body radius comes from the unit's picture when it has one, otherwise from half its size.
    const double body = wendrel.surface() ? UnitMask::radius_of(*wendrel.surface()) : wendrel.size() / 2.0;
    int made = 0;
    for (Creature* m : combat.creatures()) {
        if (m == nullptr || m->owner_player_index != seat || m->creature_type_id != MapEventRules::MONKEY_STATE)
            continue;
        if (m->hp() <= 0) continue;
        const UnitRef monkey(m);
        const double s = monkey.size();
        const Point2 mp = monkey.position();
        const Point2 feet{mp.x, mp.y + s / 2.0};
        const Point2 target{wpos.x, wpos.y + body};
        // Both ends are cut to whole units before scaling to sixteenths: from 100.9 to 150.2 gives
        // (150 - 100) * 16 = 800. The 256 in Y adds 16 units to the vertical difference.
        const int64_t X = (static_cast<int64_t>(target.x) - static_cast<int64_t>(feet.x)) * 16;
        const int64_t Y = 256 + (static_cast<int64_t>(target.y) - static_cast<int64_t>(feet.y)) * 16;
        const ThrowSolution t = MapEventRules::throw_solve(X, Y);
        if (!t.reaches()) continue;
        // For a monkey of size 40 this is 4 + 20 + 8 = 32 units.
        const double reach = 4.0 + s / 2.0 + 8.0;
        Throw th;
        th.monkey = monkey;
        th.wendrel = wendrel;
        th.seat = seat;
        th.ticks_left = THROW_DELAY_TICKS;
        // The start is the monkey's centre moved by reach along the solved aim; feet.y - s / 2
        // gives the centre's height back. The casts drop fractions, so 119.2 becomes 119.
        th.launch = Point2{static_cast<double>(static_cast<int64_t>(t.vx * reach / t.v + feet.x)),
                           static_cast<double>(static_cast<int64_t>(feet.y - s / 2.0 + t.vy * reach / t.v))};
        th.vx = t.vx;
        th.vy = t.vy;
        th.zombie = zombie;
        _throws.push_back(th);
        ++made;
    }
    return made;
}

void MonkeyThrows::tick(Combat& combat, bool match_over) {
    std::vector<Throw> due;
    std::vector<Throw> waiting;
    for (Throw& t : _throws) {
        if (--t.ticks_left <= 0) due.push_back(t);
        else waiting.push_back(t);
    }
    // The queue is replaced before anything launches, so pending() has already fallen and a throw
    // queued during a launch would be kept.
    _throws = std::move(waiting);
    for (const Throw& t : due) {
        // A throw skipped here is gone for good, and it leaves before the random draws, so it uses
        // nothing from the shared sequence.
        if (match_over || !t.monkey.alive() || !t.wendrel.alive()) continue;
        const SpellPtr record = SpellLoader::fetch(t.zombie ? "Spells/Book of Nature/Spells/thorn_bomb"
                                                            : "Spells/Book of Nature/Spells/thorn_ball");
        if (!record) {
            Log::warn("Monkey throw without its spell record: no throw");
            continue;
        }
        // The first draw is for x and the second for y; swapping them changes the spread. Held in
        // 64 bits the values are not negative, so % 31 - 15 runs from -15 to 15. With vx = 160 and
        // r1 = 40 the result is (160 - 6) / 16 = 9.625.
        const int64_t r1 = combat.match().shared_u32();
        const int64_t r2 = combat.match().shared_u32();
        const Point2 v{static_cast<double>(t.vx + (r1 % 31 - 15)) / 16.0,
                       static_cast<double>(t.vy + (r2 % 31 - 15)) / 16.0};
        // The direction and the power of 1 only satisfy the launch, since v replaces the velocity.
        // The shot belongs to the wendrel it is thrown at, not to the monkey.
        MapEventShots::projectile(combat, record, t.wendrel, t.seat, t.launch, Point2{1.0, 0.0}, 1.0, &v);
    }
}

}  // namespace qel
