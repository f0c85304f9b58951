// Seats, turn opening, control, resolve and the hand-over.

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>

#include "core/DetMath.h"
#include "core/Loadout.h"
#include "core/PixelTerrain.h"
#include "core/SpawnRules.h"
#include "core/SpellCategory.h"
#include "core/WaterRules.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/TeamSeats.h"
#include "match/UnitTicker.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "platform/scene/SceneTree.h"
#include "units/SeatDressing.h"

namespace qel {

// --- seats -------------------------------------------------------------------------

std::vector<int> Game::_online_bot_levels() const {
    std::vector<int> levels;
    const nlohmann::json& settings = _setup.settings;
    if (!online() || !_ports.connection || settings.empty()) return levels;
    if (!GameSettings::has(settings, "online_bots") || !settings.at("online_bots").is_array()) return levels;
    const std::vector<int64_t> peers = TeamSeats::players_of(_ports.connection->roster());
    const size_t room = static_cast<size_t>(std::max<int64_t>(0, 6 - static_cast<int64_t>(peers.size())));
    for (const auto& v : settings.at("online_bots")) {
        if (levels.size() >= room) break;
        levels.push_back(
            static_cast<int>(std::clamp<int64_t>(GameSettings::to_int(v, GameSettings::BOT_LEVEL_DEFAULT), 0, 2)));
    }
    return levels;
}

nlohmann::json Game::_seat_plan() const {
    nlohmann::json settings = _setup.settings;
    const std::vector<int64_t> peers = TeamSeats::players_of(_ports.connection->roster());
    settings["online_bots"] = _online_bot_levels();
    return TeamSeats::plan(peers, settings);
}

void Game::_load_online_loadouts() {
    // Each seat brings its roster entry's book, passed through the seat's
    // vouched role (none on a direct connection, which keeps no admin books);
    // an arena match's drafted book under the seat's vouched account wins.
    // A computer seat brings its profile's book, dealt alike on every peer.
    const nlohmann::json roster = _ports.connection->roster();
    const nlohmann::json accounts = _ports.connection->vouched_accounts();
    const nlohmann::json& s = _setup.settings;
    const nlohmann::json arena_books = GameSettings::has(s, "arena_books") && s.at("arena_books").is_object()
                                           ? s.at("arena_books")
                                           : nlohmann::json::object();
    const nlohmann::json plan = _seat_plan();
    const std::vector<int> levels = _online_bot_levels();
    int bots = 0;
    for (const auto& entry : plan)
        bots += entry.is_object() && entry.contains("bot") && !entry.contains("peer") ? 1 : 0;
    std::vector<std::vector<int64_t>> lists;
    std::vector<std::string> roles;
    int bot = 0;
    auto ids_of = [](const nlohmann::json& raw, std::vector<int64_t>& ids) {
        if (raw.is_array())
            for (const auto& id : raw) ids.push_back(GameSettings::to_int(id, -1));
    };
    for (const auto& entry : plan) {
        std::vector<int64_t> ids;
        std::string role;
        if (entry.is_object() && entry.contains("peer")) {
            const int64_t peer = GameSettings::to_int(entry["peer"], 0);
            const std::string key = std::to_string(peer);
            const nlohmann::json account = accounts.is_object() && accounts.contains(key) && accounts[key].is_object()
                                               ? accounts[key]
                                               : nlohmann::json::object();
            if (account.contains("role") && account["role"].is_string()) role = account["role"].get<std::string>();
            std::string user =
                account.contains("user") && account["user"].is_string() ? account["user"].get<std::string>() : "";
            std::transform(user.begin(), user.end(), user.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!user.empty() && arena_books.contains(user)) {
                ids_of(arena_books[user], ids);
            } else if (roster.is_array()) {
                for (const auto& r : roster)
                    if (r.is_object() && GameSettings::int_of(r, "peer", 0) == peer && r.contains("loadout"))
                        ids_of(r["loadout"], ids);
            }
        } else if (entry.is_object() && entry.contains("bot")) {
            const int level = bot < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(bot)]
                                                                    : GameSettings::BOT_LEVEL_DEFAULT;
            if (_ports.bot_persona)
                ids_of(_ports.bot_persona(_bot_profile(bot, bots), level).value("book", nlohmann::json::array()), ids);
            ++bot;
        } else {
            continue;
        }
        lists.push_back(std::move(ids));
        roles.push_back(role);
    }
    _set_player_loadouts(lists, &roles);
}

