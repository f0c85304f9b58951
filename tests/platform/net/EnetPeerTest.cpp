/*
 * Real peers talk over the loopback address, and each network test polls them in one thread until
 * a condition holds. pump does this and sorts the events by the peer that received them, so the
 * order of its peer list fixes what got[0], got[1] and so on mean. A last table test covers the
 * text form of NetLagConfig and needs no peers.
 */
#include <gtest/gtest.h>

#include "platform/net/EnetPeer.h"
#include "platform/net/NetLag.h"

namespace qel {

namespace {

// Polls every peer until `done` holds (bounded; the loopback link is fast).
template <typename F>
bool pump(std::vector<PacketPeer*> peers, std::vector<std::vector<PeerEvent>>& got, F done, int limit = 200000) {
    // Restores the size after a caller's clear(); events already in got are kept, since new ones
    // are appended.
    got.resize(peers.size());
    for (int i = 0; i < limit; ++i) {
        for (size_t k = 0; k < peers.size(); ++k)
            for (PeerEvent& e : peers[k]->poll()) got[k].push_back(std::move(e));
        if (done()) return true;
    }
    return false;
}

}  // namespace

TEST(EnetPeer, ClientsGetTheirIdsAndPacketsGoBothWays) {
    auto host = EnetPeer::host(0, "127.0.0.1");
    ASSERT_TRUE(host);
    // Port 0 was requested, so the real port must be read back before clients can connect.
    ASSERT_NE(host->port(), 0);
    auto a = EnetPeer::connect("127.0.0.1", host->port());
    auto b = EnetPeer::connect("127.0.0.1", host->port());
    ASSERT_TRUE(a && b);
    std::vector<std::vector<PeerEvent>> got;
    ASSERT_TRUE(pump({host.get(), a.get(), b.get()}, got,
                     [&]() { return a->is_open() && b->is_open() && host->peers().size() == 2; }));
    EXPECT_NE(a->own_id(), b->own_id());
    EXPECT_GE(a->own_id(), 2);
    const std::vector<uint8_t> hi = {1, 2, 3};
    ASSERT_TRUE(a->send(1, 1, true, hi));
    // A negative destination means everyone but that peer, so this reaches b and skips a.
    ASSERT_TRUE(host->send(-a->own_id(), 2, true, hi));
    // Drops the events of connecting, so that index 0 below is the first packet.
    got.clear();
    ASSERT_TRUE(pump({host.get(), a.get(), b.get()}, got, [&]() { return !got[0].empty() && !got[2].empty(); }));
    EXPECT_EQ(got[0][0].peer, a->own_id());
    EXPECT_EQ(got[0][0].channel, 1);
    EXPECT_EQ(got[0][0].data, hi);
    EXPECT_EQ(got[2][0].channel, 2);
    EXPECT_TRUE(got[1].empty()) << "-n leaves n out";
    // A client that closes is a leave on the host.
    a->close();
    got.clear();
    ASSERT_TRUE(pump({host.get(), b.get()}, got, [&]() {
        for (const auto& e : got[0])
            if (e.kind == PeerEvent::LEFT) return true;
        return false;
    }));
    EXPECT_EQ(host->peers().size(), 1u);
}

TEST(EnetPeer, ReliablePacketsArriveInOrderThroughLoss) {
    auto host = EnetPeer::host(0, "127.0.0.1");
    auto a = EnetPeer::connect("127.0.0.1", host->port());
    std::vector<std::vector<PeerEvent>> got;
    ASSERT_TRUE(pump({host.get(), a.get()}, got, [&]() { return a->is_open(); }));
    // Loss starts once the link is open, so connecting is not slowed by it.
    host->set_loss(20.0);
    a->set_loss(20.0);
    for (uint8_t i = 0; i < 40; ++i) a->send(1, 1, true, std::vector<uint8_t>{i});
    got.clear();
    // Lost packets have to be sent again, which takes time, hence a limit a hundred times the
    // default.
    ASSERT_TRUE(pump(
        {host.get(), a.get()}, got, [&]() { return got[0].size() >= 40; }, 20000000));
    for (uint8_t i = 0; i < 40; ++i) EXPECT_EQ(got[0][i].data[0], i);
}

TEST(NetLag, TheSwitchAndItsFaults) {
    const struct {
        const char* text;
        bool ok;
        double loss;
    } cases[] = {{"100,200,500", true, 0.0}, {"0,200,0,5", true, 5.0}, {"1.5,2,3", true, 0.0},
                 {"100,200", false, 0},      {"a,b,c", false, 0},      {"-1,2,3", false, 0},
                 {"1,2,3,101", false, 0},    {"1,2,3,4,5", false, 0},  {"", false, 0},
                 {"1,,3", false, 0},         {"99999,1,1", false, 0}};
    // The fourth number is optional and holds the loss: "0,200,0,5" gives 5, while 101 is refused.
    for (const auto& c : cases) {
        const std::optional<NetLagConfig> cfg = NetLag::parse(c.text);
        EXPECT_EQ(cfg.has_value(), c.ok) << c.text;
        if (cfg) {
            EXPECT_EQ(cfg->loss_percent, c.loss) << c.text;
        }
    }
}

}  // namespace qel
