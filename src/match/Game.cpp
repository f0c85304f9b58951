#include "match/Game.h"

#include <algorithm>
#include <chrono>

#include "core/Loadout.h"
#include "core/PixelTerrain.h"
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

void Game::_leave_match(const std::string& why) {
    Log::error(why);
    _startup.leave();
    // A window goes back to the menu with the reason; a headless run sees the flags.
    _ports.services->leave_to_menu(*this, "Home", why);
}

void Game::_update_water_and_border_dimensions() {
    if (_water) {
        if (PixelTerrain* t = pixel_terrain()) _water->update_dimensions(t->width / TILE, t->height / TILE);
        else _water->update_dimensions();
    }
    // The border and the camera refit with the presentation; then the debris.
    _ports.services->_place_dodozazoz_debris(*this);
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

SpellList Game::loadout_of(int seat) const {
    if (seat >= 0 && seat < static_cast<int>(_state.player_loadouts.size()) &&
        !_state.player_loadouts[static_cast<size_t>(seat)].empty())
        return _state.player_loadouts[static_cast<size_t>(seat)];
    return _state.starter_spells;
}

std::vector<std::vector<int64_t>> Game::loadout_ids() const {
    std::vector<std::vector<int64_t>> out;
    for (const SpellList& l : _state.player_loadouts) {
        std::vector<int64_t> ids;
        for (const SpellPtr& s : l)
            if (s && s->spell_id >= 0) ids.push_back(s->spell_id);
        out.push_back(std::move(ids));
    }
    return out;
}

void Game::_set_player_loadouts(const std::vector<std::vector<int64_t>>& lists, const std::vector<std::string>* roles) {
    _state.player_loadouts.clear();
    const bool rules = GameSettings::draft_mode(_setup.settings).empty() &&
                       !(GameSettings::has(_setup.settings, "arena_books") &&
                         _setup.settings.at("arena_books").is_object() && !_setup.settings.at("arena_books").empty());
    for (const auto& ids : lists) {
        nlohmann::json raw = nlohmann::json::array();
        for (int64_t id : ids) raw.push_back(id);
        // Books brought by a roster pass the seat's vouched role (none on a
        // direct connection); recorded lists were checked when recorded.
        const size_t seat = _state.player_loadouts.size();
        if (roles) {
            const std::string role = seat < roles->size() ? (*roles)[seat] : std::string();
            _state.player_loadouts.push_back(Loadout::from_ids_for_role(raw, role, rules));
        } else {
            _state.player_loadouts.push_back(Loadout::from_ids(raw, rules));
        }
    }
    for (size_t s = 0; s < _state.spellbook_panels.size(); ++s) _refresh_spellbook(static_cast<int>(s));
    if (_familiars) _familiars->refield();
}

void Game::_load_player_loadout() {
    _state.starter_spells.clear();
    if (_input_replay.active() && _input_replay.record().contains("loadout") &&
        _input_replay.record()["loadout"].is_array()) {
        for (const auto& path : _input_replay.record()["loadout"]) {
            if (!path.is_string()) continue;
            const std::string p = path.get<std::string>();
            // Recorded paths load only as spell records of the spell folders.
            if (p.rfind("Spells/", 0) != 0 || p.find("..") != std::string::npos) continue;
            if (SpellPtr s = SpellLoader::fetch(p)) _state.starter_spells.push_back(s);
        }
    }
    // A lesson's own spells (record paths), when no input replay brings a book.
    MapRegistry* reg = _ports.registry ? _ports.registry : &MapRegistry::instance();
    if (_state.starter_spells.empty() && !_input_replay.active() && reg->has_meta(PLAYER_LOADOUT)) {
        const nlohmann::json paths = reg->get_meta(PLAYER_LOADOUT);
        if (paths.is_array())
            for (const auto& path : paths) {
                if (!path.is_string()) continue;
                const std::string p = path.get<std::string>();
                if (p.rfind("Spells/", 0) != 0 || p.find("..") != std::string::npos) continue;
                if (SpellPtr s = SpellLoader::fetch(p)) {
                    _state.starter_spells.push_back(s);
                    // Recorded, so an input replay of the lesson plays the same book.
                    _own_loadout_paths.push_back(p);
                }
            }
        if (_state.starter_spells.empty())
            Log::warn("The lesson's spell list holds no spell; the default book is used");
    }
    // Offline, the book the player saved (legal spells, filled from the Arcane book).
    if (_state.starter_spells.empty() && !_input_replay.active() && !reg->has_meta(PLAYER_LOADOUT) &&
        !_ports.connection->open()) {
        if (SpellList saved = Loadout::load_saved(true); !saved.empty()) _state.starter_spells = Loadout::filled(saved);
        // Recorded, so an input replay plays the same book.
        for (const SpellPtr& s : _state.starter_spells)
            if (s && !s->resource_path.empty()) _own_loadout_paths.push_back(s->resource_path);
    }
    if (_state.starter_spells.empty()) {
        for (int id = 0; id < 12; ++id)
            if (SpellPtr s = Loadout::by_id(id)) _state.starter_spells.push_back(s);
    }
    Loadout::sort_by_id(_state.starter_spells);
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

std::string Game::player_name(int seat) const {
    if (const Player* p = player(seat); p && !p->display_name.empty()) return p->display_name;
    if (is_bot(seat)) return "Bot Player";
    return "Player " + std::to_string(seat + 1);
}

bool Game::is_bot(int seat) const {
    if (_seating.bot_seat(seat)) return true;
    for (const auto& [s, bot] : _ports.seat_players)
        if (s == seat && bot) return true;
    return false;
}

int Game::_bot_profile(int k, int count) const {
    const nlohmann::json& s = _setup.settings;
    if (GameSettings::has(s, "bot_profiles") && s.at("bot_profiles").is_array() && k >= 0 &&
        k < static_cast<int>(s.at("bot_profiles").size()))
        return static_cast<int>(
            std::clamp<int64_t>(GameSettings::to_int(s.at("bot_profiles")[static_cast<size_t>(k)], 0), 0, 7));
    const std::vector<int> deal =
        _ports.bot_profile_deal ? _ports.bot_profile_deal(std::max(1, count), _setup.sim_seed) : std::vector<int>{};
    return k >= 0 && k < static_cast<int>(deal.size()) ? std::clamp(deal[static_cast<size_t>(k)], 0, 7) : 0;
}

int Game::_bot_difficulty(int k) const {
    if (!Env::dev_get("QEL_BOT_EXACT").empty()) return 3;
    const nlohmann::json& s = _setup.settings;
    if (GameSettings::has(s, "bot_difficulties") && s.at("bot_difficulties").is_array() && k >= 0 &&
        k < static_cast<int>(s.at("bot_difficulties").size()))
        return static_cast<int>(std::clamp<int64_t>(GameSettings::to_int(s.at("bot_difficulties")[static_cast<size_t>(k)], 1), 0, 3));
    return static_cast<int>(std::clamp<int64_t>(GameSettings::int_of(s, "bot_difficulty", 1), 0, 3));
}

void Game::_seat_bots() {
    _seating.set_bots({}, {});
    if (online() && !watching() && !replaying() && !_input_replay.active()) return _seat_online_bots();
    // Replays and watchers play the recorded samples.
    if (online() || _input_replay.active() || replaying() || watching() || _setup.settings.empty()) return;
    const std::vector<int> bot_seats = GameSettings::bot_seats(_setup.settings, seat_count());
    std::vector<int> bot_levels;
    // The seats count as computer seats while their players are made.
    _seating.set_bots(bot_seats, {});
    const nlohmann::json& s = _setup.settings;
    const nlohmann::json levels = GameSettings::has(s, "bot_levels") && s.at("bot_levels").is_array()
                                      ? s.at("bot_levels")
                                      : nlohmann::json::array();
    std::vector<std::vector<int64_t>> books = loadout_ids();
    bool own_books = false;
    for (size_t k = 0; k < bot_seats.size(); ++k) {
        const int level = k < levels.size() ? static_cast<int>(GameSettings::to_int(levels[k], GameSettings::BOT_LEVEL_DEFAULT))
                                            : GameSettings::BOT_LEVEL_DEFAULT;
        bot_levels.push_back(level);
        const int profile = _bot_profile(static_cast<int>(k), static_cast<int>(bot_seats.size()));
        // The profile's look and name, whoever thinks for the seat.
        if (Player* p = player(bot_seats[k]); p && _ports.bot_persona) {
            nlohmann::json persona = _ports.bot_persona(profile, level);
            persona["bot"] = true;
            SeatDressing::dress(*p, p->outfit ? *p->outfit : SeatDressing::saved_outfit(), persona);
        }
        if (_ports.bot_factory) {
            if (std::shared_ptr<SeatPlayer> bot =
                    _ports.bot_factory(bot_seats[k], level, profile, _bot_difficulty(static_cast<int>(k)))) {
                const size_t seat = static_cast<size_t>(bot_seats[k]);
                if (std::vector<int64_t> ids = bot->book(); !ids.empty()) {
                    if (books.size() <= seat) books.resize(seat + 1);
                    books[seat] = std::move(ids);
                    own_books = true;
                }
                if (Player* p = player(bot_seats[k]); p && !bot->display_name().empty())
                    p->display_name = bot->display_name();
                _ports.seat_players.emplace_back(bot_seats[k], std::move(bot));
            }
        }
    }
    _seating.set_bots(bot_seats, std::move(bot_levels));
    // A bot's book is recorded with the match's books, so replays play it.
    if (own_books) {
        books.resize(std::max(books.size(), static_cast<size_t>(seat_count())));
        _set_player_loadouts(books);
    }
}

void Game::_seat_online_bots() {
    // Every peer seats the plan's computer players alike; only the host's
    // send samples (their seats belong to peer 1). Their books stay the
    // seats' own: a peer without a bot factory must play the same books.
    const std::vector<int> levels = _online_bot_levels();
    const std::vector<int> online_bots = _seating.online_bot_seats();
    const size_t count = online_bots.size();
    for (size_t k = 0; k < count; ++k) {
        const int seat = online_bots[k];
        if (seat < 0 || seat >= seat_count()) continue;
        const int level = k < levels.size() ? levels[k] : GameSettings::BOT_LEVEL_DEFAULT;
        const int profile = _bot_profile(static_cast<int>(k), static_cast<int>(count));
        _seating.add_bot(seat, level);
        if (!_ports.bot_factory) continue;
        if (std::shared_ptr<SeatPlayer> bot =
                _ports.bot_factory(seat, level, profile, _bot_difficulty(static_cast<int>(k)))) {
            if (Player* p = player(seat); p && !bot->display_name().empty())
                p->display_name = bot->display_name().substr(0, 24);
            _ports.seat_players.emplace_back(seat, std::move(bot));
        }
    }
}

Player* Game::_get_active_entity() const { return player(_turns.seat()); }

void Game::_set_sim_speed(double k) {
    SceneTree* t = tree();
    if (!t || !(k > 0.0)) return;
    // The rate stays 60 and every tick stays 1/60 s; faster play scales the
    // clock and lets more ticks run per frame.
    t->set_fixed_rate(TICK_RATE);
    t->set_time_scale(k);
    t->set_max_steps_per_frame(std::max(SceneTree::DEFAULT_MAX_STEPS, static_cast<int>(SceneTree::DEFAULT_MAX_STEPS * k + 0.5)));
}

}  // namespace qel
