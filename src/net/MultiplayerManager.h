#pragma once
// The game connection: one per process, alive across screens. It owns the
// packet peer of the current game (direct or relayed), keeps the roster and
// spectators, syncs the waiting room's settings and the map, carries the
// land hash, the terrain picture and spectator snapshots, and hands the
// lockstep calls and the join and leave events to the running match.
//
// The roster is the host's: clients send their entry once ("mm_hello") and
// take the host's list whenever it changes. Everything a peer sends is
// bounded: names cut to ROSTER_NAME_MAX, outfits through the outfit's wire
// cleaning, books to whole ids, and terrain and snapshot requests limited
// per peer.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/MatchSeams.h"
#include "net/RelayLink.h"
#include "platform/net/PacketPeer.h"
#include "platform/net/RemoteCalls.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Game;

class MultiplayerManager : public GameConnection {
public:
    static constexpr size_t ROSTER_NAME_MAX = 16;
    static constexpr int REQUESTS_PER_PEER = 8;
    static constexpr size_t MAX_TERRAIN_BYTES = size_t{6} << 20;
    static constexpr size_t MAX_SNAPSHOT_BYTES = size_t{8} << 20;
    static constexpr uint16_t DIRECT_PORT = 7777;
    static constexpr uint16_t MATCH_HOST_PORT = 7795;

    MultiplayerManager();
    ~MultiplayerManager() override;

    // --- the connection -------------------------------------------------------------
    // Takes a packet peer that is open (a host) or connecting (a client).
    void start(std::unique_ptr<PacketPeer> peer, bool relayed = false);
    // Error codes of the hosting and joining calls.
    enum Error : int { OK = 0, ERR_CANT_CREATE = 20, ERR_CANT_CONNECT = 25 };
    // Hosts without a seat for this machine: through a relay room of the
    // lobby when `lobby` offers one (open), else directly on the port for up
    // to 8 peers.
    int host_dedicated(uint16_t port = DIRECT_PORT, RelayLink* lobby = nullptr);
    // The hosting and joining player: relayed when the lobby offers it (a room
    // above 0 to join), else direct.
    int host_game(uint16_t port = DIRECT_PORT, RelayLink* lobby = nullptr);
    int join_game(const std::string& address, uint16_t port = DIRECT_PORT, int64_t room = 0,
                  RelayLink* lobby = nullptr);
    void disconnect_game();
    // Reads the connection: calls, joins, leaves. Polled every frame (the
    // running match polls it each tick).
    void poll() override;
    PacketPeer* peer() const { return _peer.get(); }

    // --- GameConnection -------------------------------------------------------------
    bool open() const override { return _peer && _peer->is_open(); }
    bool spectating() const override { return spectating_v; }
    bool is_server() const override { return _peer && _peer->is_server(); }
    int64_t my_peer() const override { return _peer ? _peer->own_id() : 1; }
    nlohmann::json vouched_accounts() const override { return accounts; }
    nlohmann::json roster() const override;
    std::optional<int64_t> host_land_hash() const override;
    std::optional<std::vector<uint8_t>> pending_terrain_png() const override { return pending_terrain_png_v; }
    void announce_terrain(const std::vector<uint8_t>& png, int64_t land_hash) override;
    void request_terrain_png() override;
    void net_ready() override;
    bool force_land_png() const override { return force_land_png_v; }
    void set_force_land_png(bool on) override { force_land_png_v = on; }
    void send_call(int64_t dest, const std::string& name, const nlohmann::json& args) override;
    void attach_game(Game* game) override;
    std::string spectator_name(int64_t peer) const override;
    std::vector<int64_t> spectator_peers() const override;
    void send_snapshot(int64_t peer, const nlohmann::json& snapshot) override;
    void close() override { disconnect_game(); }
    std::string local_name() const override { return local_player_name; }
    int rejoin_state() const override { return resyncing ? 2 : rejoining ? 1 : 0; }
    void set_rejoin_state(int state) override {
        rejoining = state == 1;
        resyncing = state == 2;
        spectating_v = state != 0;
    }
    nlohmann::json pending_snapshot() const override { return pending_snapshot_v; }
    nlohmann::json host_map_data() const override { return is_server() ? nlohmann::json::object() : map_data; }

    // --- the waiting room -----------------------------------------------------------
    // This machine's roster entry (name, outfit, book, "arcane", ready, spectating).
    std::string local_player_name = "Player";
    nlohmann::json local_outfit = nlohmann::json::object();
    std::vector<int64_t> local_loadout;
    bool local_arcane = false;
    bool spectating_v = false;
    bool dedicated = false;
    bool relayed = false;
    bool rejoining = false;
    bool resyncing = false;
    std::string build_id = "dev";
    // Peer id -> roster record {"peer", "name", "outfit", "loadout", "arcane", "ready", "spectating"}.
    std::map<int64_t, nlohmann::json> connected_players;
    std::map<int64_t, std::string> spectators;
    // Peer id -> the account the lobby vouched for ({"user", "role"}); relayed games only.
    nlohmann::json accounts = nlohmann::json::object();
    nlohmann::json settings = nlohmann::json::object();
    nlohmann::json map_data = nlohmann::json::object();
    std::optional<std::vector<uint8_t>> pending_terrain_png_v;
    bool terrain_hash_known = false;
    int64_t pending_terrain_hash = 0;
    bool force_land_png_v = false;
    nlohmann::json pending_snapshot_v = nlohmann::json::object();
    std::string refusal;
    void set_ready(bool ready);
    void sync_settings(const nlohmann::json& settings_record, const nlohmann::json& map_record);
    void request_snapshot() override;

    // --- events ---------------------------------------------------------------------
    std::function<void(int64_t)> player_disconnected;
    std::function<void()> server_disconnected;
    std::function<void(int64_t)> spectator_joined;
    std::function<void()> roster_changed;
    std::function<void()> settings_changed;

    // Cleans a roster entry a peer sent (name, outfit, book), or none.
    static std::optional<nlohmann::json> clean_entry(const nlohmann::json& entry);
    // The host's cleaning of a joining peer's outfit parts with what the relay
    // vouched for that peer ({} in a direct game). Unset: parts pass unchanged.
    using OutfitCleaner = std::function<nlohmann::json(const nlohmann::json& original, const nlohmann::json& vouched)>;
    static OutfitCleaner& joining_outfit_cleaner();
    RemoteCalls& calls() { return _calls; }

private:
    void _define_calls();
    void _on_joined(int64_t peer);
    void _on_left(int64_t peer);
    void _broadcast_roster();
    bool _take_request(int64_t peer);
    Game* _game() const;

    std::unique_ptr<PacketPeer> _peer;
    RemoteCalls _calls;
    ObjectRef<Game> _game_ref;
    std::vector<uint8_t> _announced_png;
    int64_t _announced_hash = 0;
    bool _announced = false;
    std::vector<int64_t> _png_waiting;
    std::map<int64_t, int> _requests;
    bool _was_open = false;
    bool _host_entry_due = false;
    void _add_host_entry();
};

}  // namespace qel
