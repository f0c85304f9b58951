#pragma once
// The match tally: what a match did that achievements ask about (paid
// casts, hits, deaths, sinkings, raised minions, heights and the best values
// of single turns). The match feeds it on every machine, but it only reads
// the match: it never changes match state, never draws the shared random
// sequence and is in no hash. Events for seats outside the match are ignored.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/MatchSinks.h"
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
    struct Snapshot {
        ObjectRef<Node> unit;
        int hp = 0;
        int seat = -1;
        int wendrel_seat = -1;  // -1 for a minion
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
    std::vector<Snapshot> hp_start;
    std::map<int, std::set<int>> raised_types;

    // The lobby client the report goes to; not logged in by default.
    std::shared_ptr<AchievementReportSink> lobby = std::make_shared<AchievementReportSink>();

    // --- the sink the match feeds --------------------------------------------------
    void bind(Game* g) override { game = g; }
    void height(int seat, double y) override;
    void cast(int seat, const Spell& spell) override;
    void hit(int target, int by, const Spell* spell, double attacker_x, bool by_minion, bool automatic, int amount,
             const nlohmann::json& details) override;
    void hurt_minion(int owner, int amount) override;
    void drained(int seat, int amount) override;
    void raised(int caster, Creature& unit) override;
    void jar_destroyed(int owner, int by) override;
    void sank(int victim, int kinds) override;
    void died(int victim, int killer, int turn_number, double x, bool wet) override;
    void turn_start(int seat, int turn_number) override;
    void turn_end() override;
    nlohmann::json report_rows(int winner) const override;
    void match_ended(int winner) override;
    int protection_kinds(const Player& wendrel) const override;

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
    void _snapshot();
    int _health_now(const Snapshot& s) const;
    bool _tower_now(int seat) const;
    nlohmann::json _details_now() const;
};

}  // namespace qel