nlohmann::json Game::_peer_info(int seat) const {
    auto entry_of = [seat](const nlohmann::json& snapshot) {
        const auto players = snapshot.is_object() ? snapshot.find("players") : snapshot.end();
        if (!snapshot.is_object() || players == snapshot.end() || !players->is_array() || seat < 0 ||
            seat >= static_cast<int>(players->size()))
            return nlohmann::json::object();
        const nlohmann::json& e = (*players)[static_cast<size_t>(seat)];
        return e.is_object() ? e : nlohmann::json::object();
    };
    if (replaying()) return entry_of(_spectating.picture_replay().value("snapshot", nlohmann::json::object()));
    if (watching()) return entry_of(_ports.connection->pending_snapshot());
    if (_input_replay.active()) return entry_of(_input_replay.snapshot());
    if (!online()) return nlohmann::json::object();
    const std::vector<int>& online_bots = _seating.online_bot_seats();
    const auto bot = std::find(online_bots.begin(), online_bots.end(), seat);
    if (bot != online_bots.end()) {
        if (!_ports.bot_persona) return nlohmann::json::object();
        const int k = static_cast<int>(bot - online_bots.begin());
        const std::vector<int> levels = _online_bot_levels();
        const int level =
            k < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(k)] : GameSettings::BOT_LEVEL_DEFAULT;
        nlohmann::json persona = _ports.bot_persona(_bot_profile(k, static_cast<int>(online_bots.size())), level);
        persona["bot"] = true;
        return persona;
    }
    const int64_t peer = _seating.peer_of(seat);
    const nlohmann::json roster = _ports.connection->roster();
    if (roster.is_array())
        for (const auto& r : roster)
            if (r.is_object() && GameSettings::int_of(r, "peer", 0) == peer) return r;
    return nlohmann::json::object();
}

