#pragma once
// What the relay peer needs of the lobby connection: sending a room message
// or a binary frame, whether the connection is open, and, handed over by the
// connection as they arrive, the room messages ("relay_*") and the binary
// frames. The lobby client implements it; tests use a thin one over a
// WebSocket client.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qel {

class RelayPeer;

class RelayLink {
public:
    virtual ~RelayLink() = default;
    virtual bool link_open() const = 0;
    virtual void send_message(const nlohmann::json& msg) = 0;
    virtual void send_frame(std::string_view bytes) = 0;
    // Reads the connection; each room message and frame is handed to the peer's on_message / on_frame.
    virtual void pump() {}
    // The relay peer over this link announces itself on creation and leaves
    // on destruction, so the link knows where room messages and frames go.
    virtual void attach_peer(RelayPeer*) {}
    virtual void detach_peer(RelayPeer*) {}
};

}  // namespace qel
