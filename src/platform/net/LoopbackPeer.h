#pragma once
// In-process packet peers joined through a hub: tests run several games in
// one process over them. The first peer made is the host (id 1); every later
// one is a client linked to the host alone. Delivery happens on the
// receiver's poll, in send order; `hold` keeps a peer's incoming packets back
// (a slow link) until released, and `cut` ends one client's link as a lost
// connection does.

#include <deque>
#include <map>
#include <memory>

#include "platform/net/PacketPeer.h"

namespace qel {

class LoopbackPeer;

class LoopbackHub : public std::enable_shared_from_this<LoopbackHub> {
public:
    static std::shared_ptr<LoopbackHub> create() { return std::shared_ptr<LoopbackHub>(new LoopbackHub()); }
    std::unique_ptr<LoopbackPeer> make_peer();
    void cut(int64_t client);
    void hold(int64_t peer, bool on);
    // Packets sent so far (all peers).
    int64_t packets_sent() const { return _sent; }
    int64_t bytes_sent() const { return _bytes; }

private:
    friend class LoopbackPeer;
    LoopbackHub() = default;
    struct Box {
        bool open = true;
        bool held = false;
        std::deque<PeerEvent> inbox;
    };
    void deliver(int64_t to, PeerEvent e);
    std::map<int64_t, Box> _boxes;
    int64_t _next = 1;
    int64_t _sent = 0, _bytes = 0;
};

class LoopbackPeer : public PacketPeer {
public:
    ~LoopbackPeer() override;
    int64_t own_id() const override { return _id; }
    bool is_open() const override;
    bool send(int64_t dest, int channel, bool reliable, std::span<const uint8_t> data) override;
    std::vector<PeerEvent> poll() override;
    std::vector<int64_t> peers() const override;
    void close() override;

private:
    friend class LoopbackHub;
    LoopbackPeer(std::shared_ptr<LoopbackHub> hub, int64_t id) : _hub(std::move(hub)), _id(id) {}
    std::shared_ptr<LoopbackHub> _hub;
    int64_t _id;
    bool _closed = false;
};

}  // namespace qel
