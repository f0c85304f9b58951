/*
 * Spreads the later shots of a multi-shot spell over the following ticks. begin stores the aim,
 * spacing and caster's health after the first shot; step then turns tick time into mover steps and
 * spawns a shot whenever enough of them have passed. The spell itself is not stored: step reads
 * the picked spell afresh.
 */
#include "match/SequentialFire.h"

#include "core/DetMath.h"
#include "match/Game.h"

namespace qel {

namespace {

constexpr double PI = 3.141592653589793;

}  // namespace

void SequentialFire::begin(const SpellPtr& spell, Vec2 start, Vec2 direction, double power, int seat) {
    if (!spell || spell->projectile_count <= 1 || spell->sequential_fire_delay <= 0) return;
    MatchState& state = _game.state();
    state.seq_fire_remaining = spell->projectile_count - 1;
    _delay = spell->sequential_fire_delay;
    _tick_timer = 0;
    state.seq_fire_tick_accum = 0.0;
    _pos = start;
    _dir = direction;
    _power = power;
    _seat = seat;
    const Player* caster = _game.player(seat);
    // Without a caster the value is -1, which turns off the hurt check in step.
    _caster_hp = caster ? caster->hp : -1;
    _first_shot_tick = _game.ticks_run();
}

void SequentialFire::step() {
    Game& g = _game;
    MatchState& state = g.state();
    const SpellPtr& spell = g.picked_spell();
    if (state.seq_fire_remaining > 0 && spell && spell->sequential_stops_when_caster_hurt && _caster_hp >= 0 &&
        _seat >= 0) {
        Player* shooter = g.unit_control().active_wendrel();
        if (!shooter) shooter = g.player(_seat);
        if (shooter && shooter->hp < _caster_hp) state.seq_fire_remaining = 0;
    }
    // A sequence takes its first 1/60 s in the tick after its first
    // shot, whether the shot came from a "cast" (inside this tick's
    // commands) or a click (inside the unit's tick, after this step).
    if (state.seq_fire_remaining <= 0 || _first_shot_tick == g.ticks_run()) return;
    state.seq_fire_tick_accum += Game::TICK_DELTA;
    // A tick of 1/60 s is shorter than a step of 1/50 s, so the first tick yields no step and the
    // second yields one, leaving about 0.013 s over. Six ticks give about five steps.
    while (state.seq_fire_tick_accum >= 1.0 / 50.0 && state.seq_fire_remaining > 0) {
        state.seq_fire_tick_accum -= 1.0 / 50.0;
        if (++_tick_timer < _delay) continue;
        _tick_timer = 0;
        Vec2 dir = _dir;
        double power = _power;
        // The draws come from the world's shared sequence, angle before speed. Swapping them, or
        // adding one, changes the results of later draws.
        SharedSequence& rnd = g.world().shared_random();
        if (spell && spell->spread_angle > 0.0) {
            const double a = spell->spread_angle * PI / 180.0;
            const double theta = DetMath::angle(_dir) + DetMath::randf_range(rnd, -a, a);
            dir = DetMath::make(DetMath::cos(theta), DetMath::sin(theta));
        }
        if (spell && spell->sequential_speed_jitter > 0.0) {
            const double j = spell->sequential_speed_jitter;
            // A jitter of 0.1 scales the power by a factor between 0.9 and 1.1.
            power *= 1.0 + DetMath::randf_range(rnd, -j, j);
        }
        if (spell) g.ports().services->_spawn_single_projectile(g, *spell, _pos, dir, power, _seat);
        ++_shots_fired;
        --state.seq_fire_remaining;
    }
}

}  // namespace qel
