#pragma once
// Planners of the computer player for spells whose flight or effect the
// plain forecast does not model: homing arrows, sky volleys, the maelstrom,
// the decay aura, the deluge and shocks. Each forecasts one cast against the
// current terrain and units and returns a plan (or a refusal); none changes
// the match. Counts that content or a hotfix sets are capped, with one line
// logged, so a started job always ends.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bot/BotAim.h"
#include "bot/BotEval.h"

namespace qel {

class Game;

struct BotPlan {
    bool ok = false;
    std::optional<double> angle;
    double speed = 0.0;
    Point2 point;
    double value = 0.0;
    std::optional<Point2> land;
    double miss = 0.0;
    int ticks = 0;
    std::string hit;
    std::optional<Point2> arrow_target;
    int bar = 0;
    double rank = 0.0;
    int blasts = 0;
};

// The mega boulder's forecast: its blasts (the crack's first), the step it
// ended at and where it rests; `trace` holds its place after every step.
struct BotBoulderFlight {
    struct Blast {
        Point2 at;
        bool on_unit = false;
        bool crack = false;
    };
    std::vector<Blast> blasts;
    int ticks = 0;
    Point2 rest;
    std::vector<Point2> trace;
};

// The bomb flights of one thinking pass, kept so that jobs asking for the
// same throw (the same spell, start, angle and speed against the same
// bodies) share one forecast; forgotten as soon as the rock changes.
class BombFlights {
public:
    const BotFlight* find(const PixelTerrain& terrain, const Spell* spell, Point2 from, double angle, double speed,
                          const UnitMask::Bodies* discs, const UnitMask::Bodies* discs_no_owner);
    void keep(const PixelTerrain& terrain, const Spell* spell, Point2 from, double angle, double speed,
              const UnitMask::Bodies* discs, const UnitMask::Bodies* discs_no_owner, const BotFlight& flight);

private:
    struct Key {
        const Spell* spell;
        Point2 from;
        double angle;
        double speed;
        const UnitMask::Bodies* discs;
        const UnitMask::Bodies* discs_no_owner;
        bool operator==(const Key& o) const {
            return spell == o.spell && from.x == o.from.x && from.y == o.from.y && angle == o.angle &&
                   speed == o.speed && discs == o.discs && discs_no_owner == o.discs_no_owner;
        }
    };
    // Hashes what == compares, with both zeros alike as == takes them.
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    void _follow(const PixelTerrain& terrain);
    const PixelTerrain* _terrain = nullptr;
    uint64_t _revision = 0;
    std::unordered_map<Key, BotFlight, KeyHash> _entries;
};

class BotSpecial {
public:
    static constexpr std::array<int, 5> VOLLEYS = {20, 21, 58, 61, 73};
    static constexpr std::array<int, 3> ARROWS = {110, 13, 51};
    static constexpr std::array<int, 2> SHOCKS = {36, 126};
    static constexpr std::array<int, 4> ARROW_BARS = {20, 45, 70, 100};
    static constexpr int ARROW_ANGLES = 24;
    static constexpr int ARROW_FULL_AGE = 200;
    static constexpr double MAELSTROM_REACH = 110.0;
    static constexpr double MAELSTROM_WORTH = 80.0;
    static constexpr double MAELSTROM_SELF = 170.0;
    static constexpr double AURA_TURNS = 3.0;
    static constexpr double DELUGE_WORTH = 70.0;
    static constexpr double SHOCK_STEP = 12.0;
    static constexpr double SHOCK_KEEP = 0.7;
    static constexpr double SHOCK_SAFE = 34.0;
    static constexpr std::array<int, 9> BOMBS = {14, 15, 19, 40, 49, 63, 85, 89, 103};
    static constexpr std::array<int, 4> BOMB_BARS = {30, 55, 80, 100};
    static constexpr int BOMB_ANGLES = 16;
    static constexpr int BOMB_SLICES = 16;
    static constexpr int BOMB_MAX_ITERS = 5;
    static constexpr int BOMB_REST_TICKS = 8;
    static constexpr double BOMB_REST_PX = 1.0;
    static constexpr int BOMB_OWNER_AGES = 25;
    // Above every shipped record; a hotfix past it is cut to it.
    static constexpr int MAX_VOLLEY = 64;
    static constexpr int MAX_FUSE = 3000;

