#pragma once
// The room before an online match, as logic that runs without a window:
// who sits where (the seat planner), their colours (side colours in team
// play, free-for-all colours otherwise), the host's game options and their
// sync to every peer, online bots with profiles, sides, ready, spectating
// and the start. With a dedicated host of a ranked match nobody has
// controls: the room counts down from RANKED_START_DELAY once a second
// while two players are connected, and goes back to the menu once the
// lobby's ranked match is empty (voided or settled). A custom server game's
// owner acts through owner requests to the host, which checks the account
// the lobby vouched for. Join requests from the lobby are answered here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gfx/Color.h"

namespace qel {

class LobbyClient;
class MapRegistry;
class MultiplayerManager;

class WaitingRoom {
public:
    using json = nlohmann::json;
    static constexpr int RANKED_START_DELAY = 3;
    static constexpr int BOT_PROFILE_NONE = -1;

    struct Seat {
        int index = 0;
        int64_t peer = 0;  // 0: a bot or an empty seat
        int bot = -1;      // index into "online_bots", -1 for a person
        int level = 0;
        int profile = BOT_PROFILE_NONE;
        int side = -1;     // -1 without teams
        std::string name;  // "" for an empty seat
        bool ready = false;
        Color colour;
        nlohmann::json outfit = nlohmann::json::object();  // the player's, as the roster holds it
    };

    WaitingRoom(MultiplayerManager& net, LobbyClient& lobby, MapRegistry& registry);
    ~WaitingRoom();
    WaitingRoom(const WaitingRoom&) = delete;
    WaitingRoom& operator=(const WaitingRoom&) = delete;

    // ---- what the room shows ------------------------------------------------
    bool is_host() const;
    std::vector<Seat> seats() const;
    // Whether this machine's own seat is marked ready.
    bool own_seat_ready() const;
    std::vector<std::string> spectators() const;
    // Start, ready and spectate controls: none while a dedicated host runs a ranked match.
    bool shows_controls() const;
    bool can_start() const;
    // Seconds left in the ranked countdown, or nothing.
    std::optional<int> countdown() const;
    const json& settings() const;
    std::string map_shown() const;  // "Random" for a random arena

    // ---- host ----------------------------------------------------------------
    // The game options dialog's record: only game settings keys are kept,
    // the password stays in the room (for the listing) and never leaves it.
    bool apply_options(const json& options);
    bool add_bot(int level, int profile = BOT_PROFILE_NONE);
    bool remove_bot(int index);
    bool set_bot_side(int index, int side);
    // The settings as the match takes them, stored back on the registry.
    json _settings();
    bool start();
    const std::string& password() const { return _password; }

    // ---- any peer -------------------------------------------------------------
    void choose_side(int side);
    void set_ready(bool ready);
    void set_spectating(bool spectating);
    // Custom server game: the owner's options and start go to the host.
    bool owner_request(const json& request);
    bool is_owner() const;
    void answer_join(const json& from, bool ok);

    // Runs the ranked countdown; call once a frame.
    void tick(double seconds);

    // Starts the background build of an art-file arena once map and seed are
    // known (MapPrebuild by default).
    std::function<void(int classic_type, int64_t seed)> prebuild;

    // ---- events ---------------------------------------------------------------
    // The match begins on this machine (settings are on the registry).
    std::function<void()> on_start;
    // Back to the menu, on the named tab, with a toast ("" for none).
    std::function<void(const std::string& tab, const std::string& toast)> on_leave;
    // A lobby join request waits for an answer.
    std::function<void(const json&)> on_join_request;

    // The settings keys a room passes on (the match's and the screens').
    static bool known_key(const std::string& key);

private:
    void _define_calls();
    void _sync();
    // A simulation seed for a room that has none: the map's own, else a fresh one.
    nlohmann::json _new_sim_seed() const;
    void _begin();
    bool _apply_as_host(const json& options);

    MultiplayerManager& _net;
    LobbyClient& _lobby;
    MapRegistry& _registry;
    std::string _password;
    bool _was_ranked = false;
    bool _started = false;
    double _count_clock = 0;
    int _count = RANKED_START_DELAY;
    uint64_t _join_slot = 0;
    uint64_t _ranked_slot = 0;
};

}  // namespace qel
