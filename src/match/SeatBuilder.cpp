/*
 * Turns the settings, roster or record into seated players. spawn_players settles the seat count,
 * the local seat and the sides, then makes one Player per seat and finally hands over to
 * seat_bots, which takes a separate path online. Online, everything follows from seat_plan, and a
 * bot's rank in that plan is the index for its level, profile and difficulty. The order matters:
 * dressing a seat reads the peers and bot seats stored just before, and the bots put their names
 * on players that must already exist.
 */
#include "match/SeatBuilder.h"

#include <algorithm>

#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SpawnRules.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/TeamSeats.h"
#include "match/UnitTicker.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "units/SeatDressing.h"

namespace qel {

// Offline, without a connection or without an "online_bots" array the result is empty, which means
// no computer players.
std::vector<int> SeatBuilder::online_bot_levels() const {
    std::vector<int> levels;
    const nlohmann::json& settings = _game.setup().settings;
    const MatchPorts& ports = _game.ports();
    if (!_game.online() || !ports.connection || settings.empty()) return levels;
    if (!GameSettings::has(settings, "online_bots") || !settings.at("online_bots").is_array()) return levels;
    const std::vector<int64_t> peers = TeamSeats::players_of(ports.connection->roster());
    // People take precedence over bots: with 4 peers, levels [2, 1, 0] are cut to [2, 1]. The max
    // with 0 keeps a larger roster from wrapping round to a huge unsigned count.
    const size_t room = static_cast<size_t>(std::max<int64_t>(0, 6 - static_cast<int64_t>(peers.size())));
    for (const auto& v : settings.at("online_bots")) {
        if (levels.size() >= room) break;
        // Clamped while still 64-bit, so a very large value becomes 2 instead of being narrowed
        // into some other number.
        levels.push_back(
            static_cast<int>(std::clamp<int64_t>(GameSettings::to_int(v, GameSettings::BOT_LEVEL_DEFAULT), 0, 2)));
    }
    return levels;
}

// Works on a copy of the settings, in which the requested bots are replaced by those that fit.
// Needs a connection.
nlohmann::json SeatBuilder::seat_plan() const {
    nlohmann::json settings = _game.setup().settings;
    const std::vector<int64_t> peers = TeamSeats::players_of(_game.ports().connection->roster());
    settings["online_bots"] = online_bot_levels();
    return TeamSeats::plan(peers, settings);
}

// The first source that applies wins, so a recorded or watched match takes its names from its
// snapshot even if this machine is also online. An unknown seat gives an empty object.
nlohmann::json SeatBuilder::peer_info(int seat) const {
    auto entry_of = [seat](const nlohmann::json& snapshot) {
        const auto players = snapshot.is_object() ? snapshot.find("players") : snapshot.end();
        if (!snapshot.is_object() || players == snapshot.end() || !players->is_array() || seat < 0 ||
            seat >= static_cast<int>(players->size()))
            return nlohmann::json::object();
        const nlohmann::json& e = (*players)[static_cast<size_t>(seat)];
        return e.is_object() ? e : nlohmann::json::object();
    };
    const MatchPorts& ports = _game.ports();
    if (_game.replaying())
        return entry_of(_game.spectating().picture_replay().value("snapshot", nlohmann::json::object()));
    if (_game.watching()) return entry_of(ports.connection->pending_snapshot());
    if (_game.log_replay().active()) return entry_of(_game.log_replay().snapshot());
    if (!_game.online()) return nlohmann::json::object();
    // Bots must be looked up before the roster: spawn_players files their seats under peer 1, so
    // the roster search would return that person's entry.
    const std::vector<int>& online_bots = _game.seating().online_bot_seats();
    const auto bot = std::find(online_bots.begin(), online_bots.end(), seat);
    if (bot != online_bots.end()) {
        if (!ports.bot_persona) return nlohmann::json::object();
        // The rank among bots: with bots in seats 2 and 3, seat 3 gives k = 1.
        const int k = static_cast<int>(bot - online_bots.begin());
        const std::vector<int> levels = online_bot_levels();
        const int level =
            k < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(k)] : GameSettings::BOT_LEVEL_DEFAULT;
        nlohmann::json persona = ports.bot_persona(bot_profile(k, static_cast<int>(online_bots.size())), level);
        persona["bot"] = true;
        return persona;
    }
    const int64_t peer = _game.seating().peer_of(seat);
    const nlohmann::json roster = ports.connection->roster();
    if (roster.is_array())
        for (const auto& r : roster)
            if (r.is_object() && GameSettings::int_of(r, "peer", 0) == peer) return r;
    return nlohmann::json::object();
}

