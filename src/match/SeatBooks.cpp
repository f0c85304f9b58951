/*
 * Settles which spells each seat plays. The starter book is filled from a chain of sources, each
 * tried only while the book is still empty. Online, the seat plan is turned into one id list and
 * one role per seat, and set_player_loadouts swaps these in for the old books. Readers go through
 * loadout_of, where an empty list stands for the starter book, so a seat without its own book must
 * still keep its place in the lists.
 */
#include "match/SeatBooks.h"

#include <algorithm>
#include <cctype>

#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/log/Log.h"
#include "world/MapRegistry.h"

namespace qel {

// A negative seat, a seat past the end and a seat with an empty book all end at the starter book,
// so callers need no range check.
SpellList SeatBooks::loadout_of(int seat) const {
    const MatchState& st = _game.state();
    if (seat >= 0 && seat < static_cast<int>(st.player_loadouts.size()) &&
        !st.player_loadouts[static_cast<size_t>(seat)].empty())
        return st.player_loadouts[static_cast<size_t>(seat)];
    return st.starter_spells;
}

// The result has one list per stored book, which can be fewer than the seats. Spells with a
// negative id are left out, since an id list could not bring them back.
std::vector<std::vector<int64_t>> SeatBooks::loadout_ids() const {
    std::vector<std::vector<int64_t>> out;
    for (const SpellList& l : _game.state().player_loadouts) {
        std::vector<int64_t> ids;
        for (const SpellPtr& s : l)
            if (s && s->spell_id >= 0) ids.push_back(s->spell_id);
        // Pushed even when empty, because the position in the result is the seat number.
        out.push_back(std::move(ids));
    }
    return out;
}

// Replaces every seat's book, with the position in the lists as the seat. A null roles pointer
// means recorded or local lists; a given one sends each book through its role.
void SeatBooks::set_player_loadouts(const std::vector<std::vector<int64_t>>& lists,
                                    const std::vector<std::string>* roles) {
    MatchState& st = _game.state();
    // Must come before the loop, which takes the seat number from how many books are stored so
    // far: the third list becomes seat 2.
    st.player_loadouts.clear();
    const nlohmann::json& settings = _game.setup().settings;
    // True only without a draft mode and without drafted books; an "arena_books" that is an empty
    // object still counts as none.
    const bool rules = GameSettings::draft_mode(settings).empty() &&
                       !(GameSettings::has(settings, "arena_books") && settings.at("arena_books").is_object() &&
                         !settings.at("arena_books").empty());
    for (const auto& ids : lists) {
        nlohmann::json raw = nlohmann::json::array();
        for (int64_t id : ids) raw.push_back(id);
        // Books brought by a roster pass the seat's vouched role (none on a
        // direct connection); recorded lists were checked when recorded.
        const size_t seat = st.player_loadouts.size();
        if (roles) {
            // A role list shorter than the book lists gives the remaining seats an empty role.
            const std::string role = seat < roles->size() ? (*roles)[seat] : std::string();
            st.player_loadouts.push_back(Loadout::from_ids_for_role(raw, role, rules));
        } else {
            st.player_loadouts.push_back(Loadout::from_ids(raw, rules));
        }
    }
    // Runs after all books are replaced, so no bar is redrawn from a half-filled list. With no
    // panels made yet the loop does nothing.
    for (size_t s = 0; s < st.spellbook_panels.size(); ++s) _game.spell_bars().refresh_spellbook(static_cast<int>(s));
    if (Familiars* f = _game.familiars()) f->refield();
}

void SeatBooks::load_player_loadout() {
    SpellList& starter = _game.state().starter_spells;
    starter.clear();
    const bool replay = _game.log_replay().active();
    const nlohmann::json& record = _game.log_replay().record();
    if (replay && record.contains("loadout") && record["loadout"].is_array()) {
        for (const auto& path : record["loadout"]) {
            if (!path.is_string()) continue;
            const std::string p = path.get<std::string>();
            // Recorded paths load only as spell records of the spell folders.
            if (p.rfind("Spells/", 0) != 0 || p.find("..") != std::string::npos) continue;
            if (SpellPtr s = SpellLoader::fetch(p)) starter.push_back(s);
        }
    }
    // A lesson's own spells (record paths), when no input replay brings a book.
    const MatchPorts& ports = _game.ports();
    MapRegistry* reg = ports.registry ? ports.registry : &MapRegistry::instance();
    // Replays are kept out of this step and the saved-book step. One without a usable recorded
    // list drops to the default book instead of taking whatever this machine has.
    if (starter.empty() && !replay && reg->has_meta(Game::PLAYER_LOADOUT)) {
        const nlohmann::json paths = reg->get_meta(Game::PLAYER_LOADOUT);
        if (paths.is_array())
            for (const auto& path : paths) {
                if (!path.is_string()) continue;
                const std::string p = path.get<std::string>();
                if (p.rfind("Spells/", 0) != 0 || p.find("..") != std::string::npos) continue;
                if (SpellPtr s = SpellLoader::fetch(p)) {
                    starter.push_back(s);
                    // Recorded, so an input replay of the lesson plays the same book.
                    _own_paths.push_back(p);
                }
            }
        // The saved book is not tried after this, as the lesson's entry still exists; ids 0 to 11
        // fill the book.
        if (starter.empty()) Log::warn("The lesson's spell list holds no spell; the default book is used");
    }
    // Offline, the book the player saved (legal spells, filled from the Arcane book).
    if (starter.empty() && !replay && !reg->has_meta(Game::PLAYER_LOADOUT) && !ports.connection->open()) {
        // With nothing saved, the starter and the recorded paths both stay empty, and a replay
        // then reaches the same default book below.
        if (SpellList saved = Loadout::load_saved(true); !saved.empty()) starter = Loadout::filled(saved);
        // Recorded, so an input replay plays the same book.
        for (const SpellPtr& s : starter)
            if (s && !s->resource_path.empty()) _own_paths.push_back(s->resource_path);
    }
    if (starter.empty()) {
        for (int id = 0; id < 12; ++id)
            if (SpellPtr s = Loadout::by_id(id)) starter.push_back(s);
    }
    // Gives the book one order whichever source filled it, so a replay that loads the recorded
    // paths sorts them the same way.
    Loadout::sort_by_id(starter);
}

// Needs a connection. Lists and roles grow together, and plan entries that are neither peer nor
// bot are skipped without using up a seat, just as spawn_players numbers them.
void SeatBooks::load_online_loadouts() {
    // Each seat brings its roster entry's book, passed through the seat's
    // vouched role (none on a direct connection, which keeps no admin books);
    // an arena match's drafted book under the seat's vouched account wins.
    // A computer seat brings its profile's book, dealt alike on every peer.
    const MatchPorts& ports = _game.ports();
    const nlohmann::json roster = ports.connection->roster();
    const nlohmann::json accounts = ports.connection->vouched_accounts();
    const nlohmann::json& s = _game.setup().settings;
    const nlohmann::json arena_books = GameSettings::has(s, "arena_books") && s.at("arena_books").is_object()
                                           ? s.at("arena_books")
                                           : nlohmann::json::object();
    const SeatBuilder& builder = _game.seat_builder();
    const nlohmann::json plan = builder.seat_plan();
    const std::vector<int> levels = builder.online_bot_levels();
    // The bots are counted ahead of the main loop because the profile deal depends on their total.
    // An entry with both "peer" and "bot" counts as a person.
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
            // Drafted books are looked up by lower-case name, so "Ana" finds the key "ana". The
            // unsigned char parameter matters because tolower is undefined for negative values.
            std::transform(user.begin(), user.end(), user.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // A drafted entry settles the book even if it is empty; the roster is then not
            // consulted.
            if (!user.empty() && arena_books.contains(user)) {
                ids_of(arena_books[user], ids);
            } else if (roster.is_array()) {
                for (const auto& r : roster)
                    if (r.is_object() && GameSettings::int_of(r, "peer", 0) == peer && r.contains("loadout"))
                        ids_of(r["loadout"], ids);
            }
        } else if (entry.is_object() && entry.contains("bot")) {
            // Levels are indexed by the bot's rank among bots, not by seat: in a plan of peer,
            // bot, bot, seats 1 and 2 use levels 0 and 1.
            const int level = bot < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(bot)]
                                                                    : GameSettings::BOT_LEVEL_DEFAULT;
            if (ports.bot_persona)
                ids_of(ports.bot_persona(builder.bot_profile(bot, bots), level).value("book", nlohmann::json::array()),
                       ids);
            // Counts on even without a persona source, so the following bots keep their own levels
            // and profiles.
            ++bot;
        } else {
            continue;
        }
        lists.push_back(std::move(ids));
        roles.push_back(role);
    }
    set_player_loadouts(lists, &roles);
}

}  // namespace qel
