#pragma once
// Rejoining after a drop: a player who drops out of a game under way in a
// relay room may come back within the rejoin time (180 seconds unless set
// otherwise) and take up the same seat;
// a ranked match is forfeited when the player does not.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace qel {

class LobbyServer;
struct Client;

class LobbyRejoin {
public:
    static constexpr int64_t NOT_RANKED = -2;  // "match" of a game under way that is no ranked match

    struct Away {
        int64_t room = 0;
        double at = 0.0;
        int64_t match = NOT_RANKED;
    };

    explicit LobbyRejoin(LobbyServer& server);

    // The ranked match number using the room, NOT_RANKED for a custom game
    // being played, -1 when the room is not under way.
    int64_t room_under_way(int64_t room);
    // For a logged-in connection dropping out of a room it does not host.
    bool note_away(Client& c);
    void offer(Client& c);
    // The away entry of the caller when it names this room; removed.
    std::optional<Away> take(const Client& c, int64_t room);
    void put_back(const Client& c, const Away& away);
    void came_back(Client& c, const Away& away);
    void on_decline(Client& c);
    // Once a second.
    void watch();
    bool is_away(const std::string& lower_name, int64_t match) const;

private:
    void _forfeit(const std::string& lower_name, const Away& away);

    LobbyServer& _server;
    std::map<std::string, Away> _away;
};

}  // namespace qel