void SeatBuilder::spawn_players() {
    Game& g = _game;
    MatchState& st = g.state();
    Seating& seating = g.seating();
    const MatchPorts& ports = g.ports();
    const nlohmann::json& s = g.setup().settings;
    // Later rules override earlier ones: two seats by default, then the settings offline or in an
    // input replay, then the watched match's peers, then the online plan.
    int seats = 2;
    if (!g.online() && !s.empty()) seats = GameSettings::players(s);
    if (g.log_replay().active()) seats = GameSettings::players(s);
    if (g.watching() && !seating.peers().empty()) seats = static_cast<int>(seating.peers().size());
    std::vector<int> planned_sides;
    if (g.online() && !g.watching()) {
        Seating::SeatPeers peers;
        std::vector<int> online_bots;
        int seat = 0;
        // Cleared first so that the check after the loop can tell whether this machine's peer was
        // found in the plan.
        g.set_local_seat(-1);
        for (const auto& entry : seat_plan()) {
            if (!entry.is_object() || (!entry.contains("peer") && !entry.contains("bot"))) continue;
            // Any side other than 1 becomes 0. Entries without a side add nothing, and the sides
            // are used below only if there is one for each seat.
            if (entry.contains("side")) planned_sides.push_back(GameSettings::to_int(entry["side"], 0) == 1 ? 1 : 0);
            // A computer seat belongs to peer 1, the host, which sends its samples.
            const int64_t peer = entry.contains("peer") ? GameSettings::to_int(entry["peer"], 0) : 1;
            if (!entry.contains("peer")) online_bots.push_back(seat);
            peers.emplace_back(seat, peer);
            // The "peer" test keeps the host from taking a bot's seat as its own: with the host in
            // seat 0 and a bot in seat 2, both under peer 1, the local seat would otherwise end up
            // as 2.
            if (entry.contains("peer") && peer == ports.connection->my_peer()) g.set_local_seat(seat);
            ++seat;
        }
        seating.set_peers(std::move(peers));
        seating.set_online_bot_seats(std::move(online_bots));
        seats = std::clamp(seat, GameSettings::MIN_SEATS, GameSettings::MAX_SEATS);
        // A server absent from the plan holds no seat (-1), while a client falls back to seat 0.
        if (g.local_seat() < 0) g.set_local_seat(ports.connection->is_server() ? -1 : 0);
        Log::info("Multiplayer: ", seats, " players, I am player ", g.local_seat(), " (peer ",
                  ports.connection->my_peer(), ")");
    }
    g.clear_dead_flags(seats);
    st.resigned.assign(static_cast<size_t>(seats), false);
    if (!g.online()) g.set_local_seat(0);
    // Comes after the offline line, so a watcher ends up without a seat whichever way the match is
    // followed.
    if (g.watching()) g.set_local_seat(-1);

    // Teams need the actual seat count to match the setting: three seats in a match set for four
    // play without sides.
    st.team_mode = TeamSeats::teams_on(s) && seats == GameSettings::int_of(s, "players", 2);
    st.player_teams.clear();
    if (st.team_mode) {
        // Sides come from the plan online or from "seat_sides" offline. If their number doesn't
        // fit the seats they stay empty and the seats alternate 0, 1, 0, 1.
        std::vector<int> given;
        if (g.online() && !g.watching() && static_cast<int>(planned_sides.size()) == seats) given = planned_sides;
        else if (!g.online() && GameSettings::has(s, "seat_sides") && s.at("seat_sides").is_array() &&
                 static_cast<int>(s.at("seat_sides").size()) == seats) {
            for (const auto& v : s.at("seat_sides")) given.push_back(GameSettings::to_int(v, 0) == 1 ? 1 : 0);
        }
        for (int i = 0; i < seats; ++i)
            st.player_teams.push_back(given.empty() ? (i & 1) : given[static_cast<size_t>(i)]);
        // A match needs someone on each side; sides such as 1, 1, 1 turn team mode off and clear
        // the list.
        const bool both = std::find(st.player_teams.begin(), st.player_teams.end(), 0) != st.player_teams.end() &&
                          std::find(st.player_teams.begin(), st.player_teams.end(), 1) != st.player_teams.end();
        if (!both) {
            st.team_mode = false;
            st.player_teams.clear();
        } else {
            // Stores the sides really in play, including those dealt by alternation, so that later
            // readers of the settings find the same ones.
            g.settled_setup().settings["seat_sides"] = st.player_teams;
        }
    }
    // Must follow the settling of the sides, since the turn order is built from them.
    g.turns().reset_order(st.team_mode, st.player_teams);

    // Made once and reused if this runs again. The game takes ownership of the ticker and the raw
    // pointer only refers to it.
    if (!g.units_node()) {
        auto ticker = std::make_unique<UnitTicker>(g);
        g.set_units_node(g.add(std::move(ticker)));
        g.units_node()->set_process_mode(ProcessMode::PAUSABLE);
    }
    PixelTerrain* terrain = g.pixel_terrain();
    // Stays empty without terrain, and the players then keep the evenly spread positions computed
    // below.
    std::vector<Vec2i> feet;
    if (terrain)
        feet = SpawnRules::feet(terrain, terrain->width, terrain->height, seats, g.setup().sim_seed, st.player_teams);
    const int width_px = terrain ? terrain->width : 60 * Game::TILE;
    const Outfit saved_outfit = SeatDressing::saved_outfit();
    for (int i = 0; i < seats; ++i) {
        auto owned = std::make_unique<Player>("Player" + std::to_string(i), ports.unit_looks->player_look());
        // The units node owns the player from here on; the pointer kept in the match state is
        // borrowed and stands at its seat's index.
        Player* p = g.units_node()->add(std::move(owned));
        p->attach(&g);
        p->set_player_index(i);
        if (st.team_mode) p->player_color = TeamSeats::colour_of(i, st.player_teams);
        SeatDressing::dress(*p, saved_outfit, peer_info(i));
        // Spreads the seats with equal gaps: 1200 px and two seats give 400 and 800. The 64-bit
        // product avoids overflow on wide maps. This is the fallback where the spawn rules offer
        // no spot.
        const int x = static_cast<int>(static_cast<int64_t>(width_px) * (i + 1) / (seats + 1));
        const int surface = terrain ? terrain->find_surface_y_px(x) : 0;
        p->position = DetMath::make(x, surface - 20);
        if (i < static_cast<int>(feet.size()))
            p->position = DetMath::make(feet[static_cast<size_t>(i)].x, feet[static_cast<size_t>(i)].y - 16);
        // The seat is captured by value because the loop variable changes. Since g is a reference,
        // its capture refers to the Game itself and outlives this function, but not the Game.
        p->fired_projectile.connect([&g, i](Vec2 st, Vec2 d, double pw) { g.picks().fire(st, d, pw, i); });
        p->aim_cancelled.connect([&g]() { g.picks().drop_pick(); });
        if (terrain) p->init_mover();
        st.players.push_back(p);
    }
    g._tally(TallySeated{seats});
    // Comes before the bars are activated, because a bot can bring its own book and so change what
    // its seat plays.
    seat_bots();
    g.spell_bars().reserve_charges(seats);
    for (int i = 0; i < seats; ++i) g.spell_bars().activate_spellbook_for_player(i);
    if (Familiars* f = g.familiars()) f->setup(&g);
}

