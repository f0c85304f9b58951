#pragma once
// What a match tells the lobby: the result record a host forwards to the
// lobby server, the ranked verdict at its end, and leaving it early.

#include <nlohmann/json.hpp>

namespace qel {

class Game;

class LobbyReport {
public:
    explicit LobbyReport(Game& game) : _game(game) {}

    // The match result record (winner's roster name, draw, map, rated, ticks, rows).
    nlohmann::json result() const;
    // At the verdict, on every seated player's machine of a ranked match.
    void report_ranked(int winner) const;
    // Leaving to the menu: the ranked match is left only before its verdict.
    void leave_ranked() const;

private:
    Game& _game;
};

}  // namespace qel
