#pragma once
// What a blast at a point is worth to a computer player's seat: damage to
// every unit by the match's blast rule (its modifiers left out, so it is an
// estimate), kills, units knocked into the water and the cost of hurting its
// own side; and the fall forecast behind the dunk risk of a spot. Reads the
// match, never changes it.

#include <string>
#include <vector>

#include "combat/Point2.h"
#include "core/Spell.h"
#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Game;
class PixelTerrain;

struct BotUnit {
    ObjectRef<Node> node;
    Point2 pos;
    double size = 32.0;
    int hp = 0;
    int owner = -1;
    bool wendrel = false;
    bool undead = false;
    bool quarter = false;  // takes a quarter of every knockback
    bool in_tower = false;
};

class BotEval {
public:
    static constexpr double KILL = 120.0;
    static constexpr double DUNK = 45.0;
    static constexpr double MINION = 0.35;
    static constexpr double MINION_KILL = 12.0;
    static constexpr double SELF = 1.7;
    static constexpr double SELF_DEATH = 600.0;
    static constexpr double SELF_DUNK = 160.0;
    static constexpr double OWN_MINION = 0.6;
    static constexpr double UNIT_GRAVITY = 0.25;
    static constexpr int DRAIN_BOLT = 62;
    static constexpr int FALL_STEPS = 240;

    static std::vector<BotUnit> units(const Game& game);
    static bool ally(const Game& game, int a, int b);
    static int damage_to(const Spell& spell, Point2 at, const BotUnit& u, bool direct);
    static bool dunked(const Game& game, const PixelTerrain& terrain, const Spell& spell, Point2 at, const BotUnit& u);
    static Point2 knock_at(Point2 centre, double size, Point2 at, double radius, double k, bool quarter);
    static bool flies_into_sea(const Game& game, const PixelTerrain& terrain, Point2 pos, double size, Point2 v);
    static double dunk_risk(const Game& game, Point2 centre, double size, bool quarter);
    static double value(const Game& game, int me, const Spell& spell, Point2 land, const std::string& hit,
                        const std::vector<BotUnit>& all = {});
    static double extra_of(int id);
    // The water's surface line, or terrain height - 32 without water.
    static double surface_y(const Game& game, const PixelTerrain& terrain);
};

}  // namespace qel
