#pragma once
// The game client as the match host drives it: the process's map registry,
// one game connection hosting as a dedicated host, the headless waiting
// room, and the match without a window on a scene tree of its own. Nothing
// is drawn; the match's display parts are switched off.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/MatchHost.h"
#include "platform/scene/SceneTree.h"

namespace qel {

class Game;
class LobbyClient;
class MapRegistry;
class MultiplayerManager;
class WaitingRoom;

class MatchHostClient : public MatchHostGame {
public:
    explicit MatchHostClient(LobbyClient& lobby);
    ~MatchHostClient() override;

    // One frame of the client: the game connection, the room's countdown and
    // the tree. Without a frame rate limit the ticks in hand play out at once.
    void frame(double wall_delta);
    int frame_rate_limit() const { return _fps; }
    Game* game() const { return _game; }

    std::vector<std::string> classic_maps() override;
    bool knows_map(const std::string& name) override;
    void force_map_seed(int64_t seed) override;
    void select_map(const std::string& name) override;
    void store_settings(const nlohmann::json& settings) override;
    std::string host_dedicated(int port, bool through_relay) override;
    void end_game_connection() override;
    bool game_connection_open() override;
    void read_game_connection() override;
    void load_waiting_room() override;
    void show_waiting_room() override;
    void load_match_screen_in_background() override {}
    bool match_started() override;
    int64_t players() override;
    int64_t sim_seed() override;
    int64_t connected_players() override;
    int64_t tick() override;
    bool match_over() override;
    bool desync() override;
    std::string dead_flags() override;
    std::string resigned_seats() override;
    nlohmann::json result_report() override;
    std::vector<TurnHash> take_turn_hashes() override;
    void stop_match() override;
    void set_frame_rate_limit(int fps) override { _fps = fps; }
    std::vector<std::string> warm_list() override;
    void warm_load(const std::string& name) override;
    Stats stats() override;

    // Ticks a frame may play out while the frame rate is not limited.
    static constexpr int DRAIN_TICKS_PER_FRAME = 60;
    // Frames a second before the match starts.
    static constexpr int IDLE_FPS = 60;

private:
    void _start_match();

    LobbyClient& _lobby;
    MapRegistry& _registry;
    SceneTree _tree;
    std::shared_ptr<MultiplayerManager> _net;
    std::unique_ptr<WaitingRoom> _room;
    nlohmann::json _settings = nlohmann::json::object();
    Game* _game = nullptr;
    bool _server_mode_done = false;
    size_t _hashes_taken = 0;
    int _fps = IDLE_FPS;
    std::vector<std::string> _warmed;
    double _frame_ms = 0.0, _tree_ms = 0.0;
    int64_t _fps_frames = 0;
    double _fps_clock = 0.0;
    int64_t _fps_shown = 0;
};

}  // namespace qel
