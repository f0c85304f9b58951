/*
 * Burns rival units at its turn ticks and runs a timed eruption on top. The turn tick raises the
 * count, burns by the heat step and, on each fifth count, fills a queue of timed shots; the step
 * calls then empty that queue frame by frame. Expiry stops both paths. The count, the flags and
 * the queue still to be fired all enter the hash, since they decide what happens next.
 */
#include "forms/FlameCrown.h"

#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "forms/FlameForm.h"
#include "match/Game.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {
constexpr double TAU = 6.283185307179586;
}

// The eruption's timetable, by frame counted from its start. Entries must stay in rising frame
// order, because step() stops at the first one not yet due.
const std::array<FlameCrown::Shot, 15>& FlameCrown::ERUPTION() {
    static const std::array<Shot, 15> v = {{{2, false},
                                            {4, false},
                                            {6, false},
                                            {8, false},
                                            {9, false},
                                            {10, false},
                                            {12, true},
                                            {15, false},
                                            {17, true},
                                            {20, false},
                                            {22, true},
                                            {25, false},
                                            {27, true},
                                            {30, false},
                                            {32, true}}};
    return v;
}

void FlameCrown::setup(Combat& game, const UnitRef& owner, int seat) {
    game_ref = &game;
    owner_entity = owner;
    _owner_index = seat;
}

Point2 FlameCrown::position() const { return owner_entity.alive() ? owner_entity.position() : Point2{}; }

Point2 FlameCrown::_head() const {
    const Point2 at = owner_entity.position();
    return Point2{at.x, at.y - owner_entity.size() / 2.0};
}

// Cycles 1 to 5: turn 5 gives 5 and turn 6 gives 1 again. tick_turn() raises the count before
// asking, so the burn is at least 1.
int FlameCrown::heat_step() const { return (turn_count - 1) % ERUPT_EVERY + 1; }

// A fraction of the way to the next eruption: 0.6 after turn 3. Turn 5 would give 0, so the
// erupting case comes first and holds it at 1 until the eruption is over.
double FlameCrown::heat() const {
    if (_expired) return 0.0;
    if (_erupting) return 1.0;
    return static_cast<double>(turn_count % ERUPT_EVERY) / ERUPT_EVERY;
}

void FlameCrown::tick_turn() {
    if (_expired || !game_ref) return;
    if (!owner_entity.alive() || owner_entity.hp() <= 0) {
        _expired = true;
        return;
    }
    ++turn_count;
    _burn(heat_step());
    if (turn_count % ERUPT_EVERY == 0) _start_eruption();
}

void FlameCrown::_burn(int amount) {
    UnitMatch& m = game_ref->match();
    // The puffs are the match's looks: shown by its views after the tick.
    Game* game = dynamic_cast<Game*>(&m);
    // Targets are gathered before any damage is dealt, so the damage cannot disturb the lists
    // being walked. The second alive check below covers a unit lost to an earlier target's hit.
    std::vector<UnitRef> targets;
    for (int s = 0; s < m.seat_count(); ++s) {
        if (s == _owner_index || m.player_dead(s)) continue;
        if (Player* p = m.player(s); p && p->hp > 0) targets.emplace_back(p);
    }
    for (Creature* c : game_ref->creatures())
        if (c && !c->is_being_freed() && c->owner_player_index != _owner_index && c->creature_hp > 0)
            targets.emplace_back(c);
    for (const UnitRef& u : targets) {
        if (!u.alive()) continue;
        // Each unit's own rules: shields, halving and the dragon's share; no immunity.
        if (Player* p = u.player()) p->take_damage(amount);
        else if (Creature* c = u.creature()) c->take_damage(amount);
        if (game && u.alive()) {
            const Point2 at = u.position();
            const float top = static_cast<float>(std::floor(at.y - u.size() / 2.0));
            for (float dx : {-8.0f, 0.0f, 8.0f})
                game->events().add(FirePuffShown{{static_cast<float>(std::floor(at.x)) + dx, top}, {0.0f, -1.0f}});
        }
    }
}

