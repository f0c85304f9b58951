#pragma once
// A packet peer: one end of a game connection. Ids are whole numbers with
// the host as 1; a destination is 0 (everyone), n (peer n) or -n (everyone
// but n). Non-host peers are linked to the host alone, which relays, so on
// them every destination reaches the host's transport and the remote-call
// layer carries the final destination.
//
// Everything is polled once a frame on the main thread: poll() hands over
// the join and leave events and the packets that arrived since the last call.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qel {

struct PeerEvent {
    enum Kind { JOINED, LEFT, PACKET };
    Kind kind = PACKET;
    int64_t peer = 0;
    int channel = 0;
    bool reliable = true;
    std::vector<uint8_t> data;
};

class PacketPeer {
public:
    static constexpr int64_t HOST = 1;
    // No packet of a game is larger than this; bigger ones are refused on
    // sending and dropped on receipt.
    static constexpr size_t MAX_PACKET = size_t{8} << 20;
    static constexpr int CHANNELS = 4;

    virtual ~PacketPeer() = default;
    virtual int64_t own_id() const = 0;
    bool is_server() const { return own_id() == HOST; }
    // Connected (a client) or listening (a host).
    virtual bool is_open() const = 0;
    // False (with a log line) when the packet cannot be sent.
    virtual bool send(int64_t dest, int channel, bool reliable, std::span<const uint8_t> data) = 0;
    virtual std::vector<PeerEvent> poll() = 0;
    // Peers currently linked (the host's clients; a client's host).
    virtual std::vector<int64_t> peers() const = 0;
    virtual void close() = 0;
};

}  // namespace qel
