/*
 * A hand-driven clock lets the test step a LaggedPeer through its delays without waiting and check
 * that reliable packets keep their order.
 */
#include <gtest/gtest.h>

#include "platform/net/LoopbackPeer.h"
#include "platform/net/NetLag.h"

namespace qel {

TEST(LaggedPeer, DelaysArrivalsAndKeepsReliableOrder) {
    auto hub = LoopbackHub::create();
    auto host = hub->make_peer();
    double now = 0.0;
    LaggedPeer client(
        hub->make_peer(), NetLagConfig{50.0, 200.0, 1000.0, 0.0}, [&]() { return now; }, 7);
    host->poll();
    for (uint8_t i = 0; i < 50; ++i) host->send(2, 1, true, std::vector<uint8_t>{i});
    std::vector<PeerEvent> got;
    // Nothing before the base delay.
    for (const PeerEvent& e : client.poll()) got.push_back(e);
    EXPECT_TRUE(got.empty());
    // 400 steps of 5 bring the clock to 2000, by when everything must have arrived.
    for (int step = 0; step < 400; ++step) {
        now += 5.0;
        for (PeerEvent& e : client.poll()) got.push_back(std::move(e));
    }
    ASSERT_EQ(got.size(), 51u) << "the join and every packet";
    uint8_t expect = 0;
    for (const PeerEvent& e : got) {
        // The join carries no number, so only packets advance expect.
        if (e.kind == PeerEvent::PACKET) {
            EXPECT_EQ(e.data[0], expect++);
        }
    }
}

}  // namespace qel