void Game::_spawn_players() {
    const nlohmann::json& s = _setup.settings;
    int seats = 2;
    if (!online() && !s.empty()) seats = GameSettings::players(s);
    if (_input_replay.active()) seats = GameSettings::players(s);
    if (watching() && !_seating.peers().empty()) seats = static_cast<int>(_seating.peers().size());
    std::vector<int> planned_sides;
    if (online() && !watching()) {
        Seating::SeatPeers peers;
        std::vector<int> online_bots;
        int seat = 0;
        _local_seat = -1;
        for (const auto& entry : _seat_plan()) {
            if (!entry.is_object() || (!entry.contains("peer") && !entry.contains("bot"))) continue;
            if (entry.contains("side")) planned_sides.push_back(GameSettings::to_int(entry["side"], 0) == 1 ? 1 : 0);
            const int64_t peer = entry.contains("peer") ? GameSettings::to_int(entry["peer"], 0) : 1;
            if (!entry.contains("peer")) online_bots.push_back(seat);
            peers.emplace_back(seat, peer);
            if (entry.contains("peer") && peer == _ports.connection->my_peer()) _local_seat = seat;
            ++seat;
        }
        _seating.set_peers(std::move(peers));
        _seating.set_online_bot_seats(std::move(online_bots));
        seats = std::clamp(seat, GameSettings::MIN_SEATS, GameSettings::MAX_SEATS);
        if (_local_seat < 0) _local_seat = _ports.connection->is_server() ? -1 : 0;
        Log::info("Multiplayer: ", seats, " players, I am player ", _local_seat, " (peer ",
                  _ports.connection->my_peer(), ")");
    }
    _player_dead.assign(static_cast<size_t>(seats), false);
    _state.resigned.assign(static_cast<size_t>(seats), false);
    if (!online()) _local_seat = 0;
    if (watching()) _local_seat = -1;

    _state.team_mode = TeamSeats::teams_on(s) && seats == GameSettings::int_of(s, "players", 2);
    _state.player_teams.clear();
    if (_state.team_mode) {
        std::vector<int> given;
        if (online() && !watching() && static_cast<int>(planned_sides.size()) == seats) given = planned_sides;
        else if (!online() && GameSettings::has(s, "seat_sides") && s.at("seat_sides").is_array() &&
                 static_cast<int>(s.at("seat_sides").size()) == seats) {
            for (const auto& v : s.at("seat_sides")) given.push_back(GameSettings::to_int(v, 0) == 1 ? 1 : 0);
        }
        for (int i = 0; i < seats; ++i)
            _state.player_teams.push_back(given.empty() ? (i & 1) : given[static_cast<size_t>(i)]);
        const bool both =
            std::find(_state.player_teams.begin(), _state.player_teams.end(), 0) != _state.player_teams.end() &&
            std::find(_state.player_teams.begin(), _state.player_teams.end(), 1) != _state.player_teams.end();
        if (!both) {
            _state.team_mode = false;
            _state.player_teams.clear();
        } else {
            _setup.settings["seat_sides"] = _state.player_teams;
        }
    }
    _turns.reset_order(_state.team_mode, _state.player_teams);

    if (!_units) {
        auto ticker = std::make_unique<UnitTicker>(*this);
        _units = add(std::move(ticker));
        _units->set_process_mode(ProcessMode::PAUSABLE);
    }
    PixelTerrain* terrain = pixel_terrain();
    std::vector<Vec2i> feet;
    if (terrain)
        feet = SpawnRules::feet(terrain, terrain->width, terrain->height, seats, _setup.sim_seed, _state.player_teams);
    const int width_px = terrain ? terrain->width : 60 * TILE;
    const Outfit saved_outfit = SeatDressing::saved_outfit();
    for (int i = 0; i < seats; ++i) {
        auto owned = std::make_unique<Player>("Player" + std::to_string(i), _ports.unit_looks->player_look());
        Player* p = _units->add(std::move(owned));
        p->attach(this);
        p->set_player_index(i);
        if (_state.team_mode) p->player_color = TeamSeats::colour_of(i, _state.player_teams);
        SeatDressing::dress(*p, saved_outfit, _peer_info(i));
        const int x = static_cast<int>(static_cast<int64_t>(width_px) * (i + 1) / (seats + 1));
        const int surface = terrain ? terrain->find_surface_y_px(x) : 0;
        p->position = DetMath::make(x, surface - 20);
        if (i < static_cast<int>(feet.size()))
            p->position = DetMath::make(feet[static_cast<size_t>(i)].x, feet[static_cast<size_t>(i)].y - 16);
        p->fired_projectile.connect([this, i](Vec2 st, Vec2 d, double pw) { _on_fired(st, d, pw, i); });
        p->aim_cancelled.connect([this]() { _on_aim_cancelled(); });
        if (terrain) p->init_mover();
        _state.players.push_back(p);
    }
    _tally(TallySeated{seats});
    _seat_bots();
    while (static_cast<int>(seat_charges.size()) < seats) seat_charges.push_back(std::make_shared<ChargeBook>());
    for (int i = 0; i < seats; ++i) _activate_spellbook_for_player(i);
    if (_familiars) _familiars->setup(this);
}

// --- spell bars ----------------------------------------------------------------------

