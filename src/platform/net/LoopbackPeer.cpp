/*
 * Passes packets between peers of one process by putting events straight into the receiver's inbox
 * in the hub. Each peer has one box there, found by its id, and poll() empties it. Nothing here
 * locks, so the hub and its peers belong on one thread.
 */
#include "platform/net/LoopbackPeer.h"

#include "platform/log/Log.h"

namespace qel {

std::unique_ptr<LoopbackPeer> LoopbackHub::make_peer() {
    const int64_t id = _next++;
    // Creates the box first, since deliver() drops events for an id without one.
    _boxes[id];
    if (id != PacketPeer::HOST) {
        deliver(PacketPeer::HOST, PeerEvent{PeerEvent::JOINED, id, 0, true, {}});
        deliver(id, PeerEvent{PeerEvent::JOINED, PacketPeer::HOST, 0, true, {}});
    }
    // The peer shares ownership of the hub, which therefore lives at least as long as its last
    // peer.
    return std::unique_ptr<LoopbackPeer>(new LoopbackPeer(shared_from_this(), id));
}

void LoopbackHub::deliver(int64_t to, PeerEvent e) {
    auto it = _boxes.find(to);
    if (it == _boxes.end() || !it->second.open) return;
    it->second.inbox.push_back(std::move(e));
}

// What the client had not yet read is lost, and LEFT becomes the only event in its box. The box is
// closed before that, so the event is pushed directly: deliver() would refuse it.
void LoopbackHub::cut(int64_t client) {
    auto it = _boxes.find(client);
    if (it == _boxes.end() || !it->second.open || client == PacketPeer::HOST) return;
    it->second.open = false;
    it->second.inbox.clear();
    it->second.inbox.push_back(PeerEvent{PeerEvent::LEFT, PacketPeer::HOST, 0, true, {}});
    deliver(PacketPeer::HOST, PeerEvent{PeerEvent::LEFT, client, 0, true, {}});
}

void LoopbackHub::hold(int64_t peer, bool on) {
    auto it = _boxes.find(peer);
    if (it != _boxes.end()) it->second.held = on;
}

LoopbackPeer::~LoopbackPeer() { close(); }

bool LoopbackPeer::is_open() const {
    auto it = _hub->_boxes.find(_id);
    return !_closed && it != _hub->_boxes.end() && it->second.open;
}

bool LoopbackPeer::send(int64_t dest, int channel, bool reliable, std::span<const uint8_t> data) {
    if (!is_open()) return false;
    if (data.size() > MAX_PACKET || channel < 0 || channel >= CHANNELS) {
        Log::error("Loopback: refused a packet of ", data.size(), " bytes on channel ", channel);
        return false;
    }
    ++_hub->_sent;
    // Counted once per send, even when the host's packet goes to several clients.
    _hub->_bytes += static_cast<int64_t>(data.size());
    PeerEvent e{PeerEvent::PACKET, _id, channel, reliable, std::vector<uint8_t>(data.begin(), data.end())};
    if (_id != HOST) {
        _hub->deliver(HOST, std::move(e));
        return true;
    }
    for (auto& [id, box] : _hub->_boxes) {
        if (id == HOST || !box.open) continue;
        if (dest > 0 && id != dest) continue;
        if (dest < 0 && id == -dest) continue;
        box.inbox.push_back(e);
    }
    return true;
}

std::vector<PeerEvent> LoopbackPeer::poll() {
    std::vector<PeerEvent> out;
    auto it = _hub->_boxes.find(_id);
    // A held box keeps its events for a later poll. A closed one can still be read, which is how a
    // cut client learns of its LEFT.
    if (it == _hub->_boxes.end() || it->second.held) return out;
    out.assign(std::make_move_iterator(it->second.inbox.begin()), std::make_move_iterator(it->second.inbox.end()));
    it->second.inbox.clear();
    return out;
}

std::vector<int64_t> LoopbackPeer::peers() const {
    std::vector<int64_t> out;
    if (!is_open()) return out;
    if (_id != HOST) return {HOST};
    for (const auto& [id, box] : _hub->_boxes)
        if (id != HOST && box.open) out.push_back(id);
    return out;
}

void LoopbackPeer::close() {
    if (_closed) return;
    _closed = true;
    auto it = _hub->_boxes.find(_id);
    if (it == _hub->_boxes.end() || !it->second.open) return;
    if (_id == HOST) {
        // Unlike cut(), a closing host leaves the clients' unread packets in place and adds LEFT
        // behind them.
        for (auto& [id, box] : _hub->_boxes) {
            if (id == HOST || !box.open) continue;
            box.open = false;
            box.inbox.push_back(PeerEvent{PeerEvent::LEFT, HOST, 0, true, {}});
        }
        it->second.open = false;
    } else {
        _hub->cut(_id);
    }
}

}  // namespace qel
