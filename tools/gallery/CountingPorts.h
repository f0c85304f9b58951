#pragma once
// Stand-ins that count: a port the root answered with a null object is
// wrapped, before the match starts, by one that forwards every call to it
// unchanged and counts the call, so the gallery can tell which null objects
// a cast reached. Nothing a wrapper forwards is altered.

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "match/MatchRuleHooks.h"
#include "match/MatchSeams.h"

namespace qel {

class Game;

// Calls per port, counted from the moment it is reset.
class NullCallTally {
public:
    // The ports whose null objects are wrapped; a routine slot's use cannot be seen from outside.
    static constexpr std::array<std::string_view, 2> COUNTED = {"rule_hooks", "connection"};
    static bool counts(std::string_view port) {
        return std::find(COUNTED.begin(), COUNTED.end(), port) != COUNTED.end();
    }

    void note(const char* port) { ++_calls[port]; }
    void reset() { _calls.clear(); }
    const std::map<std::string, int>& calls() const { return _calls; }

    // Wraps the match's rule answers and connection where a null object
    // answers them (what `null_port` names); other answers stay as they are.
    void wrap(Game& game, const std::map<std::string, std::string>& null_ports);

private:
    std::map<std::string, int> _calls;
};

class CountingRuleHooks final : public MatchRuleHooks {
public:
    CountingRuleHooks(std::shared_ptr<MatchRuleHooks> inner, NullCallTally& tally)
        : _inner(std::move(inner)), _tally(tally) {}
    void minion_fired(Game& g, Creature& c, Vec2 start, Vec2 direction, double power) override;
    void minion_aim_cancelled(Game& g, Creature& c) override;
    void minion_exploded(Game& g, Vec2 at, int hp, Creature& c) override;
    bool zombie_monkeys(const Game& g) const override;
    void auto_select_gate(Game& g) override;
    void send_snapshots(Game& g) override;

private:
    void _note() const { _tally.note("rule_hooks"); }
    std::shared_ptr<MatchRuleHooks> _inner;
    NullCallTally& _tally;
};

class CountingConnection final : public GameConnection {
public:
    CountingConnection(std::shared_ptr<GameConnection> inner, NullCallTally& tally)
        : _inner(std::move(inner)), _tally(tally) {}
    bool open() const override;
    bool spectating() const override;
    bool is_server() const override;
    int64_t my_peer() const override;
    nlohmann::json vouched_accounts() const override;
    nlohmann::json roster() const override;
    std::optional<int64_t> host_land_hash() const override;
    std::optional<std::vector<uint8_t>> pending_terrain_png() const override;
    void announce_terrain(const std::vector<uint8_t>& png, int64_t land_hash) override;
    void request_terrain_png() override;
    void net_ready() override;
    bool force_land_png() const override;
    void set_force_land_png(bool on) override;
    void send_call(int64_t dest, const std::string& name, const nlohmann::json& args) override;
    void attach_game(Game* game) override;
    std::string spectator_name(int64_t peer) const override;
    std::vector<int64_t> spectator_peers() const override;
    void send_snapshot(int64_t peer, const nlohmann::json& snapshot) override;
    void close() override;
    void request_snapshot() override;
    int rejoin_state() const override;
    void set_rejoin_state(int state) override;
    std::string local_name() const override;
    nlohmann::json pending_snapshot() const override;
    nlohmann::json host_map_data() const override;
    void poll() override;

private:
    void _note() const { _tally.note("connection"); }
    std::shared_ptr<GameConnection> _inner;
    NullCallTally& _tally;
};

}  // namespace qel
