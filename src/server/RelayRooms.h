#pragma once
// Relay rooms: groups of connections between which the server forwards a
// game's binary frames, so players reach each other without a direct
// connection. A room is keyed by the id of the connection that opened it,
// which is its peer 1; when peer 1 leaves the room closes.
//
// A frame's first four bytes are its destination (signed 32-bit little
// endian: 0 all, n peer n, -n all but peer n); the server overwrites them
// with the sender's peer id, so a receiver always knows who sent it.
//
// A connection let into a private game only to watch enters its room while
// the game is playing, and its identity carries "watch": true, so the host
// seats it as a watcher.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;
struct Client;

class RelayRooms {
public:
    static constexpr size_t ROOM_MAX = 12;
    static constexpr size_t FRAME_MIN = 7;
    static constexpr size_t FRAME_MAX = 20000;

    explicit RelayRooms(LobbyServer& server);

    void on_open(Client& c);
    void on_join(Client& c, const nlohmann::json& msg);
    // Takes the connection out of its room (and closes the room when it was
    // peer 1).
    void leave(Client& c);
    void on_frame(Client& c, const std::string& frame);

    bool empty() const { return _rooms.empty(); }
    bool exists(int64_t room) const { return _rooms.count(room) != 0; }
    size_t peer_count(int64_t room) const;
    // The connection ids of a room's members, by peer id.
    std::vector<uint64_t> members(int64_t room) const;

private:
    struct Room {
        std::map<int64_t, uint64_t> peers;  // peer id to connection id
        int64_t next = 2;
        std::chrono::steady_clock::time_point opened;
        uint64_t frames_in = 0, bytes_in = 0, frames_out = 0, bytes_out = 0;
        uint64_t ext_frames_in = 0, ext_bytes_in = 0, ext_frames_out = 0, ext_bytes_out = 0;
    };

    void _log_traffic(int64_t id, const Room& room) const;
    // The vouched identity, marked "watch" for a watcher of a private game.
    nlohmann::json _who(const Client& c) const;

    LobbyServer& _server;
    std::map<int64_t, Room> _rooms;
};

}  // namespace qel