// The settings' entry wins, limited to 0..7. A short list covers only its own bots: with one
// entry, k = 1 goes to the deal. The count is an input of that deal, so all callers must pass the
// same total to get the same profile; a k outside the deal gives 0.
int SeatBuilder::bot_profile(int k, int count) const {
    const nlohmann::json& s = _game.setup().settings;
    if (GameSettings::has(s, "bot_profiles") && s.at("bot_profiles").is_array() && k >= 0 &&
        k < static_cast<int>(s.at("bot_profiles").size()))
        return static_cast<int>(
            std::clamp<int64_t>(GameSettings::to_int(s.at("bot_profiles")[static_cast<size_t>(k)], 0), 0, 7));
    const MatchPorts& ports = _game.ports();
    const std::vector<int> deal = ports.bot_profile_deal
                                      ? ports.bot_profile_deal(std::max(1, count), _game.setup().sim_seed)
                                      : std::vector<int>{};
    return k >= 0 && k < static_cast<int>(deal.size()) ? std::clamp(deal[static_cast<size_t>(k)], 0, 7) : 0;
}

// The developer override comes first, then the bot's own entry, then the shared "bot_difficulty".
// With a list of [9], bot 0 gets 3 by clamping and bot 1 uses the shared value, or 1 if that is
// not set.
int SeatBuilder::bot_difficulty(int k) const {
    if (!Env::dev_get("QEL_BOT_EXACT").empty()) return 3;
    const nlohmann::json& s = _game.setup().settings;
    if (GameSettings::has(s, "bot_difficulties") && s.at("bot_difficulties").is_array() && k >= 0 &&
        k < static_cast<int>(s.at("bot_difficulties").size()))
        return static_cast<int>(
            std::clamp<int64_t>(GameSettings::to_int(s.at("bot_difficulties")[static_cast<size_t>(k)], 1), 0, 3));
    return static_cast<int>(std::clamp<int64_t>(GameSettings::int_of(s, "bot_difficulty", 1), 0, 3));
}

