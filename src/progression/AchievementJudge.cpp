// The judging of a finished match: one report row per reported seat, from
// the tally, the awards and the final state of the match.

#include <algorithm>
#include <cmath>

#include "core/Loadout.h"
#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "progression/AchievementsLog.h"
#include "progression/Awards.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/Player.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

constexpr std::array<int, 7> TOWER_IDS = {2, 31, 55, 60, 81, 91, 114};
constexpr std::array<int, 4> DRAGON_SUMMONS = {23, 47, 59, 118};
constexpr int WATER_TROLL_LAST = 30;
constexpr int ZOMBIE_DRAGON = 26;
constexpr int NO_FAMILIAR = 10;
constexpr int BOOKS = 12;
constexpr int BOOK_SIZE = 12;
constexpr int LAST_ROUND = 59;
constexpr double SPACE_Y = -960.0;
constexpr int DROP_SHOT_PX = 96;

template <typename C>
bool has(const C& c, int v) {
    return std::find(std::begin(c), std::end(c), v) != std::end(c);
}

// A missing key and a value that is not a string both give an empty text, so a broken entry
// matches no rule name.
std::string text_of(const nlohmann::json& h, const char* key) {
    const auto it = h.find(key);
    return it != h.end() && it->is_string() ? it->get<std::string>() : "";
}

int int_of(const nlohmann::json& h, const char* key, int fallback) {
    return static_cast<int>(Achievements::whole(h, key, fallback));
}

// Only a JSON true counts; a number such as 1, a missing key or a value that is not an object
// gives false.
bool bool_of(const nlohmann::json& h, const char* key) {
    const auto it = h.is_object() ? h.find(key) : h.end();
    return it != h.end() && it->is_boolean() && it->get<bool>();
}

bool contains(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }


}  // namespace

// The map is keyed by seat number and may have gaps: bots and seats without a roster name are left
// out.
std::map<int, std::string> Achievements::seats(const Game& game) {
    std::map<int, std::string> out;
    for (int s = 0; s < game.seat_count(); ++s) {
        if (game.is_bot(s)) continue;
        const std::string name = game.seat_identity().seat_roster_name(s);
        if (!name.empty()) out[s] = name;
    }
    return out;
}

// Decides whether a match may be judged at all: it must be live and online, not a tutorial, and
// seen from the server's side by a logged-in player who is not spectating.
bool Achievements::counts(const Game& game, const AchievementReportSink& lobby) {
    if (!game.online() || game.replaying() || game.watching() || game.log_replay().active()) return false;
    if (game.setup().settings.is_object() && game.setup().settings.contains("tutorial")) return false;
    if (!game.ports().connection || !game.ports().connection->is_server() || game.ports().connection->spectating())
        return false;
    if (!lobby.logged_in()) return false;
    // Bots don't help to reach two, since seats() skips them: one named player against three bots
    // does not count.
    return seats(game).size() >= 2;
}

// Copies what the rules need out of the game, so that the judging itself runs on plain data. Every
// seat gets an entry, bots included, so an index into f.seats is a seat number; a seat without a
// name keeps an empty user.
MatchFacts Achievements::facts_of(const Game& game) {
    MatchFacts f;
    const std::map<int, std::string> named = seats(game);
    for (int s = 0; s < game.seat_count(); ++s) {
        MatchFacts::Seat seat;
        const auto it = named.find(s);
        if (it != named.end()) seat.user = it->second;
        const SpellList book = game.loadout_of(s);
        for (const SpellPtr& sp : book) {
            if (!sp) continue;
            // spell_ids keeps the loadout's order and any repeats, while book holds slot ids and
            // is reduced to a sorted set below.
            seat.spell_ids.push_back(sp->spell_id);
            seat.book.push_back(Loadout::slot_id(sp));
        }
        // unique only drops equal neighbours, so the sort has to come first: 14, 3, 14 becomes 3,
        // 14, 14 and then 3, 14.
        std::sort(seat.book.begin(), seat.book.end());
        seat.book.erase(std::unique(seat.book.begin(), seat.book.end()), seat.book.end());
        const Player* p = game.player(s);
        seat.dead = game.player_dead(s);
        // The resigned list may be shorter than the number of seats; a seat past its end counts as
        // not resigned.
        seat.resigned =
            s < static_cast<int>(game.state().resigned.size()) && game.state().resigned[static_cast<size_t>(s)];
        if (p) {
            // A dead seat reports 0 whatever its unit still holds. Without a unit these fields
            // keep their defaults.
            seat.hp = seat.dead ? 0 : p->hp;
            seat.lich = p->is_lich;
            seat.in_tower = p->is_in_tower;
            seat.arcane_form = p->arcane_form;
        }
        seat.staff = game.is_staff(s);
        seat.familiar = Familiars::fielded_by(book);
        // One entry per living creature, so a type appears as often as the seat has such creatures
        // and the rules can count them.
        for (const Creature* c : game.state().creatures)
            if (c && c->owner_player_index == s && c->hp() > 0) seat.living_minions.push_back(c->creature_type_id);
        f.seats.push_back(std::move(seat));
    }
    f.team_mode = game.state().team_mode;
    f.teams = game.state().player_teams;
    f.turn_number = game.turns().number();
    if (const PixelTerrain* t = game.terrain(); t && t->width > 0) f.terrain_width = t->width;
    f.map = (game.ports().registry ? *game.ports().registry : MapRegistry::instance()).current_map_name;
    f.zombie_monkeys = game.setup().map_event_settings.enabled && game.setup().map_event_settings.zombie_monkeys;
    f.summon_ids = CastRules::summon_cast_ids();
    return f;
}

