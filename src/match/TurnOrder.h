#pragma once
// Who moves after a seat. Seats take turns in order, passing those that
// cannot play. In team play the sides alternate: each side goes on from the
// last of its seats that played, so a side that lost seats still gets every
// other turn. Every seat passed costs a turn number.

#include <functional>
#include <vector>

namespace qel {

class TurnOrder {
public:
    struct Handover {
        int next = -1;           // -1: nobody can play
        int passed = 0;          // seats passed on the way (each a turn number)
        bool new_round = false;  // the order went round past seat 0
    };

    // A match starts: no seat played yet; in team play seat 0 is the last of its side.
    void reset(bool team_mode, const std::vector<int>& teams);
    // The last seat of a side (0, 1) that played; -1 before any.
    int last_of_side(int side) const { return side == 0 || side == 1 ? _last_of_side[side] : -1; }

    // The seat after `seat` of `count`. `alive`: a seat may play at all (the
    // sides' test); `plays`: a seat takes this turn (the plain order's test).
    Handover after(int seat, int count, bool team_mode, const std::vector<int>& teams,
                   const std::function<bool(int)>& alive, const std::function<bool(int)>& plays);

private:
    int _last_of_side[2] = {-1, -1};
};

}  // namespace qel