void Game::_activate_spellbook_for_player(int seat) {
    if (seat < 0) return;
    while (static_cast<int>(seat_charges.size()) <= seat) seat_charges.push_back(std::make_shared<ChargeBook>());
    while (static_cast<int>(_state.spellbook_panels.size()) <= seat)
        _make_spell_bar(static_cast<int>(_state.spellbook_panels.size()));
    for (SpellbookPanel* bar : _state.spellbook_panels) bar->shown = false;
    _state.spell_panel = _state.spellbook_panels[static_cast<size_t>(seat)];
    _state.spell_panel->setup(_spells_for_player(seat));
}

void Game::_refresh_spellbook(int seat) {
    if (seat < 0 || seat >= static_cast<int>(_state.spellbook_panels.size())) return;
    _state.spellbook_panels[static_cast<size_t>(seat)]->setup(_spells_for_player(seat));
}

SpellList Game::_spells_for_player(int seat) const {
    SpellList out;
    const Player* p = player(seat);
    if (p && _water && p->mover && p->position.y + p->mover->radius > _water->floor_y_position) {
        // A vine holds it: not even the Gate.
        if (p->has_tag("entangled")) return out;
        if (SpellPtr gate = Loadout::by_id(WaterRules::GATE_SPELL_ID)) out.push_back(gate);
        return out;
    }
    for (const SpellPtr& s : loadout_of(seat)) {
        if (!s || s->spell_id == ARCANE_ZERO_SHIELD_ID) continue;
        if (!_ports.services->zero_shield_allows(*this, seat, *s)) continue;
        if (p && p->transform_book >= 0) {
            if (s->spell_id < 0) continue;
            const int book = s->spell_id / 12;
            if (book != p->transform_book && book != 0) continue;
        }
        out.push_back(s);
    }
    // While flying, Flight shows as Cancel Flight in the same slot.
    if (p && p->flight_active && p->transform_book < 0) {
        if (SpellPtr cancel = Loadout::by_id(CANCEL_FLIGHT_ID))
            for (SpellPtr& s : out)
                if (s->spell_id == FLIGHT_ID) s = cancel;
    }
    if (_familiars)
        if (SpellPtr charge = _familiars->charge_spell_for(seat)) out.push_back(charge);
    return out;
}

bool Game::_is_friendly(int a, int b) const {
    if (!_state.team_mode || a < 0 || b < 0) return false;
    if (static_cast<int>(_state.player_teams.size()) < seat_count()) return false;
    if (a >= static_cast<int>(_state.player_teams.size()) || b >= static_cast<int>(_state.player_teams.size()))
        return false;
    return _state.player_teams[static_cast<size_t>(a)] == _state.player_teams[static_cast<size_t>(b)];
}

std::vector<Node*> Game::_get_owned_entities(int seat) const {
    std::vector<Node*> out;
    if (Player* p = player(seat)) out.push_back(p);
    for (Creature* c : _state.creatures) {
        if (!c || c->creature_type_id == WaterRules::TREE_STATE) continue;
        if (c->owner_player_index == seat || _is_friendly(c->owner_player_index, seat)) out.push_back(c);
    }
    return out;
}

void Game::_cycle_entity() {
    if (replaying() || _turns.phase() != TurnPhase::MOVE) return;
    const int seat = _turns.seat();
    const std::vector<Node*> owned = _get_owned_entities(seat);
    if (owned.size() <= 1) return;
    Node* current = _selected_creature.get();
    if (!current) current = player(seat);
    size_t at = owned.size();
    for (size_t i = 0; i < owned.size(); ++i)
        if (owned[i] == current) at = i;
    Node* next = at < owned.size() ? owned[(at + 1) % owned.size()] : owned.front();
    if (Creature* old = _selected_creature.get()) old->end_turn();
    else if (Player* p = player(seat)) p->end_turn();
    if (auto* c = dynamic_cast<Creature*>(next)) {
        _selected_creature = ObjectRef<Creature>(c);
        c->start_turn();
        if (_state.spell_panel) _state.spell_panel->setup(c->get_creature_spells());
    } else {
        _selected_creature = nullptr;
        if (Player* p = player(seat)) p->start_turn();
        _activate_spellbook_for_player(seat);
    }
    events().add(UiSoundPlayed{NEXT_UNIT_SOUND, _turns.seat()});
    _update_spell_panel_visibility(true);
    _update_hud();
}

