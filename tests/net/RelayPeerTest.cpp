/*
 * Tests RelayPeer without a server: a fake link records what the peer sends, and the tests feed in
 * the room messages and frames a relay would deliver. Room messages open or close the peer and
 * change who is present; frames carry pieces of packets, which poll() returns as whole events. An
 * outgoing frame has its destination in the first four bytes, and as_received writes the sender
 * over it to get the delivered form. Joins, leaves and data come out of the same poll(), so the
 * tests drain it before they count what a step adds.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/RelayPeer.h"

namespace qel {

namespace {

struct FakeLink : RelayLink {
    bool open = true;
    std::vector<nlohmann::json> messages;
    std::vector<std::string> frames;
    bool link_open() const override { return open; }
    void send_message(const nlohmann::json& m) override { messages.push_back(m); }
    // Copied into a string, since a string_view does not keep the bytes alive after the call.
    void send_frame(std::string_view f) override { frames.emplace_back(f); }
};

// What the server does: the sender's id over the destination.
std::string as_received(std::string frame, int32_t sender) {
    // Needs at least four bytes. The frame came in by value, so the caller's stays as it was and
    // can be delivered again under another sender.
    std::memcpy(frame.data(), &sender, 4);
    return frame;
}

// Adds 7 per byte and wraps at 256, so seed 3 gives 3, 10, 17. At offset 16000 the pattern has
// shifted by 128 and starts with 131, so two neighbouring full pieces joined in the wrong order
// would show.
std::vector<uint8_t> bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

}  // namespace

TEST(RelayPeer, RoomMessagesOpenTheLinkAndKeepTheVouchedAccounts) {
    FakeLink link;
    RelayPeer host(link);
    host.open_as_host();
    EXPECT_EQ(link.messages.back()["t"], "relay_open");
    host.on_message({{"t", "relay_ok"},
                     {"id", 1},
                     {"room", 9},
                     {"peers", nlohmann::json::array()},
                     {"who", {{"1", {{"user", "Ann"}}}}}});
    EXPECT_TRUE(host.is_open());
    EXPECT_EQ(host.own_id(), 1);
    host.on_message({{"t", "relay_peer"}, {"id", 2}, {"on", true}, {"who", {{"user", "Bo"}, {"role", "player"}}}});
    std::vector<PeerEvent> e = host.poll();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, PeerEvent::JOINED);
    EXPECT_EQ(host.accounts["2"]["user"], "Bo");
    EXPECT_EQ(host.peers(), std::vector<int64_t>{2});
    host.on_message({{"t", "relay_peer"}, {"id", 2}, {"on", false}});
    e = host.poll();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].kind, PeerEvent::LEFT);
    // The account goes with the peer; otherwise a later peer under the same id would pass for Bo.
    EXPECT_FALSE(host.accounts.contains("2"));

    RelayPeer guest(link);
    guest.join_room(9, true);
    // Compared as a whole object, so a missing or extra field fails too.
    EXPECT_EQ(link.messages.back(), (nlohmann::json{{"t", "relay_join"}, {"room", 9}, {"rejoin", true}}));
    guest.on_message({{"t", "relay_fail"}, {"reason", "version"}, {"build", "x"}});
    EXPECT_FALSE(guest.is_open());
    EXPECT_EQ(guest.failure,
              "That game is on a different version of Qel - everyone needs the same version to play together.");
    guest.version = "1.4.2";
    // The same refusal again, now with a version set: the text is replaced by one that also names
    // the guest's own version.
    guest.on_message({{"t", "relay_fail"}, {"reason", "version"}});
    EXPECT_TRUE(guest.failure.ends_with("play together. You have Qel 1.4.2.")) << guest.failure;
}

TEST(RelayPeer, FramesSplitAndReassemble) {
    // The frame count is the size divided by 16000, rounded up, but at least one: 16001 bytes need
    // 2, 100000 need 7, and an empty packet still travels as one bare header.
    const struct {
        size_t size;
        size_t frames;
    } cases[] = {{0, 1}, {1, 1}, {16000, 1}, {16001, 2}, {48000, 3}, {100000, 7}};
    for (const auto& c : cases) {
        FakeLink link;
        RelayPeer guest(link);
        guest.on_message({{"t", "relay_ok"}, {"id", 2}, {"peers", {1}}});
        // Clears what relay_ok queued for the peer already present, so the count below covers data
        // alone.
        guest.poll();
        const std::vector<uint8_t> data = bytes(c.size, static_cast<uint8_t>(c.size));
        const std::vector<std::string> frames = RelayPeer::frames_of(0, 2, true, data);
        ASSERT_EQ(frames.size(), c.frames) << c.size;
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_LE(frames[i].size(), RelayPeer::HEADER + RelayPeer::PAYLOAD_MAX);
            // Byte 6 is 1 on each piece but the last. For 16001 bytes the flags are 1, 0, and the
            // 0 completes the packet.
            EXPECT_EQ(frames[i][6], i + 1 < frames.size() ? 1 : 0) << "more-follows";
            guest.on_frame(as_received(frames[i], 1));
        }
        std::vector<PeerEvent> got = guest.poll();
        ASSERT_EQ(got.size(), 1u) << c.size;
        EXPECT_EQ(got[0].peer, 1);
        EXPECT_EQ(got[0].channel, 2);
        EXPECT_TRUE(got[0].reliable);
        EXPECT_EQ(got[0].data, data) << c.size;
    }
}

TEST(RelayPeer, BadFramesAreDroppedAndRunsKeptApartBySenderAndChannel) {
    FakeLink link;
    RelayPeer host(link);
    host.on_message({{"t", "relay_ok"}, {"id", 1}, {"peers", nlohmann::json::array()}});
    host.on_message({{"t", "relay_peer"}, {"id", 2}, {"on", true}});
    host.on_message({{"t", "relay_peer"}, {"id", 3}, {"on", true}});
    host.poll();
    // Splits into pieces of 16000, 16000 and 8000 bytes.
    const std::vector<uint8_t> big = bytes(40000, 3);
    const std::vector<std::string> from2 = RelayPeer::frames_of(1, 1, true, big);
    const std::vector<std::string> from3 = RelayPeer::frames_of(1, 1, true, bytes(20, 9));
    // Interleaved runs of two senders stay apart.
    host.on_frame(as_received(from2[0], 2));
    host.on_frame(as_received(from3[0], 3));
    host.on_frame(as_received(from2[1], 2));
    host.on_frame(as_received(from2[2], 2));
    std::vector<PeerEvent> got = host.poll();
    // Events come in the order packets are completed: the short one from 3 ends while the run from
    // 2 is still open.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].peer, 3);
    EXPECT_EQ(got[1].data, big);
    // The short frame is one byte less than the 7-byte header. The frame with 16001 payload bytes
    // is 16008 long, under the 20000 limit, so only the payload limit can reject it.
    const struct {
        const char* name;
        std::string frame;
    } bad[] = {
        {"short", std::string(6, '\0')},
        {"over 20000 bytes", as_received(std::string(20001, '\1'), 2)},
        {"payload over 16000", as_received(std::string(7 + 16001, '\0'), 2)},
        {"own id", as_received(from3[0], 1)},
        {"no sender", as_received(from3[0], 0)},
        {"channel out of range",
         [&]() {
             std::string f = as_received(from3[0], 2);
             // Byte 4 holds the channel.
             f[4] = 9;
             return f;
         }()},
    };
    const int64_t before = host.dropped;
    for (const auto& b : bad) host.on_frame(b.frame);
    EXPECT_EQ(host.dropped - before, static_cast<int64_t>(std::size(bad)));
    EXPECT_TRUE(host.poll().empty());
    // A run whose sender leaves before it ends is forgotten.
    host.on_frame(as_received(from2[0], 2));
    host.on_message({{"t", "relay_peer"}, {"id", 2}, {"on", false}});
    host.on_frame(as_received(from2[2], 2));
    got = host.poll();
    ASSERT_EQ(got.size(), 2u) << "the leave, then the lone last piece";
    EXPECT_EQ(got[0].kind, PeerEvent::LEFT);
    // 8000 bytes. Had the first piece been kept past the leave, the event would hold 24000.
    EXPECT_EQ(got[1].data.size(), from2[2].size() - RelayPeer::HEADER);
}

TEST(RelayPeer, AClientSendsOnlyToTheHostAndTheEndOfTheRoomIsALeave) {
    FakeLink link;
    RelayPeer guest(link);
    guest.on_message({{"t", "relay_ok"}, {"id", 4}, {"peers", {1, 2}}});
    guest.poll();
    ASSERT_TRUE(guest.send(3, 0, true, std::vector<uint8_t>{1}));
    int32_t dest = -1;
    // The frame was addressed to peer 3, but a guest writes the host's id, 1, as the destination.
    std::memcpy(&dest, link.frames.back().data(), 4);
    EXPECT_EQ(dest, 1);
    guest.on_message({{"t", "relay_closed"}});
    std::vector<PeerEvent> got = guest.poll();
    // One leave for the whole room, though relay_ok had listed two peers.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, PeerEvent::LEFT);
    // The fake link still reports open, so it is the closed room that makes send() refuse.
    EXPECT_FALSE(guest.send(1, 0, true, std::vector<uint8_t>{1}));
}

}  // namespace qel