void SeatBuilder::seat_bots() {
    Game& g = _game;
    Seating& seating = g.seating();
    // Clears earlier computer seats first, so the cases that return below don't keep old ones.
    seating.set_bots({}, {});
    if (g.online() && !g.watching() && !g.replaying() && !g.log_replay().active()) return _seat_online_bots();
    // Replays and watchers play the recorded samples.
    if (g.online() || g.log_replay().active() || g.replaying() || g.watching() || g.setup().settings.empty()) return;
    const std::vector<int> bot_seats = GameSettings::bot_seats(g.setup().settings, g.seat_count());
    std::vector<int> bot_levels;
    // The seats count as computer seats while their players are made.
    seating.set_bots(bot_seats, {});
    const nlohmann::json& s = g.setup().settings;
    const nlohmann::json levels = GameSettings::has(s, "bot_levels") && s.at("bot_levels").is_array()
                                      ? s.at("bot_levels")
                                      : nlohmann::json::array();
    // Starts from the current books, because set_player_loadouts replaces them all; seats whose
    // bot brings no book keep theirs.
    std::vector<std::vector<int64_t>> books = g.books().loadout_ids();
    bool own_books = false;
    const MatchPorts& ports = g.ports();
    for (size_t k = 0; k < bot_seats.size(); ++k) {
        const int level = k < levels.size()
                              ? static_cast<int>(GameSettings::to_int(levels[k], GameSettings::BOT_LEVEL_DEFAULT))
                              : GameSettings::BOT_LEVEL_DEFAULT;
        bot_levels.push_back(level);
        const int profile = bot_profile(static_cast<int>(k), static_cast<int>(bot_seats.size()));
        // The profile's look and name, whoever thinks for the seat.
        if (Player* p = g.player(bot_seats[k]); p && ports.bot_persona) {
            nlohmann::json persona = ports.bot_persona(profile, level);
            persona["bot"] = true;
            SeatDressing::dress(*p, p->outfit ? *p->outfit : SeatDressing::saved_outfit(), persona);
        }
        if (ports.bot_factory) {
            // A factory may return null. The seat is still listed as a computer seat with its
            // level, but nobody is added to play it.
            if (std::shared_ptr<SeatPlayer> bot =
                    ports.bot_factory(bot_seats[k], level, profile, bot_difficulty(static_cast<int>(k)))) {
                const size_t seat = static_cast<size_t>(bot_seats[k]);
                if (std::vector<int64_t> ids = bot->book(); !ids.empty()) {
                    // Growing the list pads the seats in between with empty books, which stand for
                    // the starter book.
                    if (books.size() <= seat) books.resize(seat + 1);
                    books[seat] = std::move(ids);
                    own_books = true;
                }
                // A name from the bot replaces the one set by dressing. It must be read before the
                // move below, which leaves the pointer empty.
                if (Player* p = g.player(bot_seats[k]); p && !bot->display_name().empty())
                    p->display_name = bot->display_name();
                g.add_seat_player(bot_seats[k], std::move(bot));
            }
        }
    }
    // Set again now that the levels are known, one for each bot seat in the same order.
    seating.set_bots(bot_seats, std::move(bot_levels));
    // A bot's book is recorded with the match's books, so replays play it.
    if (own_books) {
        books.resize(std::max(books.size(), static_cast<size_t>(g.seat_count())));
        g.books().set_player_loadouts(books);
    }
}

void SeatBuilder::_seat_online_bots() {
    // Every peer seats the plan's computer players alike; only the host's
    // send samples (their seats belong to peer 1). Their books stay the
    // seats' own: a peer without a bot factory must play the same books.
    Game& g = _game;
    const std::vector<int> levels = online_bot_levels();
    const std::vector<int> online_bots = g.seating().online_bot_seats();
    const size_t count = online_bots.size();
    const MatchPorts& ports = g.ports();
    for (size_t k = 0; k < count; ++k) {
        const int seat = online_bots[k];
        // The seat count was clamped in spawn_players, so a planned seat may not exist. Skipping
        // it leaves k tied to the plan's order for the rest.
        if (seat < 0 || seat >= g.seat_count()) continue;
        const int level = k < levels.size() ? levels[k] : GameSettings::BOT_LEVEL_DEFAULT;
        const int profile = bot_profile(static_cast<int>(k), static_cast<int>(count));
        // Registered before the factory check, so a peer that cannot run bots still counts the
        // seat as a computer's.
        g.seating().add_bot(seat, level);
        if (!ports.bot_factory) continue;
        if (std::shared_ptr<SeatPlayer> bot =
                ports.bot_factory(seat, level, profile, bot_difficulty(static_cast<int>(k)))) {
            if (Player* p = g.player(seat); p && !bot->display_name().empty())
                p->display_name = bot->display_name().substr(0, 24);
            g.add_seat_player(seat, std::move(bot));
        }
    }
}

}  // namespace qel
