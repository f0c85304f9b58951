/*
 * Records what happens to each seat during a match and turns it into named flags and best values.
 * Event calls such as `cast`, `hit`, `sank` and `died` fill per-turn records between `turn_start`
 * and `turn_end`; `turn_end` compares unit health with the opening snapshot and scores the turn
 * for the seat that played it. `match_ended` closes the last turn, has the tally judged and passes
 * the report to the lobby. Without a game the seat and team checks use the log's own fields, so
 * the tally can run alone.
 */
#include "progression/AchievementsLog.h"

#include <algorithm>

#include "combat/Projectile.h"
#include "fields/StaticField.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/scene/SceneTree.h"
#include "progression/Awards.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/Player.h"

namespace qel {

namespace {

// Id 149 is in this list and in the melee list below, so a single cast of it can count toward both
// "nature_damage" and "smash".
constexpr std::array<int, 13> NATURE_IDS = {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 149};
constexpr std::array<int, 5> MELEE_IDS = {123, 137, 138, 149, 155};
constexpr int FUNGUS_CHARGE = 100;
constexpr double SANCTUARY_REACH = 128.0;
constexpr int SANCTUARY_SHIELDS = 5;
constexpr int AXING_LOSS = 150;

template <size_t N>
bool listed(const std::array<int, N>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The search is case-sensitive and matches anywhere in the name. A hit without a text name, such
// as the empty object of a victim that was never hit, does not match.
bool name_has(const nlohmann::json& hit, const char* word) {
    const auto it = hit.find("name");
    return it != hit.end() && it->is_string() && it->get<std::string>().find(word) != std::string::npos;
}

}  // namespace

// The gate for nearly all recording: -1, used for "nobody", and seats past the end are dropped
// silently instead of creating map entries.
bool Achievements::Log::seat_ok(int seat) const {
    if (seat < 0) return false;
    const int n = game ? game->seat_count() : seat_count;
    return seat < n;
}

bool Achievements::Log::enemies(int a, int b) const {
    // A seat is never its own enemy, with or without teams, so callers need no separate test for
    // self-inflicted events.
    if (a == b) return false;
    const bool teams_on = game ? game->team_mode : team_mode;
    if (!teams_on) return true;
    const std::vector<int>& t = game ? game->player_teams : teams;
    // A seat without a team entry counts as hostile to every other seat, including -1.
    if (a < 0 || b < 0 || a >= static_cast<int>(t.size()) || b >= static_cast<int>(t.size())) return true;
    return t[static_cast<size_t>(a)] != t[static_cast<size_t>(b)];
}

void Achievements::Log::flag(int seat, const std::string& name) {
    if (seat_ok(seat)) flags[seat].insert(name);
}

void Achievements::Log::best(int seat, const std::string& name, int64_t value) {
    if (!seat_ok(seat)) return;
    auto& m = bests[seat];
    const auto it = m.find(name);
    // The first value is stored even when it is 0; `best_of` reads an unset name as 0 as well, so
    // the two look alike to its callers.
    if (it == m.end() || value > it->second) m[name] = value;
}

bool Achievements::Log::has_flag(int seat, const std::string& name) const {
    const auto it = flags.find(seat);
    return it != flags.end() && it->second.count(name) > 0;
}

int64_t Achievements::Log::best_of(int seat, const std::string& name) const {
    const auto it = bests.find(seat);
    if (it == bests.end()) return 0;
    const auto b = it->second.find(name);
    return b == it->second.end() ? 0 : b->second;
}

void Achievements::Log::height(int seat, double y) {
    if (!seat_ok(seat)) return;
    const auto it = highest.find(seat);
    // Keeps the smallest y seen, so "highest" means the lowest coordinate.
    if (it == highest.end() || y < it->second) highest[seat] = y;
}

void Achievements::Log::cast(int seat, const Spell& spell, const CastMoment& at) {
    if (!seat_ok(seat)) return;
    ++casts[seat][spell.spell_id];
    cast_names.emplace(spell.spell_id, spell.spell_name);
    // Only casts by the seat whose turn is open feed the checks in `turn_end`; others still count
    // in `casts`. Being a set, it tells whether a spell was cast this turn, not how often.
    if (seat == turn_player && _turn_open) turn_casts.insert(spell.spell_id);
    // Everything below needs the caster's position or surroundings; a cast without a caster has
    // been counted by now and stops here.
    if (!at.has_caster) return;
    // One such cast is enough to withhold "throwing_arm" for the whole turn, whatever the other
    // bombs did.
    if (spell.spell_name.find("Bomb") != std::string::npos && at.caster_off_ground) turn_bomb_not_grounded = true;
    if (spell.spell_id == FLURRY) {
        const auto elves = std::count(at.living_minion_kinds.begin(), at.living_minion_kinds.end(), ELF);
        const bool charged = std::any_of(at.familiars.begin(), at.familiars.end(), [&](const FamiliarCharge& f) {
            return f.seat == seat && f.book == Familiars::FUNGUS && f.charge >= FUNGUS_CHARGE;
        });
        // Needs both at the moment of casting: four living elves and one of this seat's own fungus
        // familiars charged to 100 or more.
        if (elves >= 4 && charged) flag(seat, "flurry");
    }
    if (spell.spell_id == SANCTUARY) {
        for (const SeatStanding& other : at.seats) {
            if (other.seat == seat || !other.standing) continue;
            const double dx = other.at.x - at.caster_at.x, dy = other.at.y - at.caster_at.y;
            // Compares squared distances, which avoids a root: the limit is 128 * 128 = 16384.
            // Offsets of 100 and 79 give 16241 and are in reach; 100 and 80 give 16400 and are
            // not.
            if (dx * dx + dy * dy <= SANCTUARY_REACH * SANCTUARY_REACH && other.protection >= SANCTUARY_SHIELDS) {
                flag(seat, "sanctify");
                break;
            }
        }
    }
}

void Achievements::Log::hit(int target, int by, const Spell* spell, double attacker_x, bool by_minion, bool automatic,
                            int amount, const nlohmann::json& details) {
    if (!seat_ok(target)) return;
    nlohmann::json h = details.is_object() ? details : nlohmann::json::object();
    int spell_id = -1;
    if (spell) {
        const auto tag = spell->tags.find("ach_spell");
        // An "ach_spell" tag overrides the spell's own id, so a hit can be credited to a different
        // spell than the one carrying it. Without a spell the id stays -1.
        spell_id = tag != spell->tags.end() ? static_cast<int>(tag->second) : spell->spell_id;
    }
    // These keys are written after the details are copied, so they win over equal names in
    // `details`. An attacker that holds no valid seat becomes -1.
    h["by"] = seat_ok(by) ? by : -1;
    h["spell"] = spell_id;
    h["name"] = spell ? spell->spell_name : "";
    h["x"] = attacker_x;
    h["minion"] = by_minion;
    h["auto"] = automatic;
    h["amount"] = amount;
    h["behind"] = spell && spell->tags.count("from_behind") > 0;
    h["gas"] = spell && spell->tags.count("gas") > 0;
    // Only the latest hit per target is kept, and `died` copies it into the death record. A
    // killing hit must therefore be recorded before the death.
    last_hit[target] = h;
    // Targets form a set, so several daggers into one enemy count once toward "shadow_storm".
    if (spell_id == SHADOW_DAGGER && by == turn_player && _turn_open && enemies(by, target))
        turn_dagger_hits.insert(target);
}

void Achievements::Log::hurt_minion(int owner, int amount) {
    if (seat_ok(owner) && amount > 0) minion_hurt[owner] += amount;
}

void Achievements::Log::drained(int seat, int amount) {
    if (seat_ok(seat) && amount > 0) lich_drain[seat] += amount;
}

void Achievements::Log::raised_kind(int caster, int minion_type, bool carries_other_rider) {
    if (!seat_ok(caster)) return;
    if (minion_type == PALADIN || minion_type == PEGASUS) {
        std::set<int>& got = raised_types[caster];
        got.insert(minion_type);
        // `turn_start` does not clear this set, so the two kinds may be raised in different turns.
        if (got.count(PALADIN) && got.count(PEGASUS)) flag(caster, "subversion");
    }
    if (carries_other_rider) flag(caster, "come_with_me");
}

void Achievements::Log::jar_destroyed(int owner, int by) {
    if (seat_ok(owner) && seat_ok(by) && enemies(owner, by)) flag(by, "jar");
}

void Achievements::Log::sank(int victim, int kinds) {
    if (seat_ok(victim)) turn_sank.push_back({victim, kinds});
}

void Achievements::Log::died(int victim, int killer, int turn_number, double x, bool wet) {
    if (!seat_ok(victim)) return;
    const auto lh = last_hit.find(victim);
    nlohmann::json d = {{"victim", victim},    {"killer", killer},
                        {"turn", turn_number}, {"x", x},
                        {"wet", wet},          {"hit", lh == last_hit.end() ? nlohmann::json::object() : lh->second}};
    // The same record goes into two lists: `deaths` collects over the match, while `turn_deaths`
    // is emptied at each `turn_start` and read by `turn_end`.
    deaths.push_back(d);
    turn_deaths.push_back(d);
    if (!game || !seat_ok(killer) || !game->tree()) return;
    const Player* victim_unit = game->player(victim);
    for (Node* n : game->tree()->nodes_in_group("static_fields")) {
        const auto* field = dynamic_cast<const StaticField*>(n);
        if (!field) continue;
        const int owner = field->owner_player.seat();
        // The field may belong to the killer or to a seat on the killer's team, since `enemies` is
        // false for both.
        if (owner < 0 || enemies(owner, killer)) continue;
        for (const ObjectRef<Projectile>& held : field->_held) {
            const Projectile* p = held.get();
            if (!p || !victim_unit || p->owner_player.player() != victim_unit || !p->spell) continue;
            // `rfind` with start position 0 can match only at the front, so this tests for a name
            // that begins with "Ocean". The projectile must also be the victim's own, held in the
            // field at the time of death.
            if (p->spell->spell_name.rfind("Ocean", 0) == 0) flag(killer, "circle_of_death");
        }
    }
}

namespace {

// A unit's health in the moment; 0 when it is gone or fallen.
int health_in(const UnitsMoment& now, const UnitHealth& unit) {
    for (const UnitHealth& u : now.units)
        if (u.unit == unit.unit) return u.hp;
    return 0;
}

bool in_tower(const UnitsMoment& now, int seat) {
    return seat >= 0 && static_cast<size_t>(seat) < now.in_tower.size() && now.in_tower[static_cast<size_t>(seat)];
}

}  // namespace

void Achievements::Log::turn_start(int seat, int turn_number, const UnitsMoment& now) {
    // Closes a turn that was left open before its records are cleared and `turn_player` changes;
    // if it has been closed already, the call does nothing.
    turn_end(now);
    if (lobby && lobby->is_ranked()) _ranked_seen = true;
    turn_player = seat;
    turn = turn_number;
    turn_casts.clear();
    turn_bomb_not_grounded = false;
    turn_sank.clear();
    turn_deaths.clear();
    turn_dagger_hits.clear();
    // The health baseline for the turn. Units that appear later are not in it, so their losses go
    // uncounted.
    hp_start = now.units;
    _turn_open = true;
}

void Achievements::Log::turn_end(const UnitsMoment& now) {
    if (!_turn_open) return;
    // Cleared before anything is scored, so a second call for the same turn returns at once.
    // `match_ended` relies on this when the last turn was closed normally.
    _turn_open = false;
    const int p = turn_player;
    if (!seat_ok(p)) return;
    // 1. losses since the turn opened
    int64_t all = 0, enemy = 0;
    std::map<int, int64_t> wendrel_loss;
    for (const UnitHealth& s : hp_start) {
        // A unit that is gone reads as 0 health and loses all it had: 120 at the start gives 120.
        // Healing does not offset other losses: 80 rising to 95 gives 0, not -15.
        const int64_t loss = std::max(0, s.hp - health_in(now, s));
        all += loss;
        if (enemies(p, s.seat)) enemy += loss;
        if (s.wendrel_seat >= 0) wendrel_loss[s.wendrel_seat] += loss;
    }
    const auto cast_any = [&](auto pred) { return std::any_of(turn_casts.begin(), turn_casts.end(), pred); };
    const auto cast_one = [&](int id) { return turn_casts.count(id) > 0; };
    // 2, 3.
    if (cast_any([](int id) { return listed(NATURE_IDS, id); })) best(p, "nature_damage", all);
    // The rod and the pit are credited with enemy losses only, whereas "nature_damage" above takes
    // the losses of all units, the caster's own included.
    if (cast_one(CONDUCTOR_ROD)) best(p, "rod_damage", enemy);
    if (cast_one(SWALLOWING_PIT)) best(p, "pit_damage", enemy);
    // 4.
    std::vector<Sank> sunk_enemies;
    for (const Sank& s : turn_sank)
        if (enemies(p, s.victim)) sunk_enemies.push_back(s);
    if (cast_any([](int id) { return listed(MELEE_IDS, id); }) && !sunk_enemies.empty()) flag(p, "smash");
    if (cast_one(QUAKE)) best(p, "quake", static_cast<int64_t>(sunk_enemies.size()));
    if (cast_one(SHADOW_RAIN)) best(p, "shadow_storm", static_cast<int64_t>(turn_dagger_hits.size()));
    if (cast_one(SPIRIT_HURRICANE) && !sunk_enemies.empty()) flag(p, "spirit_hurricane");
    // Uses the full list of sinkings, not just enemies. A victim recorded twice in the turn counts
    // twice.
    if (cast_one(ARCANE_FLASH) || cast_one(VINE_WHIP)) best(p, "multi_dunk", static_cast<int64_t>(turn_sank.size()));
    // 5.
    for (const Sank& s : sunk_enemies)
        if (s.kinds >= 2) flag(p, "whiter");
    // 6.
    int64_t bomb_kills = 0;
    for (const nlohmann::json& d : turn_deaths) {
        const nlohmann::json& h = d["hit"];
        // Credit follows the last hit on the victim, not the death's "killer" value, so the bomb
        // must have been the final recorded hit.
        if (h.is_object() && h.value("by", -1) == p && name_has(h, "Bomb")) ++bomb_kills;
        const int victim = d.value("victim", -1);
        // The loss is the sum for the victim's seat over the turn, so 90 and 60 together reach the
        // 150 needed. A seat without recorded losses reads as 0.
        if (cast_one(CHARGE) && enemies(p, victim) && wendrel_loss[victim] >= AXING_LOSS) flag(p, "axing");
    }
    // 7.
    if (!turn_bomb_not_grounded) best(p, "throwing_arm", bomb_kills);
    // 8.
    Tower& t = tower[p];
    // Counts the seat's own turns that end in a tower. The first one that ends outside after that
    // sets `broken`, and returning does not reset it: out, in, in, out gives 2 turns and broken.
    // Turns outside before the first tower turn do no harm.
    if (in_tower(now, p)) ++t.turns;
    else if (t.turns > 0) t.broken = true;
}

int Achievements::Log::protection_kinds(const Player& wendrel) const {
    // Without a game the answer is -1, which differs from 0, a unit known to have no protection;
    // `protection_total` returns 0 in both cases.
    if (!game) return -1;
    return static_cast<int>(Achievements::shield_kinds(*game, wendrel).size());
}

int Achievements::Log::protection_total(const Player& wendrel) const {
    return game ? Achievements::shield_total(*game, wendrel) : 0;
}

nlohmann::json Achievements::Log::report_rows(int winner) const {
    // A null value means that nothing could be judged for want of a game.
    if (!game) return nullptr;
    return Achievements::evaluate(*game, *this, winner);
}

void Achievements::Log::match_ended(int winner, const UnitsMoment& now) {
    // The deciding turn closes whoever judges: a match host that reports
    // nothing itself still judges the result it sends from these records.
    turn_end(now);
    if (!game || !lobby || !Achievements::counts(*game, *lobby)) return;
    // The verdict's report has cleared the lobby's ranked match by now: what
    // it held while the match ran counts.
    const bool ranked = _ranked_seen || lobby->is_ranked();
    const MatchFacts facts = Achievements::facts_of(*game);
    const auto* awards = dynamic_cast<const Awards*>(game->ports().awards.get());
    // `evaluate` takes the awards by reference, so a match without an Awards object needs an empty
    // one to stand in.
    static const Awards no_awards;
    nlohmann::json report = {{"ranked", ranked},
                             {"map", facts.map},
                             {"players", Achievements::evaluate(facts, *this, awards ? *awards : no_awards, winner)}};
    lobby->report_achievements(report);
}

}  // namespace qel