void Game::_update_hud() {
    const Creature* c = _selected_creature.get();
    _turn_label =
        c ? player_name(_turns.seat()) + "'s " + c->get_creature_name() : player_name(_turns.seat()) + "'s Turn";
    switch (_turns.phase()) {
        case TurnPhase::MOVE:
            _phase_label = std::string("MOVE (Z/X walk, Shift=high, Enter=long, 1-0=spell") +
                           (_get_owned_entities(_turns.seat()).size() > 1 ? " | N=switch entity" : "") + ")";
            break;
        case TurnPhase::AIM:
            _phase_label = "AIM (Click & hold to charge, release to fire, Right-click to cancel)";
            break;
        case TurnPhase::FIRE: _phase_label = "FIRE!"; break;
        case TurnPhase::RESOLVE: _phase_label = "..."; break;
    }
}

// --- picks and casts --------------------------------------------------------------------

namespace {

// What a dropped or cancelled pick takes back from the unit that aimed it,
// a wendrel or a selected minion alike.
void clear_aim(Player& u) {
    u.fixed_strength = false;
    u.short_charge_mode = false;
}

void clear_aim(Creature& u) { u.fixed_strength = false; }

template <class Unit>
void clear_pick(Unit& u) {
    clear_aim(u);
    u.summon_radius = 0.0;
    u.tower_preview_width = u.tower_preview_height = 0;
    u.tower_preview_texture.clear();
    if (u.phase != Unit::Phase::MOVE) u.set_phase(Unit::Phase::MOVE);
}

}  // namespace

bool Game::pick_is_open() const {
    const Player* p = _get_active_entity();
    // Only simulation state: a local charge is this machine's preview (ui_charging).
    return _turns.phase() == TurnPhase::AIM && picked_spell() && p;
}

void Game::_resync_bar_pick() {
    if (_state.spell_panel) _state.spell_panel->selected_index = _state.spell_panel->slot_of(picked_spell().get());
}

void Game::_drop_pick() {
    _ports.services->clear_arrow_target(*this);
    set_click_mode(NO_MODE);
    set_picked_spell(nullptr);
    if (Creature* m = _selected_creature.get()) clear_pick(*m);
    else if (Player* p = _get_active_entity()) clear_pick(*p);
    _turns.set_phase(TurnPhase::MOVE);
    if (_state.spell_panel) _state.spell_panel->deselect();
    _update_hud();
    _update_spell_panel_visibility(true);
}

void Game::_set_charge_sound(Player& unit, const Spell& spell) { unit.charge_sound = _charge_sound_for(spell); }

