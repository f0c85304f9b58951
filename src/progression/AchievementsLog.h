#pragma once
// The match tally: what a match did that achievements ask about (paid
// casts, hits, deaths, sinkings, raised minions, heights and the best values
// of single turns). The match's tally events feed it on every machine, after
// the tick; what it judges of the match's moment comes with the event. It
// never changes match state, never draws the shared random sequence and is
// in no hash. Events for seats outside the match are ignored.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/MatchSinks.h"
#include "match/TallyEvent.h"
#include "platform/scene/ObjectRef.h"
#include "progression/Achievements.h"

namespace qel {

class Achievements::Log : public AchievementLog {
public:
    static constexpr int ARCANE_FLASH = 10, QUAKE = 26, CONDUCTOR_ROD = 43, SWALLOWING_PIT = 70, VINE_WHIP = 86,
                         SANCTUARY = 91, FLURRY = 93, CHARGE = 130, SPIRIT_HURRICANE = 153, BACKSTAB = 195,
                         CHOKING_GAS = 198, SHADOW_RAIN = 203, SHADOW_DAGGER = 2031;
    static constexpr int PALADIN = 9, PEGASUS = 17, ELF = 33;

    struct Tower {
        int turns = 0;
        bool broken = false;
    };
    struct Sank {
        int victim = -1;
        int kinds = 0;
    };

    Game* game = nullptr;
    // Seat relations and the seat count; read from the match when one is
    // bound, else these (tests).
    int seat_count = 0;
    bool team_mode = false;
    std::vector<int> teams;

    std::map<int, std::map<int, int>> casts;
    // The name of each spell id cast this match (the word rules read it).
    std::map<int, std::string> cast_names;
    std::map<int, int> minion_hurt;
    std::map<int, int> lich_drain;
    std::map<int, double> highest;
    std::map<int, nlohmann::json> last_hit;
    std::vector<nlohmann::json> deaths;
    std::map<int, std::set<std::string>> flags;
    std::map<int, std::map<std::string, int64_t>> bests;
    std::map<int, Tower> tower;
    int turn_player = -1;
    int turn = -1;
    std::set<int> turn_casts;
    bool turn_bomb_not_grounded = false;
    std::vector<Sank> turn_sank;
    std::vector<nlohmann::json> turn_deaths;
    std::set<int> turn_dagger_hits;
    std::vector<UnitHealth> hp_start;
    std::map<int, std::set<int>> raised_types;

    // The lobby client the report goes to; not logged in by default.
    std::shared_ptr<AchievementReportSink> lobby = std::make_shared<AchievementReportSink>();

    // --- what the tally events feed ----------------------------------------------
    // The match the log reads its seats and its end from; bound once at start-up.
    void bind(Game* g) { game = g; }
    void height(int seat, double y);
    // `at`: the match around the cast (none in a log without a match).
    void cast(int seat, const Spell& spell, const CastMoment& at = {});
    // details: the hit's detail fields (an object; null for none).
    void hit(int target, int by, const Spell* spell, double attacker_x, bool by_minion, bool automatic, int amount,
             const nlohmann::json& details);
    void hurt_minion(int owner, int amount);
    void drained(int seat, int amount);
    void jar_destroyed(int owner, int by);
    void sank(int victim, int kinds);
    void died(int victim, int killer, int turn_number, double x, bool wet);
    // `now`: the units' health at the turn's edge.
    void turn_start(int seat, int turn_number, const UnitsMoment& now = {});
    void turn_end(const UnitsMoment& now = {});
    // At the end of the match: closes the open turn, then judges and sends
    // the achievement report when this machine reports them.
    void match_ended(int winner, const UnitsMoment& now = {});

    // --- what the match reads back -------------------------------------------------
    nlohmann::json report_rows(int winner) const override;
    // Below 0 without a match (the match then counts its shields alone).
    int protection_kinds(const Player& wendrel) const override;
    int protection_total(const Player& wendrel) const override;

    // --- also used directly -------------------------------------------------------
    void flag(int seat, const std::string& name);
    void best(int seat, const std::string& name, int64_t value);
    // The raised-minion rules without a unit: its type and whether it
    // carries a wendrel rider of another seat.
    void raised_kind(int caster, int minion_type, bool carries_other_rider);
    bool enemies(int a, int b) const;
    bool seat_ok(int seat) const;
    bool has_flag(int seat, const std::string& name) const;
    int64_t best_of(int seat, const std::string& name) const;
    bool turn_open() const { return _turn_open; }

private:
    bool _turn_open = false;
    // The lobby held a ranked match while this one ran (its verdict's report
    // forgets it before the end is judged).
    bool _ranked_seen = false;
};

}  // namespace qel
