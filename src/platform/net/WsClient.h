#pragma once
// WebSocket client, plain ("ws://") or inside TLS ("wss://").
//
// Nothing runs in the background: the client works when its event loop runs,
// either its own (poll() once a frame, or wait_until() in tools and tests) or
// one shared with other clients and run by the caller. Received messages
// collect in an inbox in arrival order.
//
// TLS trust: by default the system's roots with a check of the host name;
// a pinned certificate (PEM text) replaces the roots; verify_peer false
// accepts any certificate and is meant only for local addresses.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace boost::asio {
class io_context;
}

namespace qel {

struct WsClientOptions {
    size_t max_message_bytes = 1 << 24;
    std::chrono::milliseconds handshake_timeout{10000};
    bool verify_peer = true;
    std::string pinned_cert_pem;
    // Socket receive buffer; 0 keeps the system's. Small values make a client
    // that stops reading fill up quickly (used to test back-pressure).
    int receive_buffer_bytes = 0;
    // Source address to connect from ("" lets the system choose); lets tests
    // stand for clients at different addresses over loopback.
    std::string local_address;
};

class WsClient {
public:
    enum class State { IDLE, CONNECTING, OPEN, CLOSING, CLOSED };

    struct Message {
        std::string data;
        bool binary = false;
    };

    WsClient();
    explicit WsClient(boost::asio::io_context& shared_loop);
    ~WsClient();
    WsClient(const WsClient&) = delete;
    WsClient& operator=(const WsClient&) = delete;

    // Starts connecting to "ws://host:port/path" or "wss://...". False when
    // the address cannot be read or a connection is already under way.
    bool connect(const std::string& url, const WsClientOptions& options = {});

    // Queued in order; dropped unless the connection is open.
    void send_text(std::string_view text);
    void send_binary(std::string_view bytes);
    void close(uint16_t code = 1000, std::string_view reason = {});

    State state() const;
    bool is_open() const { return state() == State::OPEN; }
    bool is_closed() const { return state() == State::CLOSED; }
    // Close code and reason sent by the peer (0 and "" when none came).
    uint16_t close_code() const;
    const std::string& close_reason() const;
    // Why the last connection failed, for logs ("" when it did not).
    const std::string& error() const;

    std::deque<Message>& inbox();
    // Bytes handed to the socket layer and not written yet.
    size_t waiting_bytes() const;

    // While paused nothing is read, so the peer's messages pile up in the
    // network buffers.
    void pause_reading(bool paused);

    // Own loop only: runs whatever is ready without blocking.
    void poll();
    // Own loop only: runs the loop until pred() holds or the time is up.
    bool wait_until(const std::function<bool()>& pred, std::chrono::milliseconds timeout);

    class Impl;

private:
    std::unique_ptr<boost::asio::io_context> _own;
    std::shared_ptr<Impl> _impl;
};

}  // namespace qel
