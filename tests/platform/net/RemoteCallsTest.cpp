/*
 * Several RemoteCalls run in one process over a LoopbackHub, and every handler run is recorded
 * with its machine, sender and arguments. A client's call travels to the host, which checks it,
 * stamps the sender and passes it on to its destination. Tests make calls or send raw envelopes,
 * pump the net so that the packets move, then look at runs and at the host's refused counter.
 * Machines are counted from 0 but peer ids from 1, so calls[1] belongs to peer 2.
 */
#include <gtest/gtest.h>

#include "platform/net/BoundedCbor.h"
#include "platform/net/LoopbackPeer.h"
#include "platform/net/RemoteCalls.h"

namespace qel {

namespace {

using Arg = RemoteCalls::Arg;
using Who = RemoteCalls::Who;

struct Net {
    std::shared_ptr<LoopbackHub> hub = LoopbackHub::create();
    std::vector<std::unique_ptr<LoopbackPeer>> peers;
    std::vector<RemoteCalls> calls;
    // (machine, sender, args) of every run.
    std::vector<std::tuple<int, int64_t, nlohmann::json>> runs;
    // calls gets its full size here, and the handlers capture this, so a Net has to stay where it
    // was built.
    explicit Net(int n) : calls(static_cast<size_t>(n)) {
        for (int i = 0; i < n; ++i) {
            peers.push_back(hub->make_peer());
            calls[static_cast<size_t>(i)].set_peer(peers.back().get());
            define("hello", RemoteCalls::Spec{{Arg::INT, Arg::TEXT}, Who::ANY_PEER, false});
            // The last field decides whether a caller also runs its own broadcast: hello sent to 0
            // by peer 2 skips peer 2, while order runs on the host that calls it.
            define("order", RemoteCalls::Spec{{Arg::INT}, Who::HOST_ONLY, true});
        }
        pump();
    }
    void define(const std::string& name, RemoteCalls::Spec spec) {
        for (size_t i = 0; i < calls.size(); ++i)
            calls[i].define(name, spec, [this, i](int64_t s, const nlohmann::json& a) {
                runs.emplace_back(static_cast<int>(i), s, a);
            });
    }
    // A relayed call needs a poll on the host and then one on its target; three rounds cover that.
    void pump() {
        for (int k = 0; k < 3; ++k)
            for (auto& c : calls) c.poll();
    }
};

}  // namespace

TEST(RemoteCalls, ClientCallsAreRelayedByTheHostWithTheSendersId) {
    Net net(3);
    // run_on holds machine indexes, one below the peer id: -3 from peer 2 leaves out peer 3 and
    // the caller, so just the host, index 0, runs it.
    const struct {
        int64_t dest;
        std::vector<int> run_on;
    } cases[] = {{0, {0, 2}}, {1, {0}}, {3, {2}}, {-3, {0}}, {-1, {2}}};
    for (const auto& c : cases) {
        net.runs.clear();
        ASSERT_TRUE(net.calls[1].call(c.dest, "hello", nlohmann::json::array({5, "x"})));
        net.pump();
        std::vector<int> where;
        for (const auto& [m, s, a] : net.runs) {
            where.push_back(m);
            EXPECT_EQ(s, 2) << c.dest;
            EXPECT_EQ(a, nlohmann::json::array({5, "x"}));
        }
        std::sort(where.begin(), where.end());
        EXPECT_EQ(where, c.run_on) << c.dest;
    }
}

TEST(RemoteCalls, HostOnlyCallsRunLocallyAndAreRefusedFromOthers) {
    Net net(2);
    ASSERT_TRUE(net.calls[0].call(0, "order", nlohmann::json::array({1})));
    net.pump();
    EXPECT_EQ(net.runs.size(), 2u) << "the host runs it too";
    net.runs.clear();
    // The caller's own side already turns this down, so testing the host's refusal takes a
    // hand-made packet.
    EXPECT_FALSE(net.calls[1].call(0, "order", nlohmann::json::array({1})));
    // A client that sends it anyway (a forged packet) is refused by the host.
    const std::vector<uint8_t> forged = BoundedCbor::encode(nlohmann::json::array({"order", {1}, 0, 1}));
    net.peers[1]->send(1, 0, true, forged);
    net.pump();
    EXPECT_TRUE(net.runs.empty());
    EXPECT_EQ(net.calls[0].refused, 1);
}

TEST(RemoteCalls, MalformedCallsAreDroppedAndTheLinkLives) {
    Net net(2);
    const std::vector<nlohmann::json> bad = {
        nlohmann::json::array({"hello", {"no int", "x"}, 1, 2}),  // wrong type
        nlohmann::json::array({"hello", {1}, 1, 2}),              // too few
        nlohmann::json::array({"hello", {1, "x", 3}, 1, 2}),      // too many
        nlohmann::json::array({"nobody", {}, 1, 2}),              // unknown
        nlohmann::json::array({"hello", {1, "x"}}),               // short envelope
        nlohmann::json{{"hello", 1}},                             // not a list
    };
    for (const auto& b : bad) net.peers[1]->send(1, 0, true, BoundedCbor::encode(b));
    net.peers[1]->send(1, 0, true, std::vector<uint8_t>{0xde, 0xad});
    net.pump();
    EXPECT_TRUE(net.runs.empty());
    // Six malformed envelopes and the two raw bytes, which are one packet, make 7.
    EXPECT_EQ(net.calls[0].refused, static_cast<int64_t>(bad.size()) + 1);
    ASSERT_TRUE(net.calls[1].call(1, "hello", nlohmann::json::array({1, "ok"})));
    net.pump();
    EXPECT_EQ(net.runs.size(), 1u);
}

TEST(RemoteCalls, AClientCannotPoseAsAnotherPeer) {
    Net net(3);
    // Peer 2 claims to be peer 3; the host stamps the real sender.
    net.peers[1]->send(1, 0, true, BoundedCbor::encode(nlohmann::json::array({"hello", {1, "x"}, 0, 3})));
    net.pump();
    // Destination 0 covers the host and peer 3, so there are two runs, both with the real sender.
    ASSERT_EQ(net.runs.size(), 2u);
    for (const auto& [m, s, a] : net.runs) EXPECT_EQ(s, 2);
}

TEST(RemoteCalls, SchemaFit) {
    std::string why;
    EXPECT_TRUE(RemoteCalls::fits(
        {Arg::INT, Arg::REAL, Arg::BOOL, Arg::TEXT, Arg::LIST, Arg::RECORD, Arg::ANY},
        nlohmann::json::array({1, 1.5, true, "t", nlohmann::json::array(), nlohmann::json::object(), nullptr}), why));
    EXPECT_TRUE(RemoteCalls::fits({Arg::REAL}, nlohmann::json::array({2}), why)) << "a whole number is a number";
    EXPECT_FALSE(RemoteCalls::fits({Arg::INT}, nlohmann::json::array({2.5}), why));
    // The reason counts arguments from 1.
    EXPECT_EQ(why, "argument 1 is not a whole number");
    EXPECT_FALSE(RemoteCalls::fits({Arg::BYTES}, nlohmann::json::array({"text"}), why));
    // Arguments have to be a list; an object is refused even for an empty schema.
    EXPECT_FALSE(RemoteCalls::fits({}, nlohmann::json::object(), why));
}

}  // namespace qel
