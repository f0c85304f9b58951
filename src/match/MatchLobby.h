#pragma once
// The lobby as a match reports to it: the verdict of a ranked match and
// leaving one. A match no lobby holds (offline, tests, replays) is given the
// root's null lobby, which reports nothing.

#include <string>

namespace qel {

class MatchLobby {
public:
    virtual ~MatchLobby() = default;
    // The lobby holds a ranked match for this client.
    virtual bool is_ranked() const = 0;
    // "" for a draw; the lobby forgets its ranked match.
    virtual void report_result(const std::string& winner) = 0;
    // Leaving a ranked match before its end (settled against the leaver).
    virtual void match_leave() = 0;
};

}  // namespace qel
