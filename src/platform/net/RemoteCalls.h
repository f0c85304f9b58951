#pragma once
// Named remote calls over a packet peer. Each call is defined once with the
// schema of its arguments, who may make it (the host alone or any peer),
// whether the caller runs it too, and its channel. A received call runs only
// when its arguments match the schema; anything else is dropped with one log
// line. The handler learns the sender's id.
//
// Non-host peers speak only to the host, which relays: a call carries its
// final destination, and the host forwards it with the sender's id after
// checking it, so a client can neither pose as another peer (the host writes
// the id) nor spread a malformed or host-only call.
//
// Wire form of one call: the binary record [name, [args...], dest, origin];
// origin is read only from the host.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/PacketPeer.h"

namespace qel {

class RemoteCalls {
public:
    enum class Arg { INT, REAL, BOOL, TEXT, BYTES, LIST, RECORD, ANY };
    enum class Who { HOST_ONLY, ANY_PEER };
    struct Spec {
        std::vector<Arg> args;
        Who who = Who::ANY_PEER;
        bool call_local = false;
        int channel = 0;
        bool reliable = true;
        // Longest encoded call accepted.
        size_t max_bytes = size_t{64} << 10;
    };
    using Handler = std::function<void(int64_t sender, const nlohmann::json& args)>;

    static constexpr size_t MAX_NAME = 64;

    void set_peer(PacketPeer* peer) { _peer = peer; }
    PacketPeer* peer() const { return _peer; }
    int64_t own_id() const { return _peer ? _peer->own_id() : 0; }

    void define(const std::string& name, Spec spec, Handler handler);
    bool defined(const std::string& name) const { return _calls.count(name) > 0; }
    // Sends the call (dest 0, n or -n); a call_local one also runs here. False
    // when the call is unknown, its arguments do not fit, or nothing is linked.
    bool call(int64_t dest, const std::string& name, nlohmann::json args = nlohmann::json::array());
    // Reads the peer's events: calls run, joins and leaves reported.
    void poll();
    std::function<void(int64_t peer)> joined;
    std::function<void(int64_t peer)> left;
    // Packets on channels the calls do not use (none by default).
    std::function<void(const PeerEvent&)> raw_packet;

    // Whether the arguments fit the schema; the first mismatch in `why`.
    static bool fits(const std::vector<Arg>& schema, const nlohmann::json& args, std::string& why);
    // Counters for tests and logs.
    int64_t refused = 0;
    int64_t relayed = 0;

private:
    struct Entry {
        Spec spec;
        Handler handler;
    };
    void _receive(const PeerEvent& e);
    void _run(const Entry& entry, int64_t sender, const nlohmann::json& args);
    bool _send_to(int64_t dest, int64_t except, const Spec& spec, const std::vector<uint8_t>& bytes);
    PacketPeer* _peer = nullptr;
    std::map<std::string, Entry> _calls;
};

}  // namespace qel
