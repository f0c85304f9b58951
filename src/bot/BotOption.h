#pragma once
// What one job of the computer player's thinking proposes, and the plan its
// turn machine carries out: a click at a point, or an aimed, charged throw.

#include <optional>
#include <string>

#include "combat/Point2.h"
#include "core/Spell.h"
#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

struct BotOption {
    std::string kind = "throw";  // "throw" or "click"
    Point2 point;                // the click point (whole pixels)
    int slot = -1;               // bar slot; -1 for a minion's spell
    SpellPtr spell;
    int target = -1;  // the seat aimed at
    double value = 0.0;
    double rank = 0.0;
    std::optional<Point2> land;
    double miss = 0.0;
    bool defend = false;
    ObjectRef<Node> unit;  // the minion that casts, when one does
    std::optional<double> angle;
    int bar = 0;
    double speed = 0.0;
    int ticks = 0;
    std::string hit;
    std::optional<Point2> arrow_target;
    int increments = 0;
    std::optional<Point2> gate;

    bool is_click() const { return kind == "click"; }
};

}  // namespace qel
