#include "match/Game.h"

#include <algorithm>
#include <chrono>

#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "core/Tuning.h"
#include "match/GameSettings.h"
#include "match/SimProfiler.h"
#include "match/UnitTicker.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "platform/scene/SceneTree.h"
#include "units/SeatDressing.h"
#include "world/MapRegistry.h"

namespace qel {

Game::Game(MatchRules rules, std::shared_ptr<MatchEventLog> events)
    : Node("Game"), _rules(std::move(rules)), _events(std::move(events)) {
    if (!_events) _events = std::make_shared<MatchEventLog>();
    set_process_priority(PRIORITY);
    set_process_mode(ProcessMode::ALWAYS);
    set_fixed_process(true);
    // A developer switch turns the idle freeze off (for comparing runs tick by tick).
    _hold.set_freeze_enabled(Env::dev_get("QEL_NO_FREEZE") != "1");
}

Game::~Game() {
    // A match freed without leaving the tree still lets the overlay go.
    if (_holds_hotfixes) Tuning::leave_match(_ports.lobby_tuning ? _ports.lobby_tuning() : nlohmann::json::object());
    // Units talk to the match until they are gone: free them (and every other
    // child) while the controller and its world still stand.
    _state.players.clear();
    _state.creatures.clear();
    _state.spellbook_panels.clear();
    _state.spell_panel = nullptr;
    while (!children().empty()) remove_child(children().back().get());
    _world->unit_mask().set_game(nullptr);
}

bool Game::configure(MatchSetup setup) {
    // The start-up has read it by now: the land, the seats and the seed follow from it.
    if (is_inside_tree()) {
        Log::error("The match's setup cannot change once it has entered; the old setup is kept");
        return false;
    }
    _setup = std::move(setup);
    return true;
}

double Game::wall_now() const {
    if (_ports.wall_seconds) return _ports.wall_seconds();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Game::on_enter_tree() {
    // A match the root did not assemble whole does not start.
    if (!_ports.rule_hooks || !_ports.services || !_ports.connection || !_ports.unit_looks || !_ports.views) {
        Log::error("The match lacks its rule hooks, combat side, connection, unit looks or views: it does not start");
        _startup.refuse();
        return;
    }
    if (SceneTree* t = tree()) {
        t->node_added.connect(this, [this](Node* n) { _hold.node_added(n); });
        // Past the tick's deferred calls and frees: what the views do waits for the next tick.
        t->tick_finished.connect(this, [this]() { drain_events(); });
        t->start_sequence(_startup.run(), this);
    }
}

void Game::on_exit_tree() {
    // What the last tick told (a recording's "end") still reaches the views.
    drain_events();
    if (_holds_hotfixes) {
        _holds_hotfixes = false;
        Tuning::leave_match(_ports.lobby_tuning ? _ports.lobby_tuning() : nlohmann::json::object());
    }
    // Leaving the match: the tree runs again at normal speed.
    if (SceneTree* t = tree()) {
        if (_hold.on()) t->set_paused(false);
        t->set_time_scale(1.0);
        t->set_fixed_rate(TICK_RATE);
    }
}

void Game::on_fixed_process(double delta) {
    SimProfiler& prof = _ports.profiler ? *_ports.profiler : SimProfiler::instance();
    if (!prof.on()) {
        _physics_tick_work(delta);
        return;
    }
    prof.frame();
    const int64_t before = _state.sim_frame;
    const int64_t t0 = prof.now();
    _physics_tick_work(delta);
    prof.add(SimProfiler::GAME_TICK, t0);
    if (_state.sim_frame != before) prof.tick(_state.sim_frame);
}

Player* Game::player(int seat) const {
    if (seat < 0 || seat >= seat_count()) return nullptr;
    return _state.players[static_cast<size_t>(seat)];
}

bool Game::player_dead(int seat) const {
    if (seat < 0 || seat >= static_cast<int>(_player_dead.size())) return false;
    return _player_dead[static_cast<size_t>(seat)];
}

MinionSurface* Game::creature(size_t i) const {
    return i < _state.creatures.size() ? &_state.creatures[i]->minion_surface() : nullptr;
}

Creature* Game::add_creature(std::unique_ptr<Creature> c) {
    if (!c || !_units) return nullptr;
    Creature* raw = _units->add(std::move(c));
    if (!raw) return nullptr;
    _state.creatures.push_back(raw);
    return raw;
}

SpellPtr Game::zombie_breath() const { return SpellLoader::fetch(Creature::ZOMBIE_BREATH); }
const ContentDir* Game::content() const { return SpellLoader::content(); }

void Game::on_creature_sunk(Creature& c) {
    Creature* target = &c;
    if (SceneTree* t = tree()) {
        t->call_deferred(this, [this, target]() {
            auto it = std::find(_state.creatures.begin(), _state.creatures.end(), target);
            if (it == _state.creatures.end()) return;
            _state.creatures.erase(it);
            target->release_mover();
            target->queue_free();
        });
    }
}

void Game::on_unit_sunk(Player& w) {
    const int seat = w.player_index();
    if (player(seat) != &w) return;
    w.shield_stack.clear();
    w.shield_hp = 0;
    w.shield_absorbs_all = false;
    w.shield_turns_left = 0;
    _ports.services->_on_wendrel_sunk(*this, seat);
    w.hp_changed.emit(w.hp, w.MAX_HP);
    _bars.refresh_spellbook(seat);
    _turns.on_wendrel_sunk(seat);
}

}  // namespace qel
