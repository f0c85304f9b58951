#pragma once
// Two or more headless matches in one process, joined by loopback peers:
// the first is the host. Each has its own scene tree, registry and wall
// clock; one frame of the rig ticks every match once.

#include <memory>
#include <vector>

#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "net/MultiplayerManager.h"
#include "platform/net/LoopbackPeer.h"

namespace qel::test {

struct LockstepRig {
    std::shared_ptr<LoopbackHub> hub = LoopbackHub::create();
    std::vector<std::shared_ptr<MultiplayerManager>> links;
    std::vector<std::unique_ptr<MatchRig>> rigs;
    std::vector<std::unique_ptr<MatchScript>> scripts;
    // The rules every peer's match plays by (none: the match layer's own).
    MatchRules rules;
    // Each peer's match as the shipped program assembles a lockstep peer
    // (combat side and all), not the controller alone.
    bool assembled = false;

    // Connects `peers` managers (host first) and waits until every roster is whole.
    explicit LockstepRig(int peers) {
        std::vector<std::unique_ptr<PacketPeer>> made;
        for (int i = 0; i < peers; ++i) made.push_back(hub->make_peer());
        join(std::move(made));
        for (int i = 0; i < 20; ++i) pump();
    }
    // Over given peers (host first); the caller pumps until the rosters are whole.
    explicit LockstepRig(std::vector<std::unique_ptr<PacketPeer>> peers) { join(std::move(peers)); }
    void join(std::vector<std::unique_ptr<PacketPeer>> peers) {
        for (size_t i = 0; i < peers.size(); ++i) {
            auto m = std::make_shared<MultiplayerManager>();
            m->local_player_name = "P" + std::to_string(i + 1);
            m->start(std::move(peers[i]));
            links.push_back(m);
        }
    }
    // The clock of lagged links: 1/60 s a frame.
    double net_ms = 0.0;
    void pump() {
        for (auto& m : links) m->poll();
    }
    // A watching machine's link on the same hub, polled until the host has heard it.
    std::shared_ptr<MultiplayerManager> watcher_link(const std::string& name) {
        auto link = std::make_shared<MultiplayerManager>();
        link->spectating_v = true;
        link->local_player_name = name;
        link->start(hub->make_peer());
        for (int i = 0; i < 5; ++i) {
            pump();
            link->poll();
        }
        return link;
    }
    bool rosters_whole() const {
        for (const auto& m : links)
            if (m->connected_players.size() != links.size()) return false;
        return true;
    }
    // One match per connection, each seat played by its own script.
    void make_matches(const nlohmann::json& settings, const std::function<void(Game&)>& configure = {}) {
        for (size_t i = 0; i < links.size(); ++i) {
            auto script = std::make_unique<MatchScript>();
            MatchScript* s = script.get();
            scripts.push_back(std::move(script));
            std::function<std::unique_ptr<Game>()> make;
            if (assembled)
                make = [this, i]() {
                    MatchNeeds needs;
                    needs.connection = links[i];
                    needs.thinks_for_bots = i == 0;
                    return MatchAssembly::build(MatchKind::LOCKSTEP_PEER, std::move(needs)).game;
                };
            auto rig = std::make_unique<MatchRig>(
                rules, settings, script_arena(),
                [&, i](Game& g) {
                    change_ports(g, [&](MatchPorts& p) { p.connection = links[i]; });
                    g.trace().keep_in_memory();
                    if (configure) configure(g);
                },
                make);
            MatchRig* r = rig.get();
            change_ports(*r->game,
                         [&](MatchPorts& p) { p.local_sample = [s, r](Game& g) { return s->next(g, r->wall); }; });
            rigs.push_back(std::move(rig));
        }
        for (auto& r : rigs) r->enter();
    }
    void frame(int n = 1) {
        for (int k = 0; k < n; ++k) {
            net_ms += 1000.0 / 60.0;
            for (auto& r : rigs) r->tick();
        }
    }
    Game& game(size_t i) { return *rigs[i]->game; }
};

}  // namespace qel::test
