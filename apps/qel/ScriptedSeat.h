#pragma once
// A seat played by a fixed script (until computer players come): in each of
// its turns it walks, jumps and then skips. It reads only the match state,
// so every run of the same match meets the same decisions.

#include <nlohmann/json.hpp>

namespace qel {

class Game;

class ScriptedSeat {
public:
    nlohmann::json next(Game& g);

private:
    int _turn = -1;
    int _ticks = 0;
};

}  // namespace qel
