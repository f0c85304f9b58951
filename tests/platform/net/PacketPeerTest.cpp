/*
 * Peers made by one LoopbackHub exchange packets directly: a send on one shows up in the next poll
 * of another, so no waiting loop is needed. The hub numbers peers in order of creation, the host
 * being 1, and can hold or cut a client's link. The CBOR test is separate and checks which encoded
 * values BoundedCbor::decode turns down under given limits.
 */
#include <gtest/gtest.h>

#include "platform/net/BoundedCbor.h"
#include "platform/net/LoopbackPeer.h"

namespace qel {

namespace {

std::vector<uint8_t> bytes(std::initializer_list<uint8_t> b) { return std::vector<uint8_t>(b); }

}  // namespace

TEST(LoopbackPeer, HostReachesClientsByDestinationAndClientsOnlyTheHost) {
    auto hub = LoopbackHub::create();
    auto host = hub->make_peer();
    auto a = hub->make_peer();
    auto b = hub->make_peer();
    EXPECT_EQ(host->own_id(), 1);
    EXPECT_EQ(a->own_id(), 2);
    EXPECT_EQ(host->peers(), (std::vector<int64_t>{2, 3}));
    ASSERT_EQ(host->poll().size(), 2u);  // two joins
    // Clears what the clients received on joining, so the counts below are of packets alone.
    a->poll();
    b->poll();
    // Zero is every client, a positive id that peer, a negative id everyone but it: -2 reaches b
    // alone.
    const struct {
        int64_t dest;
        bool a_gets, b_gets;
    } cases[] = {{0, true, true}, {2, true, false}, {3, false, true}, {-2, false, true}, {-3, true, false}};
    for (const auto& c : cases) {
        host->send(c.dest, 0, true, bytes({7}));
        EXPECT_EQ(a->poll().size(), c.a_gets ? 1u : 0u) << c.dest;
        EXPECT_EQ(b->poll().size(), c.b_gets ? 1u : 0u) << c.dest;
    }
    // The client names peer 3, yet the packet lands at the host and b gets nothing.
    a->send(3, 1, true, bytes({1, 2}));
    std::vector<PeerEvent> got = host->poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].peer, 2);
    EXPECT_EQ(got[0].channel, 1);
    EXPECT_TRUE(b->poll().empty());
}

TEST(LoopbackPeer, HeldPacketsKeepTheirOrderAndACutIsALeave) {
    auto hub = LoopbackHub::create();
    auto host = hub->make_peer();
    auto a = hub->make_peer();
    host->poll();
    a->poll();
    // Held packets wait rather than get lost: all five come out in one poll after the release.
    hub->hold(2, true);
    for (uint8_t i = 0; i < 5; ++i) host->send(2, 0, true, bytes({i}));
    EXPECT_TRUE(a->poll().empty());
    hub->hold(2, false);
    std::vector<PeerEvent> got = a->poll();
    ASSERT_EQ(got.size(), 5u);
    for (uint8_t i = 0; i < 5; ++i) EXPECT_EQ(got[i].data[0], i);
    hub->cut(2);
    got = host->poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, PeerEvent::LEFT);
    EXPECT_FALSE(a->is_open());
    EXPECT_FALSE(a->send(1, 0, true, bytes({1})));
    EXPECT_TRUE(host->peers().empty());
}

TEST(LoopbackPeer, ClosingTheHostIsALeaveForEveryClient) {
    auto hub = LoopbackHub::create();
    auto host = hub->make_peer();
    auto a = hub->make_peer();
    a->poll();
    host->close();
    std::vector<PeerEvent> got = a->poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, PeerEvent::LEFT);
    EXPECT_FALSE(a->is_open());
}

TEST(BoundedCbor, LimitsOfBytesDepthAndEntries) {
    nlohmann::json deep = 1;
    for (int i = 0; i < 40; ++i) deep = nlohmann::json::array({deep});
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i) wide.push_back(i);
    // deep is 40 nested arrays, which pass at depth 64 but not under the defaults. wide has 1000
    // entries: it breaks the 500-entry limit, and in the last row the 100-byte limit, since 5000
    // entries are allowed there.
    const struct {
        nlohmann::json value;
        CborLimits limits;
        bool ok;
    } cases[] = {
        {nlohmann::json{{"a", 1}}, CborLimits{}, true}, {deep, CborLimits{}, false},
        {deep, CborLimits{1 << 20, 64, 1000}, true},    {wide, CborLimits{1 << 20, 8, 500}, false},
        {wide, CborLimits{100, 8, 5000}, false},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> b = BoundedCbor::encode(c.value);
        const std::optional<nlohmann::json> back = BoundedCbor::decode(b, c.limits);
        // The dump is cut to 40 characters to keep a failure on the large values readable.
        EXPECT_EQ(back.has_value(), c.ok) << c.value.dump().substr(0, 40);
        if (back && c.ok) {
            EXPECT_EQ(*back, c.value);
        }
    }
    // Garbage, truncation and nothing.
    std::vector<uint8_t> b = BoundedCbor::encode(nlohmann::json{{"key", "value"}, {"n", 5}});
    b.resize(b.size() - 3);
    EXPECT_FALSE(BoundedCbor::decode(b));
    EXPECT_FALSE(BoundedCbor::decode(bytes({0xff, 0xff, 0x00})));
    EXPECT_FALSE(BoundedCbor::decode(std::vector<uint8_t>{}));
}

}  // namespace qel
