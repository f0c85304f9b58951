#pragma once
// `qel --headless --match-host -- <options>`: the match process a lobby
// server starts. It runs MatchHost's steps over this client's own parts:
// the lobby client, the map registry, the game connection hosting as a
// dedicated host, the headless waiting room and the match without a window.

#include <string>
#include <vector>

namespace qel {

class MatchHostRun {
public:
    // "--match-host" before the options' separator "--".
    static bool wanted(const std::vector<std::string>& args);
    // Runs to the end; the program's exit code.
    static int run(const std::vector<std::string>& args);
};

}  // namespace qel
