/*
 * Carries game packets over ENet in a star: clients talk to the host alone, and the host keeps a
 * map from id to ENet peer. Everything that arrives, from joins to packets, comes out of poll(),
 * which must be called regularly since it also drives ENet itself. A client made by connect()
 * stays closed until poll() reads its id from the control channel; from then on send() works.
 * Dropping datagrams for tests goes through a table shared by all hosts of the process.
 */
#include "platform/net/EnetPeer.h"

#include <enet/enet.h>

#include <cstring>
#include <random>

#include "platform/log/Log.h"
#include "platform/net/NetLag.h"

namespace qel {

namespace {

// The static runs ENet's start-up once for the whole process; a failure is remembered and not
// tried again.
bool enet_ready() {
    static const bool ok = enet_initialize() == 0;
    return ok;
}

// Loss by host: ENet's intercept hook has no user data.
std::map<ENetHost*, double>& losses() {
    static std::map<ENetHost*, double> m;
    return m;
}

// Returning 1 tells ENet the datagram is already handled, which drops it; 0 lets it through. The
// fixed seed gives the same series of draws on every run.
int ENET_CALLBACK drop_some(ENetHost* host, ENetEvent*) {
    static std::mt19937 rng(12345);
    auto it = losses().find(host);
    if (it == losses().end()) return 0;
    return std::uniform_real_distribution<double>(0.0, 100.0)(rng) < it->second ? 1 : 0;
}

// Reads the id handshake: a byte of value 1, then eight bytes of id. Returns 0 for any other
// shape, which cannot be mistaken for a client id since those start at 2.
int64_t read_id(const ENetPacket* p) {
    if (p->dataLength != 9 || p->data[0] != 1) return 0;
    int64_t id = 0;
    std::memcpy(&id, p->data + 1, 8);
    return id;
}

}  // namespace

std::unique_ptr<EnetPeer> EnetPeer::host(uint16_t port, const std::string& bind_address) {
    if (!enet_ready()) {
        Log::error("ENet could not start");
        return nullptr;
    }
    ENetAddress addr{};
    addr.host = ENET_HOST_ANY;
    if (!bind_address.empty() && enet_address_set_host(&addr, bind_address.c_str()) != 0) {
        Log::error("ENet: bad address ", bind_address);
        return nullptr;
    }
    addr.port = port;
    // One channel more than the game uses, so that CONTROL_CHANNEL exists; connect() has to ask
    // for the same number.
    ENetHost* h = enet_host_create(&addr, MAX_CLIENTS, CHANNELS + 1, 0, 0);
    if (!h) {
        Log::error("ENet: cannot host on port ", port);
        return nullptr;
    }
    std::unique_ptr<EnetPeer> p(new EnetPeer());
    p->_host = h;
    p->_id = HOST;
    p->_port = h->address.port;
    // Only the loss share of the setting is used here; the delays play no part in this class.
    if (std::optional<NetLagConfig> lag = NetLag::from_env(); lag && lag->loss_percent > 0.0)
        p->set_loss(lag->loss_percent);
    return p;
}

std::unique_ptr<EnetPeer> EnetPeer::connect(const std::string& address, uint16_t port) {
    if (!enet_ready()) {
        Log::error("ENet could not start");
        return nullptr;
    }
    ENetAddress addr{};
    if (enet_address_set_host(&addr, address.c_str()) != 0) {
        Log::error("ENet: cannot resolve ", address.substr(0, 255));
        return nullptr;
    }
    addr.port = port;
    ENetHost* h = enet_host_create(nullptr, 1, CHANNELS + 1, 0, 0);
    if (!h) {
        Log::error("ENet: cannot open a client");
        return nullptr;
    }
    // This only starts the connection. The peer is returned before the server has answered, and a
    // server that never answers shows up later as a disconnect in poll().
    ENetPeer* server = enet_host_connect(h, &addr, CHANNELS + 1, 0);
    if (!server) {
        enet_host_destroy(h);
        Log::error("ENet: cannot connect to ", address.substr(0, 255), ":", port);
        return nullptr;
    }
    std::unique_ptr<EnetPeer> p(new EnetPeer());
    p->_host = h;
    p->_server = server;
    p->_port = port;
    if (std::optional<NetLagConfig> lag = NetLag::from_env(); lag && lag->loss_percent > 0.0)
        p->set_loss(lag->loss_percent);
    return p;
}

// The loss entry goes before the host is destroyed, because the table is keyed by the pointer and
// a later host could get the same address.
EnetPeer::~EnetPeer() {
    close();
    if (_host) {
        losses().erase(_host);
        enet_host_destroy(_host);
    }
}

// The hook is set only while there is a loss to apply; zero or less removes both the hook and the
// table entry.
void EnetPeer::set_loss(double percent) {
    if (!_host) return;
    if (percent <= 0.0) {
        losses().erase(_host);
        _host->intercept = nullptr;
        return;
    }
    losses()[_host] = percent;
    _host->intercept = drop_some;
}

bool EnetPeer::is_open() const {
    if (_closed || !_host) return false;
    // A host is open from the start, while a client also needs the id that the handshake brings.
    return _id == HOST || (_connected && _id > 0);
}

// On the host, dest 0 means every client, 3 means client 3 alone and -3 means every client but 3.
// A client has one link, so its dest is ignored.
bool EnetPeer::send(int64_t dest, int channel, bool reliable, std::span<const uint8_t> data) {
    if (!is_open()) return false;
    if (data.size() > MAX_PACKET || channel < 0 || channel >= CHANNELS) {
        Log::error("ENet: refused a packet of ", data.size(), " bytes on channel ", channel);
        return false;
    }
    // Each recipient gets a packet of its own. ENet takes it over when the send succeeds; after a
    // failed send it still belongs to the caller, who must destroy it.
    auto make = [&]() {
        return enet_packet_create(data.data(), data.size(),
                                  reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    };
    if (_id != HOST) {
        ENetPacket* p = make();
        if (!p || enet_peer_send(_server, static_cast<uint8_t>(channel), p) != 0) {
            if (p) enet_packet_destroy(p);
            return false;
        }
        return true;
    }
    bool ok = true;
    for (const auto& [id, peer] : _clients) {
        if (dest > 0 && id != dest) continue;
        if (dest < 0 && id == -dest) continue;
        ENetPacket* p = make();
        if (!p || enet_peer_send(peer, static_cast<uint8_t>(channel), p) != 0) {
            if (p) enet_packet_destroy(p);
            // One failed client does not stop the others from getting the packet; the result only
            // tells that some send failed.
            ok = false;
        }
    }
    return ok;
}

std::vector<PeerEvent> EnetPeer::poll() {
    std::vector<PeerEvent> out;
    if (!_host || _closed) return out;
    ENetEvent ev;
    // The zero timeout makes this return at once when nothing is waiting, so poll() never blocks
    // the caller.
    while (_host && enet_host_service(_host, &ev, 0) > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (_id == HOST) {
                    const int64_t id = _next_id++;
                    // The id is kept in the ENet peer's own data field, so later events find their
                    // sender without searching _clients.
                    ev.peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(id));
                    _clients[id] = ev.peer;
                    uint8_t hello[9] = {1};
                    std::memcpy(hello + 1, &id, 8);
                    enet_peer_send(ev.peer, CONTROL_CHANNEL,
                                   enet_packet_create(hello, sizeof hello, ENET_PACKET_FLAG_RELIABLE));
                    out.push_back(PeerEvent{PeerEvent::JOINED, id, 0, true, {}});
                }
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (_id == HOST) {
                    const int64_t id = static_cast<int64_t>(reinterpret_cast<intptr_t>(ev.peer->data));
                    // LEFT is reported only if the id was still in the map, so a client cannot
                    // leave twice.
                    if (_clients.erase(id)) out.push_back(PeerEvent{PeerEvent::LEFT, id, 0, true, {}});
                } else {
                    // Has to be read before the flags change. A client cut off before it got its
                    // id never reported JOINED, so it reports no LEFT either.
                    const bool was = is_open();
                    _connected = false;
                    _closed = true;
                    if (was) out.push_back(PeerEvent{PeerEvent::LEFT, HOST, 0, true, {}});
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                ENetPacket* p = ev.packet;
                if (ev.channelID == CONTROL_CHANNEL) {
                    // Only the first valid id counts: once _id is set, further control packets are
                    // ignored, and a host ignores them altogether.
                    if (_id != HOST && _id == 0) {
                        const int64_t id = read_id(p);
                        if (id >= 2) {
                            _id = id;
                            _connected = true;
                            out.push_back(PeerEvent{PeerEvent::JOINED, HOST, 0, true, {}});
                        }
                    }
                } else if (p->dataLength <= MAX_PACKET && (_id == HOST || _id > 0)) {
                    const int64_t from =
                        _id == HOST ? static_cast<int64_t>(reinterpret_cast<intptr_t>(ev.peer->data)) : HOST;
                    // The bytes are copied into the event because the ENet packet is destroyed
                    // just below.
                    out.push_back(PeerEvent{PeerEvent::PACKET, from, static_cast<int>(ev.channelID),
                                            (p->flags & ENET_PACKET_FLAG_RELIABLE) != 0,
                                            std::vector<uint8_t>(p->data, p->data + p->dataLength)});
                }
                enet_packet_destroy(p);
                break;
            }
            default: break;
        }
    }
    return out;
}

std::vector<int64_t> EnetPeer::peers() const {
    std::vector<int64_t> out;
    if (!is_open()) return out;
    if (_id != HOST) return {HOST};
    for (const auto& [id, p] : _clients) out.push_back(id);
    return out;
}

// Safe to repeat, and the destructor relies on that. The immediate disconnect raises no event on
// this side, so the caller gets no LEFT for its own close.
void EnetPeer::close() {
    if (_closed || !_host) return;
    _closed = true;
    if (_server) enet_peer_disconnect_now(_server, 0);
    for (const auto& [id, p] : _clients) enet_peer_disconnect_now(p, 0);
    _clients.clear();
    enet_host_flush(_host);
}

}  // namespace qel
