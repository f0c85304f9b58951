/*
 * Checks, sends, relays and runs remote calls looked up by name in one table. An outgoing call is
 * checked against its Spec, encoded and given to _send_to, which picks the links. Arriving packets
 * enter through poll, are decoded and checked again in _receive, passed on if this end is the
 * host, and then run. Both directions end in _run, so a handler tells a local call from a received
 * one only by the sender id. A call has to be defined before it is made or received; an unknown
 * name is logged and dropped.
 */
#include "platform/net/RemoteCalls.h"

#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "platform/net/BoundedCbor.h"

namespace qel {

namespace {

// Worded to complete the sentence built in fits, as in "argument 2 is not a list".
const char* arg_name(RemoteCalls::Arg a) {
    switch (a) {
        case RemoteCalls::Arg::INT: return "a whole number";
        case RemoteCalls::Arg::REAL: return "a number";
        case RemoteCalls::Arg::BOOL: return "a flag";
        case RemoteCalls::Arg::TEXT: return "a text";
        case RemoteCalls::Arg::BYTES: return "bytes";
        case RemoteCalls::Arg::LIST: return "a list";
        case RemoteCalls::Arg::RECORD: return "a record";
        case RemoteCalls::Arg::ANY: return "a value";
    }
    return "a value";
}

// Goes by the stored JSON type, without conversion: 3 fits both INT and REAL, 3.0 fits REAL but
// not INT, and BYTES wants a binary value, not a list of numbers.
bool arg_fits(RemoteCalls::Arg a, const nlohmann::json& v) {
    switch (a) {
        case RemoteCalls::Arg::INT: return v.is_number_integer();
        case RemoteCalls::Arg::REAL: return v.is_number();
        case RemoteCalls::Arg::BOOL: return v.is_boolean();
        case RemoteCalls::Arg::TEXT: return v.is_string();
        case RemoteCalls::Arg::BYTES: return v.is_binary();
        case RemoteCalls::Arg::LIST: return v.is_array();
        case RemoteCalls::Arg::RECORD: return v.is_object();
        case RemoteCalls::Arg::ANY: return true;
    }
    return false;
}

}  // namespace

// Defining a name again replaces its earlier schema and handler.
void RemoteCalls::define(const std::string& name, Spec spec, Handler handler) {
    _calls[name] = Entry{std::move(spec), std::move(handler)};
}

bool RemoteCalls::fits(const std::vector<Arg>& schema, const nlohmann::json& args, std::string& why) {
    if (!args.is_array()) {
        why = "the arguments are no list";
        return false;
    }
    // The count must match exactly, so there are no optional arguments, and a handler may index
    // args up to the schema's length without checking.
    if (args.size() != schema.size()) {
        why = std::to_string(args.size()) + " arguments where " + std::to_string(schema.size()) + " are due";
        return false;
    }
    for (size_t i = 0; i < schema.size(); ++i) {
        if (!arg_fits(schema[i], args[i])) {
            why = "argument " + std::to_string(i + 1) + " is not " + arg_name(schema[i]);
            return false;
        }
    }
    return true;
}

bool RemoteCalls::call(int64_t dest, const std::string& name, nlohmann::json args) {
    auto it = _calls.find(name);
    if (it == _calls.end()) {
        Log::error("Remote call: no call named ", name);
        return false;
    }
    const Entry& entry = it->second;
    std::string why;
    if (!fits(entry.spec.args, args, why)) {
        Log::error("Remote call ", name, " not sent: ", why);
        return false;
    }
    const int64_t me = own_id();
    if (entry.spec.who == Who::HOST_ONLY && _peer && me != PacketPeer::HOST) {
        Log::error("Remote call ", name, " is the host's alone; not sent");
        return false;
    }
    // For own id 3, destinations 0, 3 and -2 include this end, while 2 and -3 do not.
    const bool here = dest == 0 || dest == me || (dest < 0 && -dest != me);
    bool sent = true;
    // With no peer set, own_id() is 0, so a call to 0 counts as a call to itself: nothing is sent,
    // the handler runs here and the result is true.
    if (_peer && _peer->is_open() && dest != me) {
        const std::vector<uint8_t> bytes = BoundedCbor::encode(nlohmann::json::array({name, args, dest, me}));
        // The bound covers the whole encoded record, name and ids included, because the receiver
        // compares the full packet size with it.
        if (bytes.size() > entry.spec.max_bytes) {
            Log::error("Remote call ", name, " not sent: ", bytes.size(), " bytes over its bound");
            return false;
        }
        sent = _send_to(dest, 0, entry.spec, bytes);
    } else if (dest != me) {
        sent = false;
    }
    // A call to one's own id runs even without call_local; the else keeps it from running twice. A
    // call_local call also runs when the link is down, so a false result does not mean that
    // nothing ran.
    if (entry.spec.call_local && here) _run(entry, me, args);
    else if (dest == me) _run(entry, me, args);
    return sent;
}

bool RemoteCalls::_send_to(int64_t dest, int64_t except, const Spec& spec, const std::vector<uint8_t>& bytes) {
    if (!_peer) return false;
    if (!_peer->is_server()) return _peer->send(PacketPeer::HOST, spec.channel, spec.reliable, bytes);
    // The host reaches each client itself, leaving out the sender of a relayed call.
    bool ok = true;
    // With clients 2, 3 and 4, destination -2 reaches 3 and 4; if 3 is also the excepted sender,
    // only 4 is left. A positive destination that matches no client sends nothing and still
    // returns true.
    for (int64_t p : _peer->peers()) {
        if (p == except) continue;
        if (dest > 0 && p != dest) continue;
        if (dest < 0 && p == -dest) continue;
        // The send stands before && ok so that one failed client does not stop the sends to the
        // rest.
        ok = _peer->send(p, spec.channel, spec.reliable, bytes) && ok;
    }
    return ok;
}

void RemoteCalls::poll() {
    if (!_peer) return;
    for (const PeerEvent& e : _peer->poll()) {
        if (e.kind == PeerEvent::JOINED) {
            if (joined) joined(e.peer);
        } else if (e.kind == PeerEvent::LEFT) {
            if (left) left(e.peer);
        } else {
            _receive(e);
        }
        // A callback or handler may have cleared the peer; the remaining events of this batch are
        // then dropped.
        if (!_peer) return;
    }
}

void RemoteCalls::_receive(const PeerEvent& e) {
    const std::optional<nlohmann::json> msg =
        BoundedCbor::decode(e.data, CborLimits{PacketPeer::MAX_PACKET, 32, 2'000'000});
    if (!msg || !msg->is_array() || msg->size() != 4 || !(*msg)[0].is_string() || !(*msg)[2].is_number_integer() ||
        !(*msg)[3].is_number_integer()) {
        // Anything that is not a well-formed call on a channel other than 0 goes to raw_packet if
        // that is set, and is not counted as refused.
        if (raw_packet && e.channel != 0) {
            raw_packet(e);
            return;
        }
        ++refused;
        Log::error("Remote call: a malformed packet of ", e.data.size(), " bytes from peer ", e.peer, " dropped");
        return;
    }
    const std::string name = (*msg)[0].get<std::string>();
    const nlohmann::json& args = (*msg)[1];
    const int64_t dest = (*msg)[2].get<int64_t>();
    const int64_t me = own_id();
    // Only the host may say who a call came from; a client's word is its own id.
    const int64_t sender = e.peer == PacketPeer::HOST ? (*msg)[3].get<int64_t>() : e.peer;
    auto it = _calls.find(name.size() <= MAX_NAME ? name : std::string());
    if (it == _calls.end()) {
        ++refused;
        Log::error("Remote call: unknown call \"", LogText::clean(name.substr(0, MAX_NAME)), "\" from peer ", sender,
                   " dropped");
        return;
    }
    const Entry& entry = it->second;
    std::string why;
    if (e.data.size() > entry.spec.max_bytes) why = std::to_string(e.data.size()) + " bytes over its bound";
    else fits(entry.spec.args, args, why);
    // An empty why means the call passed: fits fills it in whenever it returns false, which is why
    // its result can be ignored above.
    if (!why.empty()) {
        ++refused;
        Log::error("Remote call ", name, " from peer ", sender, " dropped: ", why);
        return;
    }
    // Tests the resolved sender, not the link, so a client also refuses a host-only call that the
    // host passes on with another peer's id.
    if (entry.spec.who == Who::HOST_ONLY && sender != PacketPeer::HOST) {
        ++refused;
        Log::error("Remote call ", name, " from peer ", sender, " refused: only the host makes it");
        return;
    }
    // Relaying comes before the local run because the handler may clear _peer, which is used here
    // without a check.
    if (_peer->is_server() && e.peer != PacketPeer::HOST) {
        // Relay what is meant for others, stamped with the sender's id.
        const bool others = dest == 0 || (dest > 1 && dest != sender) || (dest < 0 && -dest != sender);
        if (others) {
            ++relayed;
            const std::vector<uint8_t> bytes = BoundedCbor::encode(nlohmann::json::array({name, args, dest, sender}));
            _send_to(dest, sender, entry.spec, bytes);
        }
    }
    const bool here = dest == 0 || dest == me || (dest < 0 && -dest != me);
    if (here) _run(entry, sender, args);
}

void RemoteCalls::_run(const Entry& entry, int64_t sender, const nlohmann::json& args) {
    if (entry.handler) entry.handler(sender, args);
}

}  // namespace qel
