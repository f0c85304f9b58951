#pragma once
// The plain list of the seats' health, shown when the classic HUD is not:
// one row per seat ("P1", a bar in the seat colour, the value), updated from
// the wendrels' health events. It takes no pointer input and never touches
// the match. Rows stay for the whole match: a seat whose wendrel dies keeps
// the last value its event reported.

#include <vector>

#include "platform/ui/VBoxContainer.h"

namespace qel {

class Label;
class Player;
class ProgressBar;

class HealthBars : public VBoxContainer {
public:
    HealthBars();

    void setup(const std::vector<Player*>& players);
    void on_hp_changed(int hp, int max_hp, int seat);

    std::vector<ProgressBar*> bars;
    std::vector<Label*> labels;
};

}  // namespace qel
