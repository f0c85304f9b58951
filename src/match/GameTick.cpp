// The controller's tick, in its order: one sample, the reseed, the commands,
// the per-tick rules, the click modes and the turn phases; or a hold when no
// sample is ready. What each step does lives with its collaborator.

#include "core/SampleJson.h"
#include "match/Game.h"
#include "platform/det/DetHasher.h"
#include "platform/scene/SceneTree.h"

namespace qel {

void Game::_physics_tick_work(double delta) {
    (void)delta;
    _ports.connection->poll();
    if (!game_started() || replaying()) return;
    ++_ticks_run;
    if (_recording.recorder()) _recording.recorder()->picture_tick(*this);
    _slow_ticks.log_hitch(*this, wall_now());
    SlowTickProbe::busy_wait_tick_cost();
    // The pause menu's hold stops the turn clock with the match: the time
    // behind the menu is nobody's turn.
    if (_samples.menu_pause_holds()) _turn_clock.rebase(wall_now());
    else _turn_clock.advance(wall_now(), _turns.phase() == TurnPhase::MOVE || _turns.phase() == TurnPhase::AIM);
    _idle_freeze.begin_tick();
    std::optional<nlohmann::json> sample = _samples.take();
    const bool hold = !sample.has_value();
    const bool frozen = _idle_freeze.frozen_now();
    _hold.set(hold, online() || frozen);
    if (!hold || _hold.scenery_runs()) _hold.wake_new_scenery();
    if (hold) {
        _hold.count_held_tick();
        if (frozen) {
            // Only looks advance through an idle freeze.
            _ports.services->hold_visuals(*this, TICK_DELTA);
            _unit_poses.hold_visuals(TICK_DELTA);
            if (SceneTree* t = tree())
                t->call_group<HoldEmitter>("hold_emitters", [](HoldEmitter& e) { e.hold_tick(TICK_DELTA); });
        }
        return;
    }
    // Every draw of this tick comes from [sim_seed, tick], the tick before it advances.
    _world->shared_random().reseed(static_cast<uint64_t>(DetHasher::hash_ints({_setup.sim_seed, _state.sim_frame})));
    _idle_freeze.note_rest();
    _sim_begin_tick(*sample);
    ++_state.sim_frame;
    _unit_poses.snap_to_sim();
    // Per-tick rules. The pick drop comes before the mounts.
    MatchServices& s = *_ports.services;
    _picks.move_drops_pick();
    _mounts.tick();
    _arena_edges.tick();
    _bars.tick_bar_pick();
    _picks.tick_held_pick();
    s._tick_damage_piles(*this);
    s._check_aura_contacts(*this);
    s._apply_sanctuary_cleanses(*this);
    s._tick_dark_defences(*this, TICK_DELTA);
    s._update_seed_preview(*this);
    s._update_targeting_reticles(*this, TICK_DELTA);
    _phase_step();
    if (_practice) _practice->tick(*this);
}

void Game::_sim_begin_tick(const nlohmann::json& sample) {
    _trace.record(*this);
    _input_replay.check_light();
    _slow_ticks.probe(*this);
    _unit_control.reap_dead();
    for (int s = 0; s < seat_count(); ++s)
        if (is_bot(s)) {
            _ports.services->_remember_view(*this);
            break;
        }
    _world->unit_mask().restamp_moved();
    for (size_t s = 0; s < _state.players.size(); ++s)
        if (_state.players[s]) _tally(TallyHeight{static_cast<int>(s), _state.players[s]->position.y});
    if (_setup.record_input) _play_log.add_sample(sample);
    SampleJson::apply(_world->input(), sample);
    // The map click sounds only where a person drives this tick (the sound decides).
    if ((_turns.phase() == TurnPhase::MOVE || _turns.phase() == TurnPhase::AIM) &&
        _world->input().is_action_just_pressed("fire")) {
        events().add(UiSoundPlayed{MAP_CLICK_SOUND, _turns.seat()});
    }
    // Copy: a command may change what the input holds.
    const std::vector<SampleCommand> commands = _world->input().commands();
    for (const SampleCommand& c : commands) _commands.run(c);
}

void Game::_phase_step() {
    if (_picks.click_mode_step()) return;
    if (_ports.services->rain_falling(*this)) _ports.services->_process_rain(*this, TICK_DELTA);
    switch (_turns.phase()) {
        case TurnPhase::MOVE:
        case TurnPhase::AIM:
            break;
        case TurnPhase::FIRE: {
            _seq_fire.step();
            _turns.fire_step(_ports.services->live_projectiles(*this) > 0 || _ports.services->rain_falling(*this) ||
                             _state.seq_fire_remaining > 0 || _ports.services->volcano_erupting(*this));
            break;
        }
        case TurnPhase::RESOLVE: _turns.resolve_step(); break;
    }
    _ports.services->prune_lists(*this);
}

}  // namespace qel
