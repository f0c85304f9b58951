#pragma once
// A packet peer over ENet (reliable UDP): a host listening on a port for at
// most MAX_CLIENTS clients, or a client connecting to one. The host gives
// each client its id (2, 3, ...) in a first control packet; a client is open
// once it has its id. Developer builds drop QEL_NET_LAG's share of raw
// datagrams at ENet's intercept hook, so ENet's resends are exercised.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/net/PacketPeer.h"

struct _ENetHost;
struct _ENetPeer;

namespace qel {

class EnetPeer : public PacketPeer {
public:
    static constexpr size_t MAX_CLIENTS = 8;
    // Channel of the id handshake (after the game's channels).
    static constexpr int CONTROL_CHANNEL = CHANNELS;

    // None (with one log line) when the port cannot be opened.
    static std::unique_ptr<EnetPeer> host(uint16_t port, const std::string& bind_address = "");
    static std::unique_ptr<EnetPeer> connect(const std::string& address, uint16_t port);
    ~EnetPeer() override;

    int64_t own_id() const override { return _id; }
    bool is_open() const override;
    bool send(int64_t dest, int channel, bool reliable, std::span<const uint8_t> data) override;
    std::vector<PeerEvent> poll() override;
    std::vector<int64_t> peers() const override;
    void close() override;
    uint16_t port() const { return _port; }
    // Percent of raw datagrams dropped on arrival (tests; QEL_NET_LAG's fourth field).
    void set_loss(double percent);

private:
    EnetPeer() = default;
    _ENetHost* _host = nullptr;
    _ENetPeer* _server = nullptr;  // a client's link
    std::map<int64_t, _ENetPeer*> _clients;
    int64_t _id = 0;
    int64_t _next_id = 2;
    uint16_t _port = 0;
    bool _connected = false;
    bool _closed = false;
};

}  // namespace qel
