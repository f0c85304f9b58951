#pragma once
// A player of an online match without a window, as the end-to-end tests of
// the match host need one: its lobby client, game connection, waiting room
// and match, its seat played by a computer player on this machine.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "match/MatchSeams.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

namespace qel {

class Game;
class LobbyClient;
class MultiplayerManager;
class WaitingRoom;

namespace test {

class MatchHostPlayer {
public:
    // The build the test's lobby, its match processes and players share.
    static constexpr const char* BUILD = "e2e";
    // Once per process: spell records and behaviours, the build stamp (the
    // players' build: BUILD, or the one a lobby started apart names).
    static void prepare_process(const std::string& build = BUILD);

    explicit MatchHostPlayer(std::unique_ptr<LobbyClient> lobby);
    ~MatchHostPlayer();

    // Polls the lobby and the connection, joins the match's room when it is
    // ready and runs the match's ticks that are due by the wall clock.
    void frame();
    Game* game() const { return _game; }
    // Leaves the match and its game connection; the lobby connection stays.
    void leave();
    // Joins a relay room of the lobby (a listed game).
    void join(int64_t room);

    std::unique_ptr<LobbyClient> lobby;
    std::shared_ptr<MultiplayerManager> net;
    std::unique_ptr<WaitingRoom> room;
    nlohmann::json found = nlohmann::json::object();  // "match_found"
    int64_t relay_room = 0;                           // from "match_ready"
    nlohmann::json rating;                            // the settlement, once it came
    nlohmann::json voided;                            // "match_void", once it came
    // The computer player resigns when its seat's n-th turn opens (0: never).
    int resign_on_turn = 0;
    // Keep the match's input record (for re-playing it elsewhere).
    bool record = false;

private:
    void _start_match();
    nlohmann::json _sample(Game& g);

    MapRegistry _registry;
    SceneTree _tree;
    Game* _game = nullptr;
    std::shared_ptr<SeatPlayer> _seat_bot;
    int _turns_seen = 0;
    int _last_turn = -1;
    bool _resigned = false;
    double _last_wall = -1.0;
};

}  // namespace test
}  // namespace qel
