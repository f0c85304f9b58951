#pragma once
// The flame form's trail: a burning firewalk glob behind the wendrel for
// every 24 pixels it moves in its own turn, 15 a turn at most. It changes the
// match, so it steps in the controller's 60 Hz tick, after the controller,
// with DetMath distances only.

#include <cstdint>
#include <string>
#include <vector>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"
#include "match/MatchSeams.h"
#include "platform/scene/Node.h"

namespace qel {

class Combat;

class FirewalkTrail : public Node, public TurnStartListener {
public:
    static constexpr double SPACING = 24.0;
    static constexpr int BUDGET = 15;
    static constexpr const char* GLOB = "Spells/Book of Flame/Spells/firewalk_glob";

    explicit FirewalkTrail(std::string name);

    void setup(Combat& game, const UnitRef& owner, int seat);
    void on_turn_start(int seat) override;
    // One controller tick; `playing` is the seat whose turn it is.
    void step(int playing);
    void hash_into(std::vector<int64_t>& out) const;

    Combat* game = nullptr;
    UnitRef owner_entity;
    int owner_index = -1;
    bool expired = false;
    int budget = BUDGET;
    Point2 _last;
    int drops = 0;

protected:
    void on_fixed_process(double delta) override;

private:
    void _drop();
    SpellPtr _glob;
    bool _glob_read = false;
};

}  // namespace qel
