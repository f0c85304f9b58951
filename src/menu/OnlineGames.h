#pragma once
// The roads from the lobby into a networked match, and back. Hosting a
// custom game lists it and opens a relay room (or a direct port when the
// lobby has no relay); joining or watching a listed game waits for the
// lobby's "game_access"; a ranked match found by the queue is opened by its
// host (a room, then "match_hosting") and joined by the other player on
// "match_ready"; a server's custom game is joined on "custom_ready". Each
// road ends in the waiting room, whose start opens the match on this
// connection; watching a running game opens the match at once. A refusal
// (the lobby's error, a relay failure, another build) goes back to the menu
// with its text.
//
// The connection and the room live here, across screens, until the match
// is left: the room's remote calls point at the room, so it is kept until
// the connection closes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyClient;
class MapRegistry;
class MultiplayerManager;
class WaitingRoom;

class OnlineGames {
public:
    using json = nlohmann::json;
    static constexpr uint16_t DIRECT_PORT = 7777;
    static constexpr const char* JOIN_DENIED = "The host did not let you in.";
    static constexpr const char* NO_CONNECTION = "Could not reach that game.";

    OnlineGames(LobbyClient& lobby, MapRegistry& registry);
    ~OnlineGames();
    OnlineGames(const OnlineGames&) = delete;
    OnlineGames& operator=(const OnlineGames&) = delete;

    // ---- the hub's actions ----------------------------------------------------
    void host_custom(const json& listing);
    // A listed game: to play (a public one, or a private one with its password) or to watch.
    void join(int64_t id, const std::string& password, bool watch);
    // Asks the host of a private game to let this player in (the answer comes as access or a refusal).
    void ask(int64_t id);
    // Takes up the lobby's offer of a running game ({"room", ...}): back in as a watcher that reclaims its seat.
    void rejoin(const json& offer);

    // Once a frame: the connection and the room.
    void frame(double seconds);
    // Leaves the match or the room: tells the lobby, closes the listing and
    // the connection; answers the hub's tab ("Home" after watching, "Ranked"
    // after a ranked match, else "Custom"). `decided`: the match reached its
    // verdict, so the lobby is not told of a leave that would undo it.
    std::string leave(bool watching, bool decided = false);

    bool active() const { return _net != nullptr; }
    std::shared_ptr<MultiplayerManager> net() const { return _net; }
    WaitingRoom* room() const { return _room.get(); }
    bool watching() const { return _watching; }
    bool hosting() const { return _hosting; }

    // ---- events ---------------------------------------------------------------------
    std::function<void()> room_opened;
    // The match begins on this connection (its settings are on the registry).
    std::function<void()> match_starting;
    // Back to the menu on a tab with a toast.
    std::function<void(const std::string& tab, const std::string& toast)> back_to_menu;

private:
    void _on_message(const std::string& type, const json& msg);
    void _on_match_found(const json& msg);
    void _connect(const std::string& ip, int64_t port, int64_t relay, bool watch);
    void _fresh_net(bool watch);
    void _open_room();
    void _fail(const std::string& text);
    // A closed room and its connection stay alive two more frames, so the
    // screen that shows the room (freed on the next frame) never outlives it.
    void _retire();

    LobbyClient& _lobby;
    MapRegistry& _registry;
    std::shared_ptr<MultiplayerManager> _net;
    std::unique_ptr<WaitingRoom> _room;
    // A listed game asked for, waiting for the lobby's access.
    int64_t _asked = 0;
    bool _asked_watch = false;
    bool _watching = false;
    bool _hosting = false;
    // A ranked host tells the lobby its room once it has one.
    bool _ranked_host_due = false;
    std::string _ranked_map;
    bool _started = false;
    uint64_t _slot = 0;
    struct Retired {
        std::unique_ptr<WaitingRoom> room;
        std::shared_ptr<MultiplayerManager> net;
    };
    std::vector<Retired> _retired, _retiring;
};

}  // namespace qel