bool Game::_on_spell_selected(const SpellPtr& spell) {
    // The pick goes to the active unit: the selected minion, else the wendrel.
    Creature* minion = _selected_creature.get();
    Player* p = minion ? nullptr : _get_active_entity();
    if (!spell) return false;
    const bool switching = pick_is_open();
    if (_turns.phase() != TurnPhase::MOVE && !switching) return false;
    const int seat = _turns.seat();
    if (_ports.services->is_cooling_down(*this, seat, *spell) &&
        !_cast_rules.cooldown_cast_allowed(seat, spell.get())) {
        _resync_bar_pick();
        return false;
    }
    if (const std::string why = _cast_rules.refusal(spell.get()); !why.empty()) {
        Log::info("Pick of ", spell->spell_name, " refused: ", why);
        _resync_bar_pick();
        return false;
    }
    // Mid-jump: the pick waits for the landing.
    if (p && !switching && p->mover && !p->mover->on_ground && p->is_jumping && !p->flight_active &&
        !p->mover->flight_mode && !p->is_mounted) {
        _held_pick = spell;
        _held_pick_entity = ObjectRef<Node>(p);
        return false;
    }
    if (minion && !switching && minion->mover && !minion->mover->on_ground && minion->is_jumping &&
        !minion->mover->flight_mode && !minion->is_mounted) {
        _held_pick = spell;
        _held_pick_entity = ObjectRef<Node>(minion);
        return false;
    }
    if (spell->spell_id == FAMILIAR_CHARGE_ID) {
        // The familiars' charge takes no turn.
        if (p && !_selected_creature.get() && _familiars) _familiars->do_charge(*p);
        _resync_bar_pick();
        return false;
    }
    if (switching) {
        if (picked_spell() == spell) return true;
        _drop_pick();
    }
    if (spell->spell_id == CANCEL_FLIGHT_ID && _ports.services->_cast_cancel_flight(*this, seat)) return true;
    set_picked_spell(spell);
    if (events().has_views()) events().add(SpellPicked{ShownSpell::of(spell), seat});
    if (!p && !minion) return false;
    struct Mode {
        ClickMode mode;
        const char* help;
    };
    std::optional<Mode> mode;
    if (spell->teleport_enabled) mode = Mode{TARGETED, "TARGET (Click to cast, Right-click to cancel)"};
    else if (spell->spell_category == SpellCategory::ARROW)
        mode = Mode{ARROW, "TARGET (Click to set homing target, Right-click to cancel)"};
    else if (spell->place_anywhere) mode = Mode{SEED, "PLACE (Click to plant, Right-click to cancel)"};
    else if (CastRules::casts_on_click(*spell)) mode = Mode{CONFIRM, "CAST (Click to cast, Right-click to cancel)"};
    else if (spell->is_deflection_shield && spell->deflection_deploy_on_terrain)
        mode = Mode{WALL, "WALL (Click inside circle to place, Right-click to cancel)"};
    else if (spell->summon_creature)
        mode = Mode{SUMMON, "SUMMON (Click inside circle to place, Right-click to cancel)"};
    else if (spell->is_tower) mode = Mode{TOWER, "TOWER (Click to place, Right-click to cancel)"};
    if (mode) {
        set_click_mode(mode->mode);
        _turns.set_phase(TurnPhase::AIM);
        if (mode->mode == WALL || mode->mode == SUMMON) {
            if (minion) minion->summon_radius = 128.0;
            else p->summon_radius = 128.0;
        }
        _update_hud();
        _phase_label = mode->help;
        _update_spell_panel_visibility(false);
        return true;
    }
    static constexpr int FIXED_STRENGTH_IDS[] = {18,  24,  36,  37,  50, 86,  87,  102, 116, 121, 126, 127, 128, 129,
                                                 136, 149, 173, 176, 10, 123, 125, 137, 138, 155, 180, 195, 204};
    const bool fixed = spell->spell_category == SpellCategory::BOLT || spell->spell_category == SpellCategory::AERIAL ||
                       spell->is_sky_volley ||
                       std::find(std::begin(FIXED_STRENGTH_IDS), std::end(FIXED_STRENGTH_IDS), spell->spell_id) !=
                           std::end(FIXED_STRENGTH_IDS);
    bool aiming = false;
    if (minion) {
        minion->fixed_strength = fixed;
        minion->charge_sound = _charge_sound_for(*spell);
        aiming = minion->enter_aim_mode();
    } else {
        p->fixed_strength = fixed;
        p->short_charge_mode = spell->short_charge;
        _set_charge_sound(*p, *spell);
        aiming = p->enter_aim_mode();
    }
    if (!aiming) {
        // In mid-air the spell stays picked and the phase stays MOVE.
        _turns.set_phase(TurnPhase::MOVE);
        return true;
    }
    _turns.set_phase(TurnPhase::AIM);
    _update_hud();
    return true;
}

