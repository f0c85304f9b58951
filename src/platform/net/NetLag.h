#pragma once
// Simulated bad links for testing netplay (developer builds): QEL_NET_LAG
// holds "base,jitter,spike" in milliseconds and an optional fourth field,
// loss in percent. Every arriving packet waits base plus up to jitter ms,
// and one in fifty also the spike; reliable packets keep their order (none
// is delivered before one that arrived earlier). Loss drops raw datagrams
// where the transport can resend them (ENet's intercept hook), so a lossy
// link tests the transport's own resends rather than losing game packets.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "platform/net/PacketPeer.h"

namespace qel {

struct NetLagConfig {
    double base_ms = 0.0;
    double jitter_ms = 0.0;
    double spike_ms = 0.0;
    double loss_percent = 0.0;
};

class NetLag {
public:
    static constexpr double MAX_MS = 10000.0;
    // Parses the text; none (with one log line) when it is malformed.
    static std::optional<NetLagConfig> parse(const std::string& text);
    // The developer switch, read once; none when unset or malformed.
    static std::optional<NetLagConfig> from_env();
};

// A packet peer whose arrivals are delayed as the configuration says.
class LaggedPeer : public PacketPeer {
public:
    LaggedPeer(std::unique_ptr<PacketPeer> inner, NetLagConfig config, std::function<double()> now_ms,
               uint32_t seed = 1);
    int64_t own_id() const override { return _inner->own_id(); }
    bool is_open() const override { return _inner->is_open(); }
    bool send(int64_t dest, int channel, bool reliable, std::span<const uint8_t> data) override {
        return _inner->send(dest, channel, reliable, data);
    }
    std::vector<PeerEvent> poll() override;
    std::vector<int64_t> peers() const override { return _inner->peers(); }
    void close() override { _inner->close(); }
    PacketPeer& inner() { return *_inner; }

private:
    struct Waiting {
        double due = 0.0;
        PeerEvent event;
    };
    std::unique_ptr<PacketPeer> _inner;
    NetLagConfig _config;
    std::function<double()> _now;
    std::mt19937 _rng;
    std::deque<Waiting> _reliable;
    std::deque<Waiting> _unreliable;
    double _last_reliable_due = 0.0;
};

}  // namespace qel