// Refills the queue from the timetable and restarts the frame count. The records are fetched at
// the first eruption and kept; without the volcano record the opening sound and burst are left
// out, but the shots still fly.
void FlameCrown::_start_eruption() {
    _eruption_queue.assign(ERUPTION().begin(), ERUPTION().end());
    _eruption_frame = 0;
    _erupting = true;
    if (!_records_read) {
        _records_read = true;
        _fireball = FlameForm::record(FIREBALL);
        _napalm = FlameForm::record(NAPALM_BOMB);
        _volcano = FlameForm::record(VOLCANO);
    }
    if (_volcano && owner_entity.alive()) {
        const Point2 head = _head();
        game_ref->_cast_sound(head, *_volcano);
        if (_volcano->explosion_sprite_sheet) game_ref->_spawn_explosion_at(head, *_volcano, true);
    }
}

void FlameCrown::step() {
    if (_expired || !_erupting || !game_ref) return;
    ++_eruption_frame;
    size_t taken = 0;
    // Frames count from 1, so the first shot leaves on the second step. Fired entries are counted
    // here and erased together afterwards, which keeps the indices valid during the loop.
    while (taken < _eruption_queue.size() && _eruption_queue[taken].frame <= _eruption_frame) {
        _fire(_eruption_queue[taken]);
        ++taken;
    }
    _eruption_queue.erase(_eruption_queue.begin(), _eruption_queue.begin() + static_cast<std::ptrdiff_t>(taken));
    // The last shot leaves at frame 32, yet the eruption counts as running until frame 51.
    if (_eruption_queue.empty() && _eruption_frame > ERUPTION_TAIL) _erupting = false;
}

void FlameCrown::_fire(const Shot& shot) {
    if (!owner_entity.alive()) return;
    const SpellPtr& rec = shot.napalm ? _napalm : _fireball;
    if (!rec) return;  // its missing record was logged when the eruption began
    const Point2 head = _head();
    // Heard without a position: the crown's shots leave from the wearer's head.
    game_ref->_cast_sound(Point2{}, *rec);
    // One shared draw sets both velocity parts. It comes after the checks above, so a shot that is
    // not fired draws nothing.
    const double a = game_ref->match().shared_randf() * TAU;
    // The constant outweighs the cosine, so shots start upward: between -32 and -16 for napalm,
    // between -28 and -12 for a fireball.
    const Point2 vel = shot.napalm ? Point2{2.0 * DetMath::sin(a), 8.0 * DetMath::cos(a) - 24.0}
                                   : Point2{4.0 * DetMath::sin(a), 8.0 * DetMath::cos(a) - 20.0};
    Projectile* p = game_ref->_make_projectile(Point2{head.x, head.y - 8.0});
    if (!p) return;
    p->setup_with_spell(rec, Point2::of(DetMath::norm(vel)), DetMath::vlen(vel) * 50.0, game_ref->terrain(),
                        owner_entity);
    // Written again after the setup, so the shot flies with exactly these values and not with ones
    // rebuilt from a direction and a speed.
    p->vel_x = vel.x;
    p->vel_y = vel.y;
    p->game_ref = game_ref;
    const auto& kills = game_ref->player_kill_count;
    if (_owner_index >= 0 && _owner_index < static_cast<int>(kills.size()))
        p->caster_kill_count = kills[static_cast<size_t>(_owner_index)];
    // Registered last, when velocity, combat and kill count are in place.
    game_ref->_register_shot(*p);
    ++shots_fired;
}

void FlameCrown::hash_into(std::vector<int64_t>& out) const {
    // The queue's length goes in ahead of its entries, so the variable part that follows has a
    // known size.
    out.insert(out.end(), {int64_t{7001}, _owner_index, turn_count, _expired ? 1 : 0, _erupting ? 1 : 0,
                           _eruption_frame, static_cast<int64_t>(_eruption_queue.size())});
    for (const Shot& s : _eruption_queue) out.insert(out.end(), {s.frame, s.napalm ? 1 : 0});
}

}  // namespace qel
