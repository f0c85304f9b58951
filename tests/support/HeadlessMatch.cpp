/*
 * Drives a match without a screen, from seating the wendrels to passing turns. Both tick overloads
 * reseed, apply their sample and share _after_sample, which runs casts, phase work, unit ticks and
 * familiars in a fixed order. A shot moves the phase to FIRE, _phase_work takes it through
 * RESOLVE, and the turn then passes on or continues. Per-seat state lies in parallel vectors
 * indexed by seat.
 */
#include "support/HeadlessMatch.h"

#include <algorithm>

#include "app/NullLookPorts.h"
#include "core/SampleJson.h"
#include "core/SimInput.h"
#include "core/SpellCategory.h"
#include "platform/det/DetHasher.h"
#include "platform/log/Log.h"

namespace qel {

HeadlessMatch::HeadlessMatch(std::shared_ptr<Image> picture, int64_t seed_value) : seed(seed_value) {
    _players_node = _root.make_child<Node>("Players");
    _water = _root.make_child<Water>();
    if (picture) {
        auto terrain = std::make_unique<PixelTerrain>();
        terrain->init_from_image(std::move(picture));
        _water->water_width = terrain->width;
        _water->floor_y_position = terrain->height;
        // Y grows downwards, so a terrain 600 high has its water surface at 568.
        _water->water_y_position = terrain->height - WATER_DEPTH;
        // The sizes are read before the terrain is moved into the world, which leaves the local
        // pointer null.
        _world->input().set_arena_size(terrain->width, terrain->height);
        _world->set_terrain(std::move(terrain));
    }
    _world->unit_mask().set_game(&match_surface());
}

// _world is declared after _root and so is destroyed before it, while the players still hang under
// _root. Their movers are therefore released here, and the unit mask drops its pointer to this
// match.
HeadlessMatch::~HeadlessMatch() {
    for (Player* p : _players) p->release_mover();
    _world->unit_mask().set_game(nullptr);
}

Player& HeadlessMatch::add_player(Vec2 feet, SpellList loadout) {
    const int seat = static_cast<int>(_players.size());
    auto owned = std::make_unique<Player>("Player" + std::to_string(seat), NullLookPorts::player_look());
    Player* p = _players_node->add(std::move(owned));
    p->attach(this);
    p->set_player_index(seat);
    // Position lies half a character above the feet: with a size of 40, feet at y 300 give 280.
    p->position = DetMath::make(feet.x, static_cast<double>(feet.y) - p->CHARACTER_SIZE / 2.0);
    // The seat is captured by value, so a shot is booked to its shooter whoever holds the turn.
    p->fired_projectile.connect([this, seat](Vec2 s, Vec2 d, double pw) { _on_fired(s, d, pw, seat); });
    p->aim_cancelled.connect([this]() {
        ++aim_cancels;
        phase = TurnPhase::MOVE;
        spell.reset();
        if (Player* a = player(_current)) {
            a->fixed_strength = false;
            a->short_charge_mode = false;
        }
    });
    if (terrain()) p->init_mover();
    // These vectors must grow together, as one seat number indexes them all.
    _players.push_back(p);
    _dead.push_back(false);
    _loadouts.push_back(std::move(loadout));
    staff.push_back(false);
    jumps.push_back(0);
    steps.push_back(0);
    sinkings.push_back(0);
    jars_destroyed.push_back(0);
    return *p;
}

Familiars& HeadlessMatch::make_familiars() {
    if (!_familiars) {
        _familiars = _root.make_child<Familiars>();
        _familiars->setup(this);
    }
    return *_familiars;
}

Player* HeadlessMatch::player(int seat) const {
    if (seat < 0 || seat >= seat_count()) return nullptr;
    return _players[static_cast<size_t>(seat)];
}

bool HeadlessMatch::player_dead(int seat) const {
    // An unknown seat counts as dead, so callers need no separate range check.
    if (seat < 0 || seat >= seat_count()) return true;
    return _dead[static_cast<size_t>(seat)];
}

bool HeadlessMatch::is_staff(int seat) const {
    return seat >= 0 && seat < static_cast<int>(staff.size()) && staff[static_cast<size_t>(seat)];
}

SpellList HeadlessMatch::loadout_of(int seat) const {
    if (seat < 0 || seat >= seat_count()) return {};
    return _loadouts[static_cast<size_t>(seat)];
}

void HeadlessMatch::award_jumped(int seat) {
    if (seat >= 0 && seat < seat_count()) ++jumps[static_cast<size_t>(seat)];
}
void HeadlessMatch::award_stepped(int seat, int n) {
    if (seat >= 0 && seat < seat_count() && n > 0) steps[static_cast<size_t>(seat)] += n;
}
void HeadlessMatch::award_sunk(int seat) {
    if (seat >= 0 && seat < seat_count()) ++sinkings[static_cast<size_t>(seat)];
}
void HeadlessMatch::ach_jar_destroyed(int owner, int) {
    if (owner >= 0 && owner < seat_count()) ++jars_destroyed[static_cast<size_t>(owner)];
}

void HeadlessMatch::give_control(int seat) {
    // Deaths are settled first, even when the seat turns out to be out of range.
    check_win_condition();
    if (seat < 0 || seat >= seat_count()) return;
    _current = seat;
    phase = TurnPhase::MOVE;
    spell.reset();
    Player* p = player(seat);
    p->set_stunned(false);
    p->start_turn();
    if (time_limit > 0.0) turn_timer = time_limit;
    if (_familiars) _familiars->on_turn_start(seat);
}

void HeadlessMatch::next_turn() {
    if (Player* p = player(_current)) {
        p->end_turn();
        if (!player_dead(_current) && p->sunk) {
            // Ending a turn sunk costs half the health but at least 25: 100 falls to 50, 40 to 15,
            // and 20 to 0.
            p->hp = std::max(0, p->hp - std::max(25, p->hp / 2));
            p->hp_changed.emit(p->hp, p->MAX_HP);
            check_win_condition();
        }
    }
    // Counting k up to seat_count tries the current seat last, so a lone survivor gets the next
    // turn too. With three seats and seat 2 current, the order is 0, 1, 2. If all are dead,
    // control stays where it was.
    for (int k = 1; k <= seat_count(); ++k) {
        const int next = (_current + k) % seat_count();
        if (!player_dead(next)) {
            give_control(next);
            return;
        }
    }
}

bool HeadlessMatch::pick_spell(const SpellPtr& picked) {
    Player* p = player(_current);
    if (!p || !picked || phase != TurnPhase::MOVE) return false;
    // A familiar charge acts at once: it skips aiming and leaves the stored spell alone.
    if (picked->spell_id == Familiars::FAMILIAR_CHARGE_ID) return _familiars && _familiars->do_charge(*p);
    spell = picked;
    p->fixed_strength = picked->spell_category == SpellCategory::BOLT ||
                        picked->spell_category == SpellCategory::AERIAL || picked->is_sky_volley;
    p->short_charge_mode = picked->short_charge;
    if (p->enter_aim_mode()) phase = TurnPhase::AIM;
    return phase == TurnPhase::AIM;
}

void HeadlessMatch::_on_fired(Vec2 start, Vec2 direction, double power, int seat) {
    shots.push_back(Shot{seat, start, direction, power});
    phase = TurnPhase::FIRE;
}

void HeadlessMatch::on_unit_sunk(Player& w) {
    w.shield_stack.clear();
    w.shield_absorbs_all = false;
    w.shield_turns_left = 0;
    w._recompute_shield_hp();
    w.hp_changed.emit(w.hp, w.MAX_HP);
    // An active wendrel that sinks while its shot plays out keeps the turn: _phase_work then
    // returns it to MOVE instead of calling next_turn.
    if (w.player_index() == _current && (phase == TurnPhase::FIRE || phase == TurnPhase::RESOLVE))
        non_terminal_resolve = true;
}

void HeadlessMatch::check_win_condition() {
    for (int s = 0; s < seat_count(); ++s) {
        Player* p = player(s);
        if (player_dead(s) || p->hp > 0) continue;
        // A successful resurrection keeps the seat alive. Seats already dead are skipped above, so
        // a death is handled once.
        if (_familiars && _familiars->try_resurrect(*p)) continue;
        _dead[static_cast<size_t>(s)] = true;
        p->release_mover();
    }
}

void HeadlessMatch::_run_commands() {
    for (const SampleCommand& c : _world->input().commands()) {
        Player* p = player(_current);
        if (c.name == "cast" && c.args.size() >= 3 && p && phase == TurnPhase::AIM && spell &&
            p->phase == Player::Phase::AIM) {
            const double n = c.args[2];
            // Written as a negated range so that NaN is rejected too; the bounds keep the cast to
            // int64_t defined.
            if (!(n >= -1e15 && n <= 1e15)) continue;
            p->cast_command(DetMath::make(c.args[0], c.args[1]), static_cast<int64_t>(n));
        }
    }
}

void HeadlessMatch::_phase_work() {
    if (phase == TurnPhase::FIRE) {
        phase = TurnPhase::RESOLVE;
        // The countdown starts on the next tick, as this branch returns; 4/60 s at 1/60 s a tick
        // is about four ticks.
        resolve_timer = RESOLVE_SETTLE;
        spell.reset();
        return;
    }
    if (phase != TurnPhase::RESOLVE) return;
    resolve_timer -= TICK_DELTA;
    if (resolve_timer > 0.0) return;
    check_win_condition();
    if (non_terminal_resolve) {
        non_terminal_resolve = false;
        phase = TurnPhase::MOVE;
        if (Player* p = player(_current)) p->start_turn();
        return;
    }
    next_turn();
}

void HeadlessMatch::_reseed() {
    // The frame is hashed before it is counted, so the first tick uses [seed, 0]. However many
    // numbers one tick draws, the next starts from its own seed.
    _world->shared_random().reseed(static_cast<uint64_t>(DetHasher::hash_ints({seed, _sim_frame})));
}

void HeadlessMatch::tick(const nlohmann::json& sample) {
    _reseed();
    SampleJson::apply(_world->input(), sample);
    _after_sample();
}

void HeadlessMatch::tick(const InputSample& sample) {
    _reseed();
    _world->input().apply(sample);
    _after_sample();
}

void HeadlessMatch::_after_sample() {
    _world->unit_mask().restamp_moved();
    _run_commands();
    ++_sim_frame;
    for (Player* p : _players) {
        // Units without a mover, as on a match with no terrain, and mounted ones keep their
        // position.
        if (p->mover && !p->is_mounted) p->position = DetMath::make(p->mover->get_visual_x(), p->mover->get_visual_y());
    }
    _phase_work();
    // Runs after the phase work, so a turn begun this tick already loses one step of its limit.
    if (time_limit > 0.0) turn_timer -= TICK_DELTA;
    for (size_t s = 0; s < _players.size(); ++s) {
        if (!_dead[s]) _players[s]->tick(TICK_DELTA);
    }
    if (_familiars) _familiars->step(TICK_DELTA);
    // Dead seats skip tick but still get end_tick, once all units and the familiars have moved.
    for (Player* p : _players) p->end_tick();
}

}  // namespace qel
