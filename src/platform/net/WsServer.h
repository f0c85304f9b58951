#pragma once
// WebSocket server on one Asio event loop, plain or inside TLS.
//
// Everything runs on the thread that runs the io_context handed in: accepting,
// handshakes, reads and writes; the owner's callbacks are called there too, so
// the owner needs no locks. Each connection has one write queue (a WebSocket
// stream takes one write at a time) and counts the bytes handed to it but not
// yet written, which is what the owner's back-pressure looks at.
//
// A message handed to send() is queued at once but written later, by a writer
// that starts a bounded number of connections' writes per loop turn: one
// message to a thousand connections returns quickly and the loop goes on
// reading between the writes. The same bytes may be shared by every queue
// they are handed to. Messages marked bulk (broadcasts) are started after the
// others.
// While a connection has several messages waiting, its socket is corked, so
// they leave in as few packets as they fill rather than one packet each.
//
// Inbound messages are capped by the framing layer: a frame header announcing
// more than max_message_bytes fails the connection before any of it is
// buffered, so a peer cannot make the server assemble a huge message.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace boost::asio {
class io_context;
}

namespace qel {

struct WsServerOptions {
    size_t max_message_bytes = 1 << 18;     // inbound cap per message
    size_t write_buffer_bytes = 1 << 20;    // frame buffer of the WebSocket writer
    std::chrono::milliseconds handshake_timeout{10000};  // TLS and WebSocket handshakes each
    // Kernel socket buffers of each connection; 0 keeps the system's. A
    // bounded send buffer keeps the owner's back-pressure honest: what the
    // kernel cannot take shows up as waiting bytes.
    int socket_receive_bytes = 0;
    int socket_send_bytes = 0;
    // After close() a connection whose peer does not let the close through
    // (it reads nothing, so a write is stuck) is cut this long afterwards.
    std::chrono::milliseconds close_grace{5000};
    // With a non-zero value the server pings a connection that has sent
    // nothing for half this time and cuts it when nothing comes for all of it,
    // measured by one sweep of all connections every quarter of it (at most a
    // second apart).
    std::chrono::milliseconds idle_timeout{0};
    // A plain (non-TLS) handshake carrying an Origin header is answered 403:
    // only browsers send one, and a page must not drive a local server.
    bool plain_refuses_origin = false;
    // Connections whose writes the writer starts in one loop turn.
    size_t writes_per_turn = 64;
};

class WsServer {
public:
    using ConnId = uint64_t;

    // Callbacks, all on the loop thread. on_accept decides whether a new TCP
    // connection is served: it returns the id to give it, or 0 to close it at
    // once. on_closed comes exactly once for every accepted id, whatever way
    // the connection ended (handshake failure, peer close, error, close()).
    class Events {
    public:
        virtual ~Events() = default;
        virtual ConnId on_accept(const std::string& ip) = 0;
        virtual void on_open(ConnId id) = 0;
        virtual void on_message(ConnId id, std::string data, bool binary) = 0;
        virtual void on_closed(ConnId id) = 0;
        // The connection's write queue became empty.
        virtual void on_drained(ConnId) {}
    };

    WsServer(boost::asio::io_context& io, Events& events, WsServerOptions options = {});
    ~WsServer();
    WsServer(const WsServer&) = delete;
    WsServer& operator=(const WsServer&) = delete;

    // TLS from PEM files; without a successful call the server speaks plain
    // WebSocket. Returns false and fills *error when a file does not load.
    bool use_tls(const std::string& key_path, const std::string& cert_path, std::string* error);
    bool secure() const;

    // Listens on every interface (IPv6 with IPv4 mapped where available).
    // Port 0 picks a free port; port() tells which.
    bool listen(uint16_t port, std::string* error);
    uint16_t port() const;
    void stop_listening();

    // Hands a message to the connection's write queue. Refused (false) when
    // the connection is not open, or when bytes are already waiting and this
    // message would take the waiting total past soft_limit. An empty queue
    // always takes a message, however large, so nothing can be stuck forever.
    bool send(ConnId id, std::string_view data, bool binary, size_t soft_limit);
    // The same, sharing bytes that other connections may be sent too.
    // bulk marks one of many copies (a broadcast): the writer starts writes
    // for other messages first, so answers do not wait behind a broadcast.
    bool send(ConnId id, const std::shared_ptr<const std::string>& data, bool binary, size_t soft_limit,
              bool bulk = false);
    // Bytes handed to the connection and not yet written to its socket.
    size_t waiting_bytes(ConnId id) const;
    // The same over every connection.
    size_t waiting_total() const;
    bool is_open(ConnId id) const;
    // Sends a close frame after what is already queued; on_closed follows.
    void close(ConnId id, uint16_t code, std::string_view reason);
    // Cuts the connection without a close frame; on_closed follows.
    void abort(ConnId id);

    // Reading stops until resumed; used to hold a connection's later messages
    // while an earlier one is still being handled.
    void pause_reading(ConnId id);
    void resume_reading(ConnId id);

    size_t connection_count() const;

    class Impl;

private:
    std::shared_ptr<Impl> _impl;
};

}  // namespace qel
