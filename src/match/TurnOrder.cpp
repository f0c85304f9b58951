/*
 * Finds the next seat by walking the seats in a circle, with a separate walk for team play that
 * remembers the last seat of each side. Passed seats are counted, since the caller adds them to
 * its turn number.
 */
#include "match/TurnOrder.h"

namespace qel {

void TurnOrder::reset(bool team_mode, const std::vector<int>& teams) {
    _last_of_side[0] = _last_of_side[1] = -1;
    if (team_mode && !teams.empty() && (teams[0] == 0 || teams[0] == 1)) _last_of_side[teams[0]] = 0;
}

TurnOrder::Handover TurnOrder::after(int s, int n, bool team_mode, const std::vector<int>& teams,
                                     const std::function<bool(int)>& alive, const std::function<bool(int)>& plays) {
    Handover h;
    if (team_mode && static_cast<int>(teams.size()) == n && s >= 0 && s < n) {
        const int side = teams[static_cast<size_t>(s)];
        _last_of_side[side] = s;
        // The other side is searched first, the own side only if nobody there lives.
        for (int pass = 0; pass < 2 && h.next < 0; ++pass) {
            const int searched = pass == 0 ? 1 - side : side;
            int k = _last_of_side[searched];
            for (int step = 0; step < n; ++step) {
                // A remembered -1 starts the walk at seat 0. With n steps the last seat checked is
                // the remembered one, so a lone survivor can follow itself.
                k = (k + 1 + n) % n;
                if (teams[static_cast<size_t>(k)] != searched) continue;
                if (alive(k)) {
                    h.next = k;
                    break;
                }
                ++h.passed;
            }
        }
        // Going from seat 3 to 0 starts a round, from 2 to 3 doesn't; a seat following itself
        // does.
        h.new_round = h.next >= 0 && h.next <= s;
    } else if (n > 0) {
        int cand = (s + 1) % n;
        h.new_round = cand <= s;
        for (int tries = 0; tries < n; ++tries) {
            if (plays(cand)) {
                h.next = cand;
                break;
            }
            cand = (cand + 1) % n;
            ++h.passed;
        }
    }
    return h;
}

}  // namespace qel
