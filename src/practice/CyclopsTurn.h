#pragma once
// The cyclopes' turn of the last lesson, played as a script that waits whole
// fixed-rate ticks: the pick (draws of the shared sequence inside the turn's
// opening tick), a long jump, a 32-tick walk, a high jump and, when close, a
// second long jump, then a Thunder Shock (far) or Chain Lightning (near) at
// the wendrel.

#include <vector>

#include "core/Vec2.h"
#include "platform/scene/ObjectRef.h"
#include "units/Creature.h"

namespace qel {

class Game;
class SharedRandom;

class CyclopsTurn {
public:
    static constexpr int WALK_TICKS = 32;
    static constexpr int GROUND_WAIT = 60;
    static constexpr int LAND_WAIT = 90;
    static constexpr double FAR = 100.0;
    static constexpr double PICK_BELOW = 0.3;
    static constexpr double FAR_FRACTION = 0.64;
    static constexpr double NEAR_FRACTION = 0.32;
    static constexpr const char* THUNDERSHOCK = "Spells/Book of Storm/Spells/thundershock";
    static constexpr const char* CHAIN_LIGHTNING = "Spells/Book of Storm/Spells/chain_lightning";

    // The acting one of the living cyclopes in fielding order: the first,
    // replaced by each later one whose draw is below 0.3.
    static Creature* pick(const std::vector<Creature*>& living, SharedRandom& draws);
    // The shot's power for a fraction of the minions' range.
    static double power_of(double fraction);

    // Begins the turn with the acting cyclops (the wendrel's x decides the way).
    void begin(Creature* cyclops, double wendrel_x);
    bool running() const { return _stage != Stage::IDLE; }
    // One fixed-rate tick; true when the script has reached the cast (or stopped).
    enum class Outcome { WAITING, CAST, STOPPED };
    Outcome step();
    Creature* actor() const { return _actor.get(); }
    bool far() const { return _far; }
    int toward() const { return _toward; }
    void stop() { _stage = Stage::IDLE; }

private:
    enum class Stage { IDLE, GROUND, LAND, WALK, DONE };
    enum class Move { LONG_JUMP, WALK, HIGH_JUMP };
    void _next_move();
    bool _dead() const;
    ObjectRef<Creature> _actor;
    bool _far = false;
    int _toward = 1;
    int _way = 1;
    std::vector<Move> _moves;
    size_t _move = 0;
    Stage _stage = Stage::IDLE;
    int _ticks = 0;
};

}  // namespace qel
