/*
 * Makes a lobby link behave like a packet peer. open_as_host() and join_room() only send a
 * request; the peer opens when on_message() receives relay_ok with an id, and id HOST makes this
 * side the host. Outgoing packets are cut into frames by frames_of(), and on_frame() joins
 * incoming ones in _partial until the last piece arrives. Joins, leaves and finished packets
 * collect in _events, which poll() hands over after pumping the link.
 */
#include "net/RelayPeer.h"

#include <algorithm>
#include <cstring>

#include "platform/log/Log.h"

namespace qel {

RelayPeer::~RelayPeer() {
    // Closing may still send relay_leave through the link, so it comes before detaching.
    close();
    _link.detach_peer(this);
}

std::string RelayPeer::version_mismatch(const std::string& version) {
    std::string s = "That game is on a different version of Qel - everyone needs the same version to play together.";
    // The second sentence appears only for a real version: "1.2" adds " You have Qel 1.2.", while
    // "dev" or an empty version adds nothing.
    if (!version.empty() && version != "dev") s += " You have Qel " + version + ".";
    return s;
}

void RelayPeer::open_as_host() {
    ended = false;
    failure.clear();
    _link.send_message({{"t", "relay_open"}});
}

void RelayPeer::join_room(int64_t r, bool rejoin) {
    ended = false;
    failure.clear();
    _link.send_message({{"t", "relay_join"}, {"room", r}, {"rejoin", rejoin}});
}

void RelayPeer::on_message(const nlohmann::json& msg) {
    if (!msg.is_object() || !msg.contains("t") || !msg["t"].is_string()) return;
    const std::string t = msg["t"].get<std::string>();
    auto int_of = [&](const char* k) {
        // A missing or mistyped number reads as 0, which is no valid peer id, so a relay_ok
        // without an id leaves the peer closed.
        return msg.contains(k) && msg[k].is_number_integer() ? msg[k].get<int64_t>() : int64_t{0};
    };
    if (t == "relay_ok") {
        _id = int_of("id");
        room = int_of("room");
        _open = _id > 0;
        _peers.clear();
        if (msg.contains("peers") && msg["peers"].is_array())
            for (const auto& p : msg["peers"])
                if (p.is_number_integer() && _peers.size() < 64) _peers.push_back(p.get<int64_t>());
        if (msg.contains("who") && msg["who"].is_object()) accounts = msg["who"];
        // A client's link is to the host.
        if (_id != HOST) _events.push_back(PeerEvent{PeerEvent::JOINED, HOST, 0, true, {}});
    } else if (t == "relay_peer") {
        const int64_t p = int_of("id");
        const bool on = msg.contains("on") && msg["on"].is_boolean() && msg["on"].get<bool>();
        if (p <= 0 || p == _id) return;
        if (on) {
            if (std::find(_peers.begin(), _peers.end(), p) == _peers.end() && _peers.size() < 64) _peers.push_back(p);
            if (msg.contains("who") && msg["who"].is_object()) accounts[std::to_string(p)] = msg["who"];
            // Only the host reports other peers coming and going; a client has a single link, to
            // the host.
            if (_id == HOST) _events.push_back(PeerEvent{PeerEvent::JOINED, p, 0, true, {}});
        } else {
            std::erase(_peers, p);
            accounts.erase(std::to_string(p));
            // Half-received packets of the departed peer are discarded, or their bytes would be
            // put in front of the first packet from a later peer with the same id.
            for (auto it = _partial.begin(); it != _partial.end();)
                it = it->first.first == p ? _partial.erase(it) : std::next(it);
            if (_id == HOST) _events.push_back(PeerEvent{PeerEvent::LEFT, p, 0, true, {}});
        }
    } else if (t == "relay_closed" || t == "relay_fail") {
        if (t == "relay_fail") {
            const std::string reason =
                msg.contains("reason") && msg["reason"].is_string() ? msg["reason"].get<std::string>() : "";
            failure = reason == "version" ? version_mismatch(version) : "The game could not be joined.";
            Log::warn("Relay: refused (", reason.empty() ? std::string("no reason") : reason.substr(0, 40), ")");
        }
        // Remembered because only a client that was open has a host to lose. A refused join sets
        // failure and ended but raises no LEFT event.
        const bool was = _open;
        _open = false;
        ended = true;
        _partial.clear();
        if (was && _id != HOST) _events.push_back(PeerEvent{PeerEvent::LEFT, HOST, 0, true, {}});
    }
}

// Each frame starts with the destination in four bytes, then channel, reliable flag and a flag for
// more to follow. Data of 2 * PAYLOAD_MAX + 1 bytes gives three frames flagged 1, 1, 0. The loop
// body runs at least once, so an empty packet still yields one frame, a bare header.
std::vector<std::string> RelayPeer::frames_of(int64_t dest, int channel, bool reliable, std::span<const uint8_t> data) {
    std::vector<std::string> out;
    size_t at = 0;
    do {
        const size_t n = std::min(PAYLOAD_MAX, data.size() - at);
        std::string f(HEADER + n, '\0');
        const int32_t d = static_cast<int32_t>(dest);
        std::memcpy(f.data(), &d, 4);  // little endian on every supported machine
        f[4] = static_cast<char>(channel);
        f[5] = static_cast<char>(reliable ? 1 : 0);
        f[6] = static_cast<char>(at + n < data.size() ? 1 : 0);
        if (n) std::memcpy(f.data() + HEADER, data.data() + at, n);
        out.push_back(std::move(f));
        at += n;
    } while (at < data.size());
    return out;
}

bool RelayPeer::send(int64_t dest, int channel, bool reliable, std::span<const uint8_t> data) {
    if (!is_open()) return false;
    if (data.size() > MAX_PACKET || channel < 0 || channel >= CHANNELS) {
        Log::error("Relay: refused a packet of ", data.size(), " bytes on channel ", channel);
        return false;
    }
    // A client's packets all go to the host, which relays.
    if (_id != HOST) dest = HOST;
    for (const std::string& f : frames_of(dest, channel, reliable, data)) _link.send_frame(f);
    return true;
}

void RelayPeer::on_frame(std::string_view frame) {
    if (frame.size() < HEADER || frame.size() > FRAME_MAX) {
        ++dropped;
        Log::error("Relay: a frame of ", frame.size(), " bytes dropped");
        return;
    }
    int32_t sender = 0;
    std::memcpy(&sender, frame.data(), 4);
    const int channel = static_cast<unsigned char>(frame[4]);
    const bool reliable = frame[5] != 0;
    const bool more = frame[6] != 0;
    // A client accepts frames from the host alone, and nobody accepts frames carrying their own
    // id.
    if (sender <= 0 || channel >= CHANNELS || sender == _id || (_id != HOST && sender != HOST)) {
        ++dropped;
        Log::error("Relay: a frame from peer ", sender, " on channel ", channel, " dropped");
        return;
    }
    if (frame.size() - HEADER > PAYLOAD_MAX) {
        ++dropped;
        Log::error("Relay: a frame from peer ", sender, " carries ", frame.size() - HEADER, " bytes; dropped");
        return;
    }
    // Pieces are gathered per sender and channel, so packets on different channels may interleave
    // without mixing.
    std::vector<uint8_t>& buf = _partial[{sender, channel}];
    if (buf.size() + (frame.size() - HEADER) > REASSEMBLY_MAX) {
        ++dropped;
        Log::error("Relay: a packet from peer ", sender, " grows past ", REASSEMBLY_MAX, " bytes; dropped");
        _partial.erase({sender, channel});
        return;
    }
    buf.insert(buf.end(), frame.begin() + HEADER, frame.end());
    if (more) return;
    // buf refers into _partial, so its bytes are moved into the event before the entry is erased.
    _events.push_back(PeerEvent{PeerEvent::PACKET, sender, channel, reliable, std::move(buf)});
    _partial.erase({sender, channel});
}

std::vector<PeerEvent> RelayPeer::poll() {
    // Pumping first lets messages and frames that arrive now be returned by this same call.
    _link.pump();
    // A lost lobby link ends the game too, even though no relay_closed could arrive.
    if (_open && !_link.link_open()) {
        _open = false;
        ended = true;
        if (_id != HOST) _events.push_back(PeerEvent{PeerEvent::LEFT, HOST, 0, true, {}});
    }
    std::vector<PeerEvent> out;
    out.swap(_events);
    return out;
}

std::vector<int64_t> RelayPeer::peers() const {
    if (!is_open()) return {};
    if (_id != HOST) return {HOST};
    return _peers;
}

void RelayPeer::close() {
    // A second call, or one after the room has ended, does nothing, so relay_leave is sent at most
    // once per open room.
    if (!_open) return;
    _open = false;
    _partial.clear();
    if (_link.link_open()) _link.send_message({{"t", "relay_leave"}});
}

}  // namespace qel
