// The controller's tick: one sample, the reseed, the commands, the per-tick
// rules, the click modes and the turn phases; or a hold when no sample is
// ready.

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SampleJson.h"
#include "core/SpellCategory.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/det/DetHasher.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"
#include "units/AimMeter.h"
#include "world/MapGenerator.h"

namespace qel {

namespace {

bool sample_is_still(const nlohmann::json& s) {
    if (!s.is_array() || s.size() < 6) return false;
    for (int i = 0; i < 3; ++i)
        if (!s[static_cast<size_t>(i)].is_number() || s[static_cast<size_t>(i)].get<double>() != 0.0) return false;
    return s[5].is_array() && s[5].empty();
}

// The pause menu holds a match played on this machine alone; online the
// match runs on behind it.
bool menu_pause_holds(const Game& g) {
    return g.hold().menu_paused() && !g.online() && !g.lockstep() && !g.log_replay().active();
}

}  // namespace

void Game::_physics_tick_work(double delta) {
    (void)delta;
    _ports.connection->poll();
    if (!game_started() || replaying()) return;
    ++_ticks_run;
    if (_recording.recorder()) _recording.recorder()->picture_tick(*this);
    const double now = wall_now();
    if (_last_phys_s >= 0.0 && now - _last_phys_s > HITCH_LOG_MS / 1000.0)
        Log::info("HITCH: ", static_cast<int64_t>((now - _last_phys_s) * 1000.0), " ms between frames at tick ",
                  _state.sim_frame, " (turn ", _turns.number(), ", phase ", static_cast<int>(_turns.phase()), ", held ",
                  _hold.on() ? "true" : "false", ")");
    _last_phys_s = now;
    SlowTickProbe::busy_wait_tick_cost();
    // The pause menu's hold stops the turn clock with the match: the time
    // behind the menu is nobody's turn.
    if (menu_pause_holds(*this)) _turn_clock.rebase(wall_now());
    else _turn_clock.advance(wall_now(), _turns.phase() == TurnPhase::MOVE || _turns.phase() == TurnPhase::AIM);
    _frozen_now = false;
    std::optional<nlohmann::json> sample = _take_sample();
    const bool hold = !sample.has_value();
    _hold.set(hold, online() || _frozen_now);
    if (!hold || _hold.scenery_runs()) _hold.wake_new_scenery();
    if (hold) {
        _hold.count_held_tick();
        if (_frozen_now) {
            // Only looks advance through an idle freeze.
            _ports.services->hold_visuals(*this, TICK_DELTA);
            _hold_unit_visuals(TICK_DELTA);
            if (SceneTree* t = tree())
                t->call_group<HoldEmitter>("hold_emitters", [](HoldEmitter& e) { e.hold_tick(TICK_DELTA); });
        }
        return;
    }
    // Every draw of this tick comes from [sim_seed, tick], the tick before it advances.
    _world->shared_random().reseed(static_cast<uint64_t>(DetHasher::hash_ints({_setup.sim_seed, _state.sim_frame})));
    _note_rest();
    _sim_begin_tick(*sample);
    ++_state.sim_frame;
    _snap_units_to_sim();
    // Per-tick rules. The pick drop comes before the mounts.
    MatchServices& s = *_ports.services;
    _picks.move_drops_pick();
    _mounts.tick();
    _tick_arena_edges();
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

std::optional<nlohmann::json> Game::_take_sample() {
    if (_input_replay.active()) {
        if (_state.sim_frame < static_cast<int64_t>(_input_replay.samples().size())) {
            if (_input_replay.fast_forward_target() > _state.sim_frame) {
                _input_replay.mute(true);
                _set_sim_speed(32.0);
            } else {
                if (_input_replay.fast_forward_target() >= 0) {
                    _input_replay.end_fast_forward();
                    _input_replay.mute(false);
                }
                if (_input_replay.paused()) return std::nullopt;
                _set_sim_speed(_input_replay.rate());
            }
            return _input_replay.samples()[static_cast<size_t>(_state.sim_frame)];
        }
        if (!_input_replay.ended()) {
            _input_replay.mark_ended();
            _input_replay.end_fast_forward();
            _input_replay.mute(false);
            _set_sim_speed(1.0);
            Log::info("Input replay: end of the recording at tick ", _state.sim_frame, " (",
                      _play_log.desynced() ? "DIFFERED from it" : "matched it", ")");
            if (_input_replay.probe()) {
                // Nothing compared is no match: a recording without its
                // checks proves nothing.
                const int64_t checks = _input_replay.checks();
                if (_play_log.desynced())
                    _input_replay.done("first difference at tick " + std::to_string(_input_replay.first_difference()),
                                       1);
                else if (checks == 0) _input_replay.done("made no check: the recording holds none for these ticks", 1);
                else _input_replay.done("MATCHED the recording at every check (" + std::to_string(checks) + ")", 0);
                return std::nullopt;
            }
            _hud.set_phase_label("END OF REPLAY");
        }
        if (_state.game_over) return SampleJson::write(_world->input().idle_sample());
        return std::nullopt;
    }
    if (_draft.holds_ticks()) {
        _hold.note_why("draft");
        return std::nullopt;
    }
    if (intro_holds()) {
        _hold.note_why("intro");
        return std::nullopt;
    }
    if (lockstep() && !_lockstep.started()) {
        _lockstep.wait_for_go();
        return std::nullopt;
    }
    if (lockstep()) return _take_net_sample();
    if (menu_pause_holds(*this)) {
        _hold.note_why("paused");
        return std::nullopt;
    }
    nlohmann::json sample;
    const int seat = _turns.seat();
    std::shared_ptr<SeatPlayer> bot;
    for (const auto& [s, b] : _ports.seat_players)
        if (s == seat) bot = b;
    if (bot && !_state.game_over) {
        sample = bot->sample(*this);
    } else if (_ports.local_sample) {
        sample = _ports.local_sample(*this);
    } else {
        sample = SampleJson::write(_world->input().idle_sample());
    }
    if (!bot) sample = _charge.apply(std::move(sample));
    sample = _owner_sample(std::move(sample));
    if (_skippable(sample)) {
        _frozen_now = true;
        _hold.note_why("idle");
        return std::nullopt;
    }
    return sample;
}

nlohmann::json Game::_owner_sample(nlohmann::json sample) {
    if (!_turn_clock.take_timeout()) return sample;
    if (!sample.is_array()) return sample;
    while (sample.size() < 6) sample.push_back(sample.size() == 5 ? nlohmann::json::array() : nlohmann::json(0));
    if (!sample[5].is_array()) sample[5] = nlohmann::json::array();
    sample[5].push_back(nlohmann::json::array({"timeout", nlohmann::json::array()}));
    return sample;
}

bool Game::_skippable(const nlohmann::json& sample) {
    if (!_hold.freeze_enabled() || !game_started() || _state.game_over || _input_replay.active() || replaying() ||
        watching())
        return false;
    if (_turns.opening() || is_bot(_turns.seat())) return false;
    if (_turns.phase() == TurnPhase::MOVE) {
        if (click_mode() != NO_MODE) return false;
    } else if (_turns.phase() != TurnPhase::AIM) {
        return false;
    }
    if (!sample_is_still(sample)) return false;
    if (!_rest.rested(*this, REST_TICKS)) return false;
    if (_ports.services->live_projectiles(*this) > 0) return false;
    if (SceneTree* t = tree(); t && t->has_group("resolve_holders")) return false;
    return _ports.services->monkey_throws_pending(*this) == 0;
}

void Game::_note_rest() { _rest.note(*this); }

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
    for (const SampleCommand& c : commands) _run_command(c);
}

void Game::_run_command(const SampleCommand& c) {
    const auto seat_arg = [&]() { return c.args.empty() ? -1 : static_cast<int>(std::clamp(c.args[0], -1.0, 64.0)); };
    if (c.name == "spell") {
        if (!_state.spell_panel || c.args.empty()) return;
        const double slot = c.args[0];
        if (!(slot >= 0.0 && slot < static_cast<double>(_state.spell_panel->spells.size()))) return;
        const size_t k = static_cast<size_t>(slot);
        // The seat's remembered charges decide alike on every peer.
        if (k < _state.spell_panel->charges_remaining.size() && _state.spell_panel->charges_remaining[k] == 0) {
            Log::info("Pick refused: seat ", _turns.seat(), " has no charge left of slot ", k);
            return;
        }
        _state.spell_panel->selected_index = static_cast<int>(slot);
        if (!_picks.on_spell_selected(_state.spell_panel->spells[static_cast<size_t>(slot)]))
            _state.spell_panel->selected_index = _state.spell_panel->slot_of(picked_spell().get());
    } else if (c.name == "cycle") {
        _unit_control.cycle();
    } else if (c.name == "skip") {
        _turns.skip();
    } else if (c.name == "cast") {
        // A fifth and sixth argument mark an arrow's homing target.
        const auto mark_arrow_target = [&]() {
            if (c.args.size() < 5 || picked_spell()->spell_category != SpellCategory::ARROW) return;
            if (!(std::abs(c.args[3]) <= 1e9 && std::abs(c.args[4]) <= 1e9)) return;
            _ports.services->set_arrow_target(*this, DetMath::make(c.args[3], c.args[4]));
        };
        if (Creature* m = _unit_control.selected()) {
            // A picked minion takes the seat's cast.
            if (c.args.size() < 3 || _turns.phase() != TurnPhase::AIM || !picked_spell() || click_mode() != NO_MODE ||
                m->phase != Creature::Phase::AIM)
                return;
            const double n = c.args[2];
            if (!(n >= -1e15 && n <= 1e15)) return;
            mark_arrow_target();
            m->cast_command(DetMath::make(c.args[0], c.args[1]), static_cast<int64_t>(n));
            return;
        }
        Player* p = _unit_control.active_wendrel();
        if (!p || c.args.size() < 3 || _turns.phase() != TurnPhase::AIM || !picked_spell() || click_mode() != NO_MODE ||
            p->phase != Player::Phase::AIM)
            return;
        const double n = c.args[2];
        if (!(n >= -1e15 && n <= 1e15)) return;
        mark_arrow_target();
        p->cast_command(DetMath::make(c.args[0], c.args[1]), static_cast<int64_t>(n));
    } else if (c.name == "timeout") {
        if (_turns.phase() != TurnPhase::MOVE && _turns.phase() != TurnPhase::AIM) return;
        _turn_clock.run_out();
        _turns.end_now();
    } else if (c.name == "resign") {
        const int seat = seat_arg();
        if (seat < 0 || seat >= seat_count()) return;
        // A lesson is left from its panel or menu, never resigned.
        if (GameSettings::has(_setup.settings, "tutorial")) return;
        _ports.services->_resign(*this, seat);
    } else if (c.name == "forfeit") {
        const int seat = seat_arg();
        if (seat < 0 || seat >= seat_count() || player_dead(seat)) return;
        Player* p = player(seat);
        p->hp = 0;
        p->hp_changed.emit(0, p->MAX_HP);
        _verdict.check(true);
        if (!_state.game_over && seat == _turns.seat()) _turns.end_now();
    } else if (_practice) {
        _practice->command(*this, c);
    }
}

void Game::_snap_units_to_sim() {
    for (Player* p : _state.players) {
        if (p && p->mover && !p->is_mounted) p->position = DetMath::make(p->mover->get_visual_x(), p->mover->get_visual_y());
    }
    for (Creature* c : _state.creatures) {
        if (c && c->mover && !c->is_mounted)
            c->position = DetMath::make(c->mover->get_visual_x() + c->visual_offset.x, c->mover->get_visual_y() + c->visual_offset.y);
    }
}

void Game::flash_arena_edges() {
    ++_edge_flashes;
    if (auto* border = dynamic_cast<ArenaBorder*>(find_child("WaterBorder"))) border->flash();
}

void Game::destroy_terrain_circle(Vec2 at, double radius) {
    if (auto* gen = dynamic_cast<MapGenerator*>(_map)) {
        gen->destroy_terrain_circle(at.x, at.y, radius);
        return;
    }
    if (PixelTerrain* t = pixel_terrain()) t->destroy_circle(at, radius);
}

void Game::_tick_arena_edges() {
    for (size_t s = 0; s < _state.players.size(); ++s) {
        Player* p = _state.players[s];
        if (!p || !p->mover || player_dead(static_cast<int>(s))) continue;
        if (p->mover->edge_hit) {
            p->mover->edge_hit = false;
            flash_arena_edges();
        }
        if (p->mover->ceiling_contact) {
            p->mover->ceiling_contact = false;
            _ceiling_bounce(p, nullptr, p->mover->contact_vel);
        }
    }
    for (Creature* c : _state.creatures) {
        if (!c || !c->mover) continue;
        if (c->mover->edge_hit) {
            c->mover->edge_hit = false;
            flash_arena_edges();
        }
        if (c->mover->ceiling_contact) {
            c->mover->ceiling_contact = false;
            _ceiling_bounce(nullptr, c, c->mover->contact_vel);
        }
    }
}

void Game::_ceiling_bounce(Player* p, Creature* c, Vec2 came_in) {
    PixelMover* m = p ? p->mover.get() : c->mover.get();
    if (!m) return;
    if (c && c->creature_type_id == 12) return;
    if (m->tower_shape || m->flight_mode) return;
    const double size = p ? AimMeter::unit_size(p->aim_body()) : AimMeter::unit_size(c->aim_body());
    const Vec2 centre = DetMath::make(m->pos_x, m->pos_y);
    if (centre.y - size / 2.0 >= 0.0) return;
    constexpr double MIN_SPEED = 5.0 / 16.0;
    double vx = 2.0 * came_in.x;
    if (std::fabs(vx) < MIN_SPEED) vx = came_in.x < 0.0 ? -MIN_SPEED : MIN_SPEED;
    const double vy = -(MIN_SPEED + std::fabs(came_in.y));
    destroy_terrain_circle(centre, 2.0 * size);
    m->knocked = false;
    m->knock(vx, vy);
    if (p && p->hp > 0) p->take_damage(CEILING_DAMAGE);
    if (c) c->take_damage(CEILING_DAMAGE);
    flash_arena_edges();
    for (Player* q : _state.players)
        if (q && q->mover) q->mover->check_should_fall();
    for (Creature* k : _state.creatures)
        if (k && k->mover) k->mover->check_should_fall();
}

void Game::_phase_step() {
    if (click_mode() != NO_MODE) {
        // One mode a tick; its executor decides; the phase waits.
        SimInput& in = _world->input();
        if (in.world_click()) {
            in.take_click();
            if (_ports.services->execute_click_mode(*this, click_mode(), in.mouse())) set_click_mode(NO_MODE);
        } else if (in.is_action_just_pressed("cancel_aim")) {
            set_click_mode(NO_MODE);
            _ports.services->clear_arrow_target(*this);
            set_picked_spell(nullptr);
            if (_state.spell_panel) _state.spell_panel->deselect();
            _turns.set_phase(TurnPhase::MOVE);
            _bars.update_spell_panel_visibility(true);
        }
        return;
    }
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