    static int arrow_reach(const Spell& spell);
    static BotPlan arrow_search(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                                const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units,
                                int part);
    // One angle (0 .. ARROW_ANGLES - 1) of that search, folded into `best`:
    // the search in steps that can wait between samples.
    static void arrow_step(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                           const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units,
                           int part, int i, BotAim::Occ& occ, BotPlan& best);
    static constexpr double PEBBLE_SPEED = 12.0;
    static constexpr double PEBBLES_HIT = 8.0;
    static constexpr const char* PEBBLE_PATH = "Spells/Book of Stone/Spells/pebble";
    static BotPlan pebble_plan(const Game& game, int me, Point2 from, const BotUnit& foe, const UnitMask::Bodies& discs,
                               BotShooter shooter, const std::vector<BotUnit>& units);
    static constexpr int FAN_PARTS = 5;
    static constexpr double STREAM_NEAR = 96.0;
    static constexpr int SPRAY_GLOBS = 12;
    static constexpr int MAX_FAN = 64;
    static BotPlan fan_search(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                              const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units,
                              int part);
    static BotPlan spray_search(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                                const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units,
                                int part);
    // The i-th elevation of the part's fan or spray search, folded into
    // `best`; true while a later elevation is left.
    static bool fan_step(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                         const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units, int part,
                         int i, BotPlan& best);
    static bool spray_step(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                           const UnitMask::Bodies& discs, BotShooter shooter, const std::vector<BotUnit>& units,
                           int part, int i, BotPlan& best);
    static BotPlan maelstrom_plan(const Game& game, int me, const BotUnit& foe, const std::vector<BotUnit>& units);
    static BotPlan volley_plan(const Game& game, int me, const Spell& spell, const BotUnit& foe,
                               const std::vector<BotUnit>& units);
    static BotPlan aura_plan(const Game& game, int me, const Spell& spell, const BotUnit& foe,
                             const std::vector<BotUnit>& units);
    static BotPlan deluge_plan(const Game& game, int me, const BotUnit& foe, const std::vector<BotUnit>& units);
    static BotPlan shock_plan(const Game& game, int me, Point2 caster, const BotUnit& foe,
                              const UnitMask::Bodies& discs_no_owner, const std::vector<BotUnit>& units);
    static bool is_bomb(int id) { return std::find(BOMBS.begin(), BOMBS.end(), id) != BOMBS.end(); }
    // Steps of the fuse: fuse_frames, else 50 a second of fuse_time (capped).
    static int bomb_fuse(const Spell& spell);
    // The bouncing bomb's flight on its footprint, to its rest or its fuse.
    static BotFlight bomb_fly(const PixelTerrain& terrain, Point2 from, double angle, double speed, const Spell& spell,
                              const UnitMask::Bodies& discs, const UnitMask::Bodies& discs_no_owner,
                              BotAim::Occ* occ = nullptr);
    static BotPlan bomb_search(const Game& game, int me, const Spell& spell, Point2 from, const BotUnit& foe,
                               const UnitMask::Bodies& discs, const UnitMask::Bodies& discs_no_owner,
                               const std::vector<BotUnit>& units, int part, BotAim::Occ* occ = nullptr,
                               BombFlights* shared = nullptr);
    struct Column {
        Point2 at;
        std::string hit;
    };
    static Column column_hit(const Game& game, double x, const std::vector<BotUnit>& units);

    // --- the mega boulder ----------------------------------------------------------
    static constexpr int MEGA_BOULDER = 29;
    static constexpr double BOULDER_GRAVITY = 0.25;
    static constexpr int SMALL_R = 16;
    static constexpr int GIANT_R = 32;
    static constexpr int CRACK_AGE = 50;
    static constexpr int CONTACT_AGE = 50;
    static constexpr int LAST_AGE = 200;
    static constexpr int OWNER_AGE = 25;
    static constexpr double HOP = 4.0;
    static constexpr double UNIT_LIFT = 16.0;
    static constexpr int BOULDER_TICKS = 900;
    static constexpr double GIANT_CRATER = 64.0;
    static constexpr double CRACK_CRATER = 16.0;
    static constexpr int BOULDER_PARTS = 15;
    static constexpr double BOULDER_MUZZLE = 18.0;
    static BotBoulderFlight boulder_fly(const PixelTerrain& terrain, Point2 from, double angle, double speed,
                                        const std::vector<BotUnit>& units, const Node* me_node, bool exact = false,
                                        bool keep_trace = false);
    static double boulder_value(const Game& game, int me, const Spell& spell, const BotBoulderFlight& flight,
                                const std::vector<BotUnit>& units);
    static BotPlan boulder_search(const Game& game, int me, const Spell& spell, Point2 from, Point2 foe_pos,
                                  const std::vector<BotUnit>& units, const Node* me_node, int part);
    // Step k of a part's search (its k-th speed), folded into `best`; true
    // while a later step is left.
    static bool boulder_step(const Game& game, int me, const Spell& spell, Point2 from, Point2 foe_pos,
                             const std::vector<BotUnit>& units, const Node* me_node, int part, int k, BotPlan& best);
    static BotPlan boulder_refine(const Game& game, int me, const Spell& spell, Point2 from, Point2 foe_pos,
                                  const std::vector<BotUnit>& units, const Node* me_node, const BotPlan& best);
    // The refined plan from `best` and its exact flight `f` (flown whole by
    // boulder_refine, or a slice at a time by the thinking).
    static BotPlan boulder_refined(const Game& game, int me, const Spell& spell, Point2 foe_pos,
                                   const std::vector<BotUnit>& units, const BotPlan& best, const BotBoulderFlight& f);
    // Steps of an exact flight flown between two looks at the clock.
    static constexpr int BOULDER_SLICE = 64;

    // The worth of a unit to seat `me`: own or allied units count against it.
    static double side_weight(const Game& game, int me, const BotUnit& u);
};

}  // namespace qel
