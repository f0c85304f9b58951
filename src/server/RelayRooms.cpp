/*
 * Keeps the rooms, admits and removes connections, and passes frames between them. Membership is
 * held twice, as a connection id in the room's peers and as room and peer id on the client, and
 * opening, joining and leaving change both together. Opening and joining leave the old room first,
 * so a connection is in one room at most. Frames find their room through the sender's own fields,
 * and receivers are looked up by connection id at each send, so one that is gone is skipped.
 */
#include "server/RelayRooms.h"

#include <cstring>

#include "platform/log/Log.h"
#include "server/Client.h"
#include "server/LobbyAccounts.h"
#include "server/LobbyClock.h"
#include "server/LobbyGames.h"
#include "server/LobbyJson.h"
#include "server/LobbyRanked.h"
#include "server/LobbyRejoin.h"
#include "server/LobbyServer.h"

namespace qel {

using nlohmann::json;

RelayRooms::RelayRooms(LobbyServer& server) : _server(server) {}

size_t RelayRooms::peer_count(int64_t room) const {
    auto it = _rooms.find(room);
    return it == _rooms.end() ? 0 : it->second.peers.size();
}

std::vector<uint64_t> RelayRooms::members(int64_t room) const {
    std::vector<uint64_t> out;
    if (auto it = _rooms.find(room); it != _rooms.end()) {
        for (const auto& [pid, conn] : it->second.peers) {
            (void)pid;
            out.push_back(conn);
        }
    }
    return out;
}

void RelayRooms::on_open(Client& c) {
    // The new room gets the same id as an earlier one of this connection. Leaving first closes
    // that one and tells its members; otherwise the assignment below would replace it while they
    // still point to it.
    leave(c);
    int64_t id = static_cast<int64_t>(c.id);
    Room room;
    room.peers[1] = c.id;
    room.opened = std::chrono::steady_clock::now();
    _rooms[id] = std::move(room);
    c.room = id;
    c.pid = 1;
    _server.send(c, {{"t", "relay_ok"},
                     {"id", 1},
                     {"room", id},
                     {"peers", json::array()},
                     {"who", {{"1", _server.accounts().who(c)}}}});
}

void RelayRooms::on_join(Client& c, const json& msg) {
    // Comes before the lookup: an opener asking to join its own room closes it here and is then
    // refused.
    leave(c);
    int64_t id = LobbyJson::int_of(msg, "room");
    bool rejoin = LobbyJson::flag_of(msg, "rejoin");
    std::optional<LobbyRejoin::Away> away;
    if (rejoin && c.logged_in()) away = _server.rejoin().take(c, id);
    auto it = _rooms.find(id);
    auto refuse = [&] {
        // A taken away entry that cannot be used goes back, so the player may try again.
        if (away) _server.rejoin().put_back(c, *away);
        _server.send(c, {{"t", "relay_fail"}});
    };
    // Watchers and the opener are peers too, so all of them count towards ROOM_MAX.
    if (it == _rooms.end() || it->second.peers.size() >= ROOM_MAX) return refuse();
    Room& room = it->second;
    uint64_t opener = room.peers.count(1) ? room.peers.at(1) : 0;
    // A private game takes its players, and its watchers only while it plays.
    bool watching = false;
    // A returning player with an away entry passes without a new grant. Anyone else needs a
    // player's grant, or a watcher's grant while the game is playing.
    if (_server.games().is_private(opener) && !away && !_server.games().granted(c, opener)) {
        if (!_server.games().watch_granted(c, opener) || !_server.games().is_playing(opener)) return refuse();
        watching = true;
    }
    // The room of a ranked match takes its two players only.
    if (!_server.ranked().may_enter_room(opener, c)) return refuse();
    Client* host = _server.find_client(opener);
    if (host && host->build != c.build) {
        // This refusal names the host's build and so does not use refuse(), but it has to give the
        // away entry back just the same.
        if (away) _server.rejoin().put_back(c, *away);
        _server.send(c, {{"t", "relay_fail"}, {"reason", "version"}, {"build", host->build}});
        return;
    }
    // Peer ids are not reused within a room: when peer 2 leaves, the next to join gets 3 or
    // higher, so a late frame for peer 2 cannot reach a newcomer.
    int64_t pid = room.next++;
    // Set before _who() reads it, and after leave() has cleared the flag of the former room.
    c.watching = watching;
    json who = _who(c);
    json everyone = {{std::to_string(pid), who}};
    json before = json::array();
    // Runs before the newcomer is added, so it gets no notice about itself. With peers 1 and 3
    // present and 4 joining, 1 and 3 hear of 4, and 4 is told peers [1, 3] with the identities of
    // all three.
    for (const auto& [member_pid, conn] : room.peers) {
        before.push_back(member_pid);
        if (Client* member = _server.find_client(conn)) {
            everyone[std::to_string(member_pid)] = _who(*member);
            _server.send(*member, {{"t", "relay_peer"}, {"id", pid}, {"on", true}, {"who", who}});
        }
    }
    _server.send(c, {{"t", "relay_ok"}, {"id", pid}, {"room", id}, {"peers", before}, {"who", everyone}});
    room.peers[pid] = c.id;
    c.room = id;
    c.pid = pid;
    // Two peers means the opener has just stopped being alone; later joins do not send the list
    // again. leave() does the reverse when one is left.
    if (room.peers.size() == 2 && _server.games().is_server_listing(opener)) _server.broadcast_games();
    // These calls come last, when the client's room and peer id are already set.
    if (away) _server.rejoin().came_back(c, *away);
    _server.ranked().on_room_joined(c);
}

void RelayRooms::leave(Client& c) {
    if (c.room == 0) return;
    int64_t id = c.room;
    int64_t pid = c.pid;
    // Cleared before the lookup, so the client ends up in no room even if the room no longer
    // exists.
    c.room = 0;
    c.pid = 0;
    c.watching = false;
    auto it = _rooms.find(id);
    if (it == _rooms.end()) return;
    Room& room = it->second;
    room.peers.erase(pid);
    if (pid == 1) {
        // The room is moved out because erasing the entry ends the reference, and the peers and
        // counters are still needed. Peer 1 is already out of the list and gets no closing
        // message.
        Room closed = std::move(room);
        _rooms.erase(it);
        _log_traffic(id, closed);
        for (const auto& [member_pid, conn] : closed.peers) {
            (void)member_pid;
            if (Client* member = _server.find_client(conn)) {
                member->room = 0;
                member->pid = 0;
                member->watching = false;
                _server.send(*member, {{"t", "relay_closed"}});
            }
        }
        return;
    }
    // Peer 1 is still here and has the lowest id, so the first entry of the ordered map is the
    // opener.
    if (room.peers.size() == 1 && _server.games().is_server_listing(room.peers.begin()->second))
        _server.broadcast_games();
    for (const auto& [member_pid, conn] : room.peers) {
        (void)member_pid;
        if (Client* member = _server.find_client(conn))
            _server.send(*member, {{"t", "relay_peer"}, {"id", pid}, {"on", false}});
    }
}

void RelayRooms::on_frame(Client& c, const std::string& frame) {
    if (c.room == 0 || frame.size() < FRAME_MIN || frame.size() > FRAME_MAX) return;
    auto it = _rooms.find(c.room);
    if (it == _rooms.end()) return;
    Room& room = it->second;
    uint32_t raw = 0;
    // The cast to unsigned char stops bytes of 0x80 and above from spreading their sign. FE FF FF
    // FF gives 0xFFFFFFFE, which as a signed 32-bit number is -2: all but peer 2.
    for (int i = 0; i < 4; ++i) raw |= uint32_t(static_cast<unsigned char>(frame[i])) << (8 * i);
    int64_t dest = static_cast<int32_t>(raw);
    // One copy for every receiver, with the sender's peer id in front.
    auto shared = std::make_shared<std::string>(frame);
    uint32_t from = static_cast<uint32_t>(static_cast<int32_t>(c.pid));
    for (int i = 0; i < 4; ++i) (*shared)[i] = static_cast<char>((from >> (8 * i)) & 0xFF);
    LobbyServer::Bytes out = std::move(shared);
    // Connections without a match number count as players. Their traffic goes into the ext
    // counters as well as the totals, so the former are a part of the latter.
    bool sender_player = c.match_id == 0;
    room.frames_in += 1;
    room.bytes_in += frame.size();
    if (sender_player) {
        room.ext_frames_in += 1;
        room.ext_bytes_in += frame.size();
    }
    for (const auto& [pid, conn] : room.peers) {
        // The sender gets nothing back, even when it names its own peer id as destination.
        if (conn == c.id) continue;
        if (dest > 0 && pid != dest) continue;
        if (dest < 0 && pid == -dest) continue;
        Client* member = _server.find_client(conn);
        if (!member) continue;
        _server.put(*member, out, true);
        room.frames_out += 1;
        room.bytes_out += out->size();
        if (member->match_id == 0) {
            room.ext_frames_out += 1;
            room.ext_bytes_out += out->size();
        }
    }
}

json RelayRooms::_who(const Client& c) const {
    json who = _server.accounts().who(c);
    if (c.watching) who["watch"] = true;
    return who;
}

void RelayRooms::_log_traffic(int64_t id, const Room& room) const {
    double open = std::chrono::duration<double>(std::chrono::steady_clock::now() - room.opened).count();
    if (open < 0.001) open = 0.001;
    Log::info("[", LobbyClock::now_hhmm(), "] room ", id, " closed after ", static_cast<int64_t>(open), " s: in ",
              room.frames_in, " frames / ", room.bytes_in / 1024, " KB, out ", room.frames_out, " frames / ",
              room.bytes_out / 1024, " KB; players' share in ", room.ext_frames_in, " / ", room.ext_bytes_in / 1024,
              " KB, out ", room.ext_frames_out, " / ", room.ext_bytes_out / 1024, " KB");
}

}  // namespace qel