void Game::_cast_confirmed() {
    set_click_mode(NO_MODE);
    _turns.set_phase(TurnPhase::MOVE);
    _update_hud();
    _update_spell_panel_visibility(true);
    Player* p = _get_active_entity();
    if (!picked_spell() || !p) {
        set_picked_spell(nullptr);
        return;
    }
    if (picked_spell()->grants_flight && _ports.services->_cast_flight(*this, _turns.seat())) return;
    const Vec2 at = _selected_creature.get() ? _selected_creature.get()->position : p->position;
    _on_fired(at, Vec2{}, 0.0, _turns.seat());
}

void Game::_move_drops_pick() {
    if (!pick_is_open()) return;
    const SimInput& in = _world->input();
    if (in.is_action_pressed("move_left") || in.is_action_pressed("move_right") ||
        in.is_action_just_pressed("high_jump") || in.is_action_just_pressed("long_jump")) {
        _drop_pick();
        _resync_bar_pick();
    }
}

void Game::_tick_bar_pick() {
    if (_turns.phase() == _bar_phase_seen) return;
    _bar_phase_seen = _turns.phase();
    if (_turns.phase() == TurnPhase::FIRE && _state.spell_panel) _state.spell_panel->deselect();
    // Every way into the turn's FIRE and RESOLVE phases hides the bar.
    if (_turns.phase() == TurnPhase::FIRE || _turns.phase() == TurnPhase::RESOLVE)
        _update_spell_panel_visibility(false);
}

void Game::_tick_held_pick() {
    if (!_held_pick) return;
    Node* unit = _held_pick_entity.get();
    if (_turns.phase() != TurnPhase::MOVE || !unit || unit != _cast_rules.active_unit()) {
        _held_pick.reset();
        return;
    }
    if (_world->input().is_action_just_pressed("cancel_aim")) {
        _held_pick.reset();
        _resync_bar_pick();
        return;
    }
    const PixelMover* mover = nullptr;
    if (const auto* p = dynamic_cast<const Player*>(unit)) mover = p->mover.get();
    else if (const auto* c = dynamic_cast<const Creature*>(unit)) mover = c->mover.get();
    if (!mover || !mover->on_ground) return;
    const SpellPtr spell = _held_pick;
    _held_pick.reset();
    if (_state.spell_panel && _state.spell_panel->slot_of(spell.get()) >= 0) {
        _state.spell_panel->selected_index = _state.spell_panel->slot_of(spell.get());
        if (!_on_spell_selected(spell)) _resync_bar_pick();
    }
}

void Game::_on_aim_cancelled() {
    set_picked_spell(nullptr);
    _ports.services->clear_arrow_target(*this);
    set_click_mode(NO_MODE);
    _turns.set_phase(TurnPhase::MOVE);
    if (_state.spell_panel) _state.spell_panel->deselect();
    // The unit that aimed, wendrel or minion, loses its pick's previews too.
    if (Creature* m = _selected_creature.get()) clear_pick(*m);
    else if (Player* p = _get_active_entity()) clear_pick(*p);
    _update_hud();
    _update_spell_panel_visibility(true);
}

void Game::_on_fired(Vec2 start, Vec2 direction, double power, int seat) {
    _turns.set_phase(TurnPhase::FIRE);
    if (_state.spell_panel) _state.spell_panel->deselect();
    const SpellPtr spell = picked_spell();
    _seq_fire.begin(spell, start, direction, power, seat);
    _tally(TallyCastApplied{});
    _ports.services->_spawn_projectile(*this, start, direction, power, seat);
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
    _refresh_spellbook(seat);
    _turns.on_wendrel_sunk(seat);
}

void Game::_reap_dead_creatures() {
    std::vector<Creature*> dead;
    for (Creature* c : _state.creatures)
        if (c && c->creature_hp <= 0) dead.push_back(c);
    for (Creature* c : dead) {
        std::erase(_state.creatures, c);
        if (c->rider()) c->dismount_rider();
        c->dismount();
        c->release_mover();
        c->queue_free();
    }
}

}  // namespace qel