// Without any death the result is an empty object, so the rules that read it can look up keys
// without a special case.
nlohmann::json Achievements::game_last_death(const Log& tally) {
    return tally.deaths.empty() ? nlohmann::json::object() : tally.deaths.back();
}

nlohmann::json Achievements::evaluate(const Game& game, const Log& tally, int winner) {
    const auto* awards = dynamic_cast<const Awards*>(game.ports().awards.get());
    // Used when the awards port is empty or holds some other type, so the rules can read awards
    // without a null check.
    static const Awards empty;
    return evaluate(facts_of(game), tally, awards ? *awards : empty, winner);
}

// Tests each named seat against the whole rule table. A rule sets holds, and rules that count
// something also set measured; the two end up in earned and best. A negative winner means nobody
// won, and in team mode the winner's teammates win as well.
nlohmann::json Achievements::evaluate(const MatchFacts& f, const Log& tally, const Awards& awards, int winner) {
    nlohmann::json rows = nlohmann::json::array();
    const int n = static_cast<int>(f.seats.size());
    // A seat is never its own enemy, and outside team mode everyone else is. In team mode a seat
    // without an entry in teams, or a negative one, counts as an enemy.
    const auto enemies = [&](int a, int b) {
        if (a == b) return false;
        if (!f.team_mode) return true;
        if (a < 0 || b < 0 || a >= static_cast<int>(f.teams.size()) || b >= static_cast<int>(f.teams.size()))
            return true;
        return f.teams[static_cast<size_t>(a)] != f.teams[static_cast<size_t>(b)];
    };
    const nlohmann::json final_death = game_last_death(tally);
    // Becomes an empty object unless the last death holds a hit object, so rules on the final hit
    // see missing keys instead of a wrong type.
    const nlohmann::json final_hit =
        final_death.contains("hit") && final_death["hit"].is_object() ? final_death["hit"] : nlohmann::json::object();
    const std::vector<int> award_holders = awards.winners(f.zombie_monkeys);
    const std::vector<nlohmann::json>& table = all();

    for (int i = 0; i < n; ++i) {
        const MatchFacts::Seat& me = f.seats[static_cast<size_t>(i)];
        // Seats without a name get no row, but they still count in n and as enemies or allies of
        // the others.
        if (me.user.empty()) continue;
        // 1.
        const bool won = winner >= 0 && (i == winner || (f.team_mode && !enemies(i, winner)));
        // 2.
        // Slot ids ascending, so equal spellbooks give equal lists.
        std::vector<int> ids = me.book;
        // MatchFacts can also be handed in directly, so the order that facts_of sets up is not
        // relied on here.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        std::vector<int> full_books;
        for (int b = 0; b < BOOKS; ++b) {
            const int first = Loadout::first_id(b);
            bool full = true;
            // A book is full only with all 12 ids from first to first + 11; the first gap ends the
            // search.
            for (int k = 0; k < BOOK_SIZE && full; ++k) full = has(ids, first + k);
            if (full) full_books.push_back(b);
        }
        const auto seat_casts = tally.casts.find(i);
        // A named empty map lets the conditional below yield a reference, so the tally's map is
        // not copied. It must live as long as cast_counts.
        const std::map<int, int> no_casts;
        const std::map<int, int>& cast_counts = seat_casts == tally.casts.end() ? no_casts : seat_casts->second;
        const auto cast_id = [&](int id) { return cast_counts.count(id) > 0; };
        std::vector<std::pair<int, std::string>> book_casts;  // id, name
        for (const auto& [id, count] : cast_counts) {
            (void)count;
            if (Loadout::is_book_id(id)) book_casts.push_back({id, ""});
        }
        // Whether this seat dealt a killing hit to an enemy that also meets cond. One such death
        // is enough, and the match need not be won.
        const auto killed_by = [&](auto cond) {
            for (const nlohmann::json& d : tally.deaths) {
                // d is const, so this lookup can't add the key: each death must carry "hit". A
                // null or empty value is fine and is skipped.
                const nlohmann::json& h = d["hit"];
                if (!h.is_object() || h.empty()) continue;
                if (!enemies(i, int_of(d, "victim", -1)) || int_of(h, "by", -1) != i) continue;
                if (cond(d, h)) return true;
            }
            return false;
        };
        const auto minions_of = [&](int type) {
            return static_cast<int64_t>(std::count(me.living_minions.begin(), me.living_minions.end(), type));
        };

        nlohmann::json earned = nlohmann::json::array();
        nlohmann::json best = nlohmann::json::object();
        for (const nlohmann::json& entry : table) {
            // Entries granted by anything but the game are passed over. A rule name that no branch
            // below knows leaves holds false.
            if (text_of(entry, "by") != "game") continue;
            const std::string rule = text_of(entry, "rule");
            const int64_t goal = whole(entry, "goal", 0);
            const int64_t id = whole(entry, "id", -1);
            bool holds = false;
            // Empty means the rule counts nothing; a measured 0 is a real result and is still
            // reported.
            std::optional<int64_t> measured;
            if (rule == "full_book") {
                // An entry without a "book" asks for book -1, which is never in the list.
                holds = won && has(full_books, static_cast<int>(whole(entry, "book", -1)));
            } else if (rule == "familiar") {
                holds = won && me.familiar == whole(entry, "familiar", -1);
            } else if (rule == "any_full_book") {
                holds = won && !full_books.empty();
            } else if (rule == "team_clean") {
                holds = won && f.team_mode;
                // The seat itself is checked too, since it is not its own enemy. One ally dead or
                // resigned is enough to fail.
                for (int s = 0; s < n && holds; ++s)
                    if (!enemies(i, s) &&
                        (f.seats[static_cast<size_t>(s)].dead || f.seats[static_cast<size_t>(s)].resigned))
                        holds = false;
            } else if (rule == "ffa") {
                holds = won && !f.team_mode && n >= whole(entry, "players", 0);
            } else if (rule == "minion_book") {
                // ids has no repeats, so a summon counts once however often it sits in the
                // loadout.
                int64_t summons = 0;
                for (int sid : ids)
                    if (has(f.summon_ids, sid)) ++summons;
                holds = won && summons >= goal;
            } else if (rule == "critical") {
                measured = awards.stat_for(Awards::MOST_POWERFUL, i);
                holds = *measured >= goal;
            } else if (rule == "sniper") {
                // The sideways distance between the hit's x and the death's x must reach half the
                // terrain: on a map 2000 wide, 1000 holds and 999 does not.
                const double reach = f.terrain_width / 2.0;
                holds = killed_by([&](const nlohmann::json& d, const nlohmann::json& h) {
                    const std::string name = text_of(h, "name");
                    const bool kind = contains(name, "Ball") || contains(name, "Bomb") || contains(name, "Bolt");
                    const double dx = std::fabs(h.value("x", 0.0) - d.value("x", 0.0));
                    return !bool_of(h, "minion") && kind && dx >= reach;
                });
            } else if (rule == "paper_bag") {
                // The amount has to be present and at most 10; the fallback of 11 fails the test
                // as well.
                holds = won && int_of(final_hit, "by", -1) == i && final_hit.contains("amount") &&
                        int_of(final_hit, "amount", 11) <= 10;
            } else if (rule == "flesh_wound") {
                holds = won && !me.dead && me.hp == 1;
            } else if (rule == "cursed_earth") {
                holds = won && bool_of(final_hit, "auto");
            } else if (rule == "fishies") {
                holds = won && bool_of(final_death, "wet");
            } else if (rule == "touch") {
                // Counts the enemies this seat killed in the turn of the match's last death. The
                // fallbacks for a missing turn differ, -1 and -2, so two deaths without a turn
                // don't match.
                int64_t count = 0;
                if (!final_death.empty())
                    for (const nlohmann::json& d : tally.deaths)
                        if (int_of(d, "turn", -1) == int_of(final_death, "turn", -2) && int_of(d, "killer", -1) == i &&
                            enemies(i, int_of(d, "victim", -1)))
                            ++count;
                measured = count;
                holds = !final_death.empty() && count >= goal;
            } else if (rule == "fear_me") {
                holds = won && minions_of(WATER_TROLL_LAST) >= goal;
            } else if (rule == "minions_only") {
                // Holds when the seat's damage is no more than its minions' damage: 300 against
                // 300 holds, 300 against 250 does not. Some minion damage is required, so a win
                // without any fails. A seat past the end of minion_damage counts as 0.
                const int md = awards.stat_for(Awards::MOST_DAMAGE, i);
                const int mm = i < static_cast<int>(awards.minion_damage.size())
                                   ? awards.minion_damage[static_cast<size_t>(i)]
                                   : 0;
                holds = won && mm > 0 && md <= mm;
            } else if (rule == "its_alive") {
                holds = won && me.lich && minions_of(ZOMBIE_DRAGON) > 0;
            } else if (rule == "no_towers") {
                // A single cast of any listed tower is enough to fail; how often it was cast does
                // not matter.
                holds = won && std::none_of(TOWER_IDS.begin(), TOWER_IDS.end(), cast_id);
            } else if (rule == "panoramic") {
                holds = won;
            } else if (rule == "cast_all") {
                const nlohmann::json& spells = entry.contains("spells") ? entry["spells"] : nlohmann::json();
                holds = won && spells.is_array();
                if (holds)
                    for (const nlohmann::json& s : spells) {
                        // whole reads a value by key, so the bare number is wrapped in a small
                        // object first. A list entry that is not a number fails the rule.
                        const auto sid =
                            s.is_number() ? std::optional<int64_t>(whole({{"v", s}}, "v", -1)) : std::nullopt;
                        if (!sid || !cast_id(static_cast<int>(*sid))) holds = false;
                    }
            } else if (rule == "page_turner") {
                // all_of is true for an empty list, so an empty loadout has to be ruled out first.
                holds = won && !me.spell_ids.empty() && std::all_of(me.spell_ids.begin(), me.spell_ids.end(), cast_id);
            } else if (rule == "cruelty") {
                const auto it = tally.minion_hurt.find(i);
                // The sum is measured for a lost match too, while the rule itself asks for a win.
                measured = it == tally.minion_hurt.end() ? 0 : it->second;
                holds = won && *measured >= goal;
            } else if (rule == "lord_of_dragons") {
                // Every seat, this one included, must have cast at least one of the dragon
                // summons; the loop stops at the first that did not.
                holds = won && !f.team_mode && n >= 6;
                for (int s = 0; s < n && holds; ++s) {
                    const auto c = tally.casts.find(s);
                    holds = c != tally.casts.end() && std::any_of(DRAGON_SUMMONS.begin(), DRAGON_SUMMONS.end(),
                                                                  [&](int d) { return c->second.count(d) > 0; });
                }
            } else if (rule == "icarus") {
                holds = killed_by([](const nlohmann::json&, const nlohmann::json& h) {
                    const int s = int_of(h, "spell", -1);
                    return (s >= 84 && s <= 95) || s == 149;
                });
            } else if (rule == "indirect" || rule == "crazy") {
                // Names of the book spells cast come from the seat's own book.
                std::vector<std::string> names;
                // A cast without a recorded name becomes an empty text, which contains none of the
                // words: it does no harm to "indirect" but fails "crazy". Both rules need at least
                // one book spell cast, as none_of and all_of are true for an empty list.
                for (const auto& [cid, unused] : book_casts) {
                    (void)unused;
                    names.push_back(tally.cast_names.count(cid) ? tally.cast_names.at(cid) : "");
                }
                if (rule == "indirect")
                    holds = won && !names.empty() && std::none_of(names.begin(), names.end(), [](const std::string& s) {
                                return contains(s, "Ball") || contains(s, "Bomb") || contains(s, "Arrow");
                            });
                else
                    holds = won && !names.empty() && std::all_of(names.begin(), names.end(), [](const std::string& s) {
                                return contains(s, "Bomb");
                            });
            } else if (rule == "soul_drain") {
                const auto it = tally.lich_drain.find(i);
                measured = it == tally.lich_drain.end() ? 0 : it->second;
                holds = *measured >= goal;
            } else if (rule == "master_familiars") {
                holds = won && n >= 6;
                std::set<int> kinds;
                for (int s = 0; s < n && holds; ++s) {
                    // insert reports false for a kind already seen, so kinds 1, 4, 1 fail at the
                    // third seat. A seat without a familiar fails at once.
                    const int k = f.seats[static_cast<size_t>(s)].familiar;
                    if (k == NO_FAMILIAR || !kinds.insert(k).second) holds = false;
                }
            } else if (rule == "mark_of_fame") {
                holds = false;
                // Looks for one enemy who has both the staff mark and the arcane form; the won
                // test in the loop head keeps a lost match from searching at all.
                for (int s = 0; s < n && won && !holds; ++s)
                    holds = enemies(i, s) && f.seats[static_cast<size_t>(s)].staff &&
                            f.seats[static_cast<size_t>(s)].arcane_form;
            } else if (rule == "space") {
                const auto it = tally.highest.find(i);
                // The limit itself does not count: -960 fails and -961 holds. A seat without a
                // record fails.
                holds = it != tally.highest.end() && it->second < SPACE_Y;
            } else if (rule == "monkeys") {
                // rfind from position 0 can only match at the start, so this tests whether the
                // map's name begins with "Mos".
                holds = award_holders[Awards::ZOMBIE_MONKEY_KILLER] == i && f.map.rfind("Mos", 0) == 0;
            } else if (rule == "flurry" || rule == "come_with_me" || rule == "subversion" || rule == "jar" ||
                       rule == "sanctify" || rule == "circle_of_death" || rule == "smash" ||
                       rule == "spirit_hurricane" || rule == "whiter" || rule == "axing") {
                // The rule's name is also the key of the flag in the log, so the table and the
                // code that sets the flags must spell it alike. The same goes for best_of below.
                holds = tally.has_flag(i, rule);
            } else if (rule == "nature_damage" || rule == "rod_damage" || rule == "pit_damage" ||
                       rule == "throwing_arm" || rule == "quake" || rule == "multi_dunk" || rule == "shadow_storm") {
                measured = tally.best_of(i, rule);
                holds = *measured >= goal;
            } else if (rule == "team_worker") {
                // "by" must be present, otherwise its fallback of -1 would pass for another seat.
                holds =
                    won && bool_of(final_hit, "minion") && final_hit.contains("by") && int_of(final_hit, "by", -1) != i;
            } else if (rule == "blade_master") {
                holds = killed_by([](const nlohmann::json&, const nlohmann::json& h) {
                    return int_of(h, "state", -1) == Log::PALADIN && int_of(h, "mount_state", -1) == Log::PEGASUS;
                });
            } else if (rule == "portal_kill") {
                holds = killed_by([](const nlohmann::json&, const nlohmann::json& h) { return bool_of(h, "portal"); });
            } else if (rule == "backstabber") {
                holds = killed_by([](const nlohmann::json&, const nlohmann::json& h) {
                    return int_of(h, "spell", -1) == Log::BACKSTAB && bool_of(h, "behind");
                });
            } else if (rule == "choked_out") {
                holds = killed_by([](const nlohmann::json&, const nlohmann::json& h) { return bool_of(h, "gas"); });
            } else if (rule == "unseen") {
                holds = killed_by([](const nlohmann::json&, const nlohmann::json& h) { return bool_of(h, "hidden"); });
            } else if (rule == "skimmer") {
                holds = killed_by([](const nlohmann::json&, const nlohmann::json& h) { return bool_of(h, "skimmed"); });
            } else if (rule == "drop_shot") {
                holds = killed_by([](const nlohmann::json&, const nlohmann::json& h) {
                    return contains(text_of(h, "name"), "Arrow") && h.contains("rise") && h.contains("drop") &&
                           int_of(h, "rise", 0) >= DROP_SHOT_PX && int_of(h, "drop", 0) >= DROP_SHOT_PX;
                });
            } else if (rule == "castle") {
                const auto it = tally.tower.find(i);
                // The seat must still be in the tower at the end, with at least 5 turns on record
                // and the broken mark not set.
                holds = won && me.in_tower && it != tally.tower.end() && it->second.turns >= 5 && !it->second.broken;
            } else if (rule == "last_moment") {
                // Whole-number division gives rounds counted from 0: with 4 seats, turns 236 to
                // 239 give 59.
                holds = won && n > 0 && f.turn_number / n == LAST_ROUND;
            }
            if (holds) earned.push_back(id);
            // Stored whether or not the rule held, so a count short of its goal is reported too.
            // The id becomes text because JSON object keys are strings.
            if (measured) best[std::to_string(id)] = *measured;
        }
        // A negative damage figure is reported as 0.
        rows.push_back({{"user", me.user},
                        {"won", won},
                        {"damage", std::max(0, awards.stat_for(Awards::MOST_DAMAGE, i))},
                        {"book", ids},
                        {"earned", earned},
                        {"best", best}});
    }
    return rows;
}

}  // namespace qel
