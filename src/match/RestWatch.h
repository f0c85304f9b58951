#pragma once
// The idle freeze's watch on a world at rest: the numbers the rest hash
// covers (StateHasher::rest_values), compared with the last tick's directly
// rather than through their hash, which every tick would take only to
// compare it with the one before.

#include <cstdint>
#include <vector>

namespace qel {

class Game;

class RestWatch {
public:
    // Counts the ticks in a row on which the values stayed the same.
    void note(const Game& g);
    // Whether they stayed the same `ticks` ticks in a row and still are.
    bool rested(const Game& g, int ticks);

private:
    std::vector<int64_t> _last, _now;
    bool _has_last = false;
    int _ticks = 0;
};

}  // namespace qel
