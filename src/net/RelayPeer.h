#pragma once
// A packet peer over the lobby connection: the lobby's relay room carries
// the game's packets as binary frames between its members. A frame is a
// 7-byte header (destination as signed 32-bit little endian, which the
// server replaces with the sender's id; channel; mode; more-follows) and at
// most PAYLOAD_MAX bytes. A longer packet goes as several frames, every one
// but the last marked more-follows, and is put together again per (sender,
// channel) up to REASSEMBLY_MAX bytes.
//
// Mode byte (ours): 1 reliable, 0 not. Channel byte (ours): the packet
// peer's channel. The server vouches for every member ("who": user, role),
// kept in `accounts`.

#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "net/RelayLink.h"
#include "platform/net/PacketPeer.h"

namespace qel {

class RelayPeer : public PacketPeer {
public:
    static constexpr size_t HEADER = 7;
    static constexpr size_t PAYLOAD_MAX = 16000;
    static constexpr size_t FRAME_MAX = 20000;
    static constexpr size_t REASSEMBLY_MAX = PacketPeer::MAX_PACKET;

    explicit RelayPeer(RelayLink& link) : _link(link) { _link.attach_peer(this); }
    ~RelayPeer() override;

    void open_as_host();
    void join_room(int64_t room, bool rejoin = false);
    // A room message from the lobby ("relay_ok", "relay_peer", "relay_closed", "relay_fail").
    void on_message(const nlohmann::json& msg);
    void on_frame(std::string_view frame);

    int64_t own_id() const override { return _id; }
    bool is_open() const override { return _open && _link.link_open(); }
    bool send(int64_t dest, int channel, bool reliable, std::span<const uint8_t> data) override;
    std::vector<PeerEvent> poll() override;
    std::vector<int64_t> peers() const override;
    void close() override;

    // Peer id -> the identity the lobby vouched for.
    nlohmann::json accounts = nlohmann::json::object();
    int64_t room = 0;
    // This build's version, for the refusal text.
    std::string version = "dev";
    // Why the relay refused or ended ("" while it runs).
    std::string failure;
    bool ended = false;
    // Frames dropped (short, long, broken runs, over the cap).
    int64_t dropped = 0;

    // The refusal shown when the room runs another build.
    static std::string version_mismatch(const std::string& version);
    // One packet as frames (tests and the sender).
    static std::vector<std::string> frames_of(int64_t dest, int channel, bool reliable, std::span<const uint8_t> data);

private:
    RelayLink& _link;
    int64_t _id = 0;
    bool _open = false;
    std::vector<int64_t> _peers;
    std::vector<PeerEvent> _events;
    std::map<std::pair<int64_t, int>, std::vector<uint8_t>> _partial;
};

}  // namespace qel
