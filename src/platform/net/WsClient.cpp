/*
 * Drives one WebSocket connection at a time through a chain of asynchronous steps: resolve,
 * connect, TLS handshake if asked for, WebSocket upgrade, then reading and writing side by side.
 * WsClient is a thin shell; the work and state sit in Impl, which the pending handlers keep alive
 * through shared pointers. Each handler carries the generation number it was started under and
 * does nothing if that has changed, which is how a cancelled or replaced connection is cut off.
 * There are no locks, so the methods and the event loop must be used from one thread at a time.
 */
#include "platform/net/WsClient.h"

#include <optional>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace qel {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

struct Url {
    bool secure = false;
    std::string host;
    std::string port;
    std::string path = "/";
};

std::optional<Url> parse_url(const std::string& text) {
    Url url;
    std::string rest;
    if (text.rfind("ws://", 0) == 0) {
        rest = text.substr(5);
    } else if (text.rfind("wss://", 0) == 0) {
        url.secure = true;
        rest = text.substr(6);
    } else {
        return std::nullopt;
    }
    size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    if (slash != std::string::npos) url.path = rest.substr(slash);
    // An IPv6 host has colons of its own, so it must stand in brackets; only a colon right after
    // the closing bracket starts the port.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        url.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return std::nullopt;
            url.port = authority.substr(close + 2);
        }
    } else {
        size_t colon = authority.rfind(':');
        url.host = authority.substr(0, colon);
        if (colon != std::string::npos) url.port = authority.substr(colon + 1);
    }
    if (url.host.empty()) return std::nullopt;
    // Also covers a colon with nothing after it. The digit check below then refuses service names
    // such as "http", which the resolver would otherwise accept.
    if (url.port.empty()) url.port = url.secure ? "443" : "80";
    for (char ch : url.port) {
        if (ch < '0' || ch > '9') return std::nullopt;
    }
    return url;
}

using PlainWs = websocket::stream<beast::tcp_stream>;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace

class WsClient::Impl : public std::enable_shared_from_this<WsClient::Impl> {
public:
    explicit Impl(asio::io_context& io) : io(io), resolver(io) {}

    asio::io_context& io;
    tcp::resolver resolver;
    WsClientOptions options;
    Url url;
    std::unique_ptr<ssl::context> tls_context;
    std::unique_ptr<PlainWs> plain;
    std::unique_ptr<TlsWs> tls;
    beast::flat_buffer buffer;
    State state = State::IDLE;
    uint16_t close_code = 0;
    std::string close_reason;
    std::string error;
    std::deque<Message> inbox;
    std::deque<Message> out;
    size_t waiting = 0;
    bool writing = false;
    bool reading = false;
    bool paused = false;
    bool close_wanted = false;
    uint16_t want_code = 1000;
    std::string want_reason;
    // Raised when a connection starts, is abandoned while connecting, or loses its owner. A
    // handler must compare its own copy before touching anything else here, since the stream it
    // belongs to may be gone.
    uint64_t generation = 0;

    // The plain and TLS streams are different types, so f has to be a generic lambda. When neither
    // stream exists, f is not called.
    template <class F>
    void with_ws(F&& f) {
        if (tls) f(*tls);
        else if (plain) f(*plain);
    }

    // Needs one of the two streams to exist; callers that can run before a stream is made check
    // for that first.
    beast::tcp_stream& lowest() {
        return tls ? beast::get_lowest_layer(*tls) : beast::get_lowest_layer(*plain);
    }

    // Begins only from IDLE or CLOSED. True means that the lookup has been started; later failures
    // show up in state and error. An unreadable address sets error but leaves the state as it was.
    bool start(const std::string& text, const WsClientOptions& opts) {
        if (state == State::CONNECTING || state == State::OPEN || state == State::CLOSING) return false;
        auto parsed = parse_url(text);
        if (!parsed) {
            error = "not a WebSocket address";
            return false;
        }
        url = *parsed;
        options = opts;
        reset();
        ++generation;
        state = State::CONNECTING;
        if (url.secure) {
            tls_context = std::make_unique<ssl::context>(ssl::context::tls_client);
            beast::error_code ec;
            if (!options.verify_peer) {
                tls_context->set_verify_mode(ssl::verify_none);
            } else {
                tls_context->set_verify_mode(ssl::verify_peer);
                // A pinned certificate changes which issuers are accepted, but the host name check
                // below still applies to it.
                if (!options.pinned_cert_pem.empty()) {
                    tls_context->add_certificate_authority(
                        asio::buffer(options.pinned_cert_pem.data(), options.pinned_cert_pem.size()), ec);
                } else {
                    tls_context->set_default_verify_paths(ec);
                }
                if (ec) return fail_now("could not set up TLS trust: " + ec.message());
                tls_context->set_verify_callback(ssl::host_name_verification(url.host));
            }
            // Made after the context is fully set up, because a TLS stream takes over the
            // context's verify settings when it is created.
            tls = std::make_unique<TlsWs>(io, *tls_context);
            // The server name travels in the first handshake message, so it has to be set before
            // the handshake; a server with several names picks its certificate by it.
            if (!SSL_set_tlsext_host_name(tls->next_layer().native_handle(), url.host.c_str())) {
                return fail_now("could not set the TLS server name");
            }
        } else {
            plain = std::make_unique<PlainWs>(io);
        }
        // A message above this limit makes the read fail, which ends the connection.
        with_ws([&](auto& ws) { ws.read_message_max(options.max_message_bytes); });
        auto self = shared_from_this();
        uint64_t gen = generation;
        resolver.async_resolve(url.host, url.port,
                               [self, gen](beast::error_code ec, tcp::resolver::results_type results) {
                                   if (gen != self->generation) return;
                                   if (ec) return self->fail("could not resolve: " + ec.message());
                                   self->connect(results);
                               });
        return true;
    }

    // For failures inside start, before any asynchronous step is pending. Returning false lets
    // start pass the result straight to the caller.
    bool fail_now(const std::string& why) {
        error = why;
        state = State::CLOSED;
        return false;
    }

    // Leaves inbox and paused alone: unread messages of the last connection stay readable, and a
    // paused client stays paused after reconnecting.
    void reset() {
        plain.reset();
        tls.reset();
        buffer.clear();
        close_code = 0;
        close_reason.clear();
        error.clear();
        out.clear();
        waiting = 0;
        writing = reading = close_wanted = false;
    }

    void connect(const tcp::resolver::results_type& results) {
        auto self = shared_from_this();
        uint64_t gen = generation;
        // One deadline for the TCP connect and the TLS handshake together. The lookup before it is
        // not covered.
        lowest().expires_after(options.handshake_timeout);
        auto connected = [self, gen](beast::error_code ec) {
            if (gen != self->generation) return;
            if (ec) return self->fail("could not connect: " + ec.message());
            beast::error_code ignored;
            // Sends small messages at once instead of holding them back to be merged. A failure
            // here only costs speed, so it is ignored.
            self->lowest().socket().set_option(tcp::no_delay(true), ignored);
            if (self->tls) {
                self->tls->next_layer().async_handshake(ssl::stream_base::client, [self, gen](beast::error_code ec2) {
                    if (gen != self->generation) return;
                    if (ec2) return self->fail("TLS handshake failed: " + ec2.message());
                    self->upgrade();
                });
            } else {
                self->upgrade();
            }
        };
        // The usual path tries the resolved addresses in turn until one connects.
        if (options.local_address.empty() && options.receive_buffer_bytes <= 0) {
            lowest().async_connect(results, [connected](beast::error_code ec, const tcp::endpoint&) { connected(ec); });
            return;
        }
        // A chosen source address or receive buffer: one socket, set up before
        // it connects (a receive buffer shrunk after the handshake leaves the
        // peer a window larger than the buffer, and the stream stalls).
        if (results.empty()) return fail("could not resolve " + url.host);
        // Only the first resolved address is tried here. The socket takes its family from it, so a
        // source address of the other family makes the bind fail.
        tcp::endpoint remote = results.begin()->endpoint();
        auto& socket = lowest().socket();
        beast::error_code ec;
        socket.open(remote.protocol(), ec);
        if (!ec && options.receive_buffer_bytes > 0)
            socket.set_option(asio::socket_base::receive_buffer_size(options.receive_buffer_bytes), ec);
        if (!ec && !options.local_address.empty()) {
            auto local = asio::ip::make_address(options.local_address, ec);
            // Port 0 lets the system choose a free source port.
            if (!ec) socket.bind(tcp::endpoint(local, 0), ec);
        }
        if (ec) return fail("could not set up the socket: " + ec.message());
        lowest().async_connect(remote, connected);
    }

    void upgrade() {
        auto self = shared_from_this();
        uint64_t gen = generation;
        // The WebSocket stream has its own timer, and the two must not run together. The upgrade
        // gets a fresh handshake_timeout, so with the default of 10 s, connecting can take up to
        // about 20 s after the lookup.
        lowest().expires_never();
        std::string host = url.host + ":" + url.port;
        with_ws([&](auto& ws) {
            websocket::stream_base::timeout timeouts{};
            timeouts.handshake_timeout = options.handshake_timeout;
            // Without an idle limit or pings, a link that goes silent stays OPEN until a read or
            // write fails.
            timeouts.idle_timeout = websocket::stream_base::none();
            timeouts.keep_alive_pings = false;
            ws.set_option(timeouts);
            ws.async_handshake(host, url.path, [self, gen](beast::error_code ec) {
                if (gen != self->generation) return;
                if (ec) return self->fail("WebSocket handshake failed: " + ec.message());
                self->state = State::OPEN;
                self->read_next();
                self->write_next();
                if (self->close_wanted && !self->writing) self->send_close();
            });
        });
    }

    // Keeps at most one read pending, as the stream requires; each finished read starts the next.
    // Reading goes on while CLOSING, so messages sent before the peer's close frame still arrive.
    void read_next() {
        if (paused || reading || (state != State::OPEN && state != State::CLOSING)) return;
        reading = true;
        auto self = shared_from_this();
        uint64_t gen = generation;
        with_ws([&](auto& ws) {
            ws.async_read(buffer, [self, gen, &ws](beast::error_code ec, size_t) {
                // This check must precede any use of ws, a reference to a stream that a later
                // start destroys.
                if (gen != self->generation) return;
                self->reading = false;
                if (ec) {
                    // An orderly close by the peer is not a failure: code and reason are kept and
                    // error stays empty.
                    if (ec == websocket::error::closed) {
                        self->close_code = static_cast<uint16_t>(ws.reason().code);
                        self->close_reason = std::string(ws.reason().reason.c_str());
                        self->state = State::CLOSED;
                        return;
                    }
                    return self->fail(ec.message());
                }
                self->inbox.push_back({beast::buffers_to_string(self->buffer.data()), ws.got_binary()});
                // The read appends to the buffer, so without emptying it the next message would
                // begin with this one's bytes.
                self->buffer.consume(self->buffer.size());
                self->read_next();
            });
        });
    }

    // Messages are refused as soon as a close is asked for, even while earlier ones are still
    // being written. waiting counts message bytes, without the frame headers.
    void queue(std::string_view data, bool binary) {
        if (state != State::OPEN || close_wanted) return;
        out.push_back({std::string(data), binary});
        waiting += data.size();
        write_next();
    }

    void write_next() {
        // The stream allows one write at a time, so a message queued during a write waits for that
        // write's handler to send it.
        if (writing || out.empty() || state != State::OPEN) return;
        writing = true;
        auto self = shared_from_this();
        uint64_t gen = generation;
        with_ws([&](auto& ws) {
            // Text or binary is a setting of the stream, not of the write, so it is set anew
            // before each message.
            ws.binary(out.front().binary);
            // The write borrows the message's bytes instead of copying them. Adding to the back of
            // a deque does not move its other elements, so queue may be called meanwhile.
            ws.async_write(asio::buffer(out.front().data), [self, gen](beast::error_code ec, size_t) {
                if (gen != self->generation) return;
                self->writing = false;
                self->waiting -= self->out.front().data.size();
                self->out.pop_front();
                if (ec) return self->fail(ec.message());
                if (!self->out.empty()) return self->write_next();
                if (self->close_wanted) self->send_close();
            });
        });
    }

    void begin_close(uint16_t code, std::string_view reason) {
        if (state == State::CONNECTING) {
            // No WebSocket exists yet to close politely. The raised generation silences the
            // pending lookup or handshake, and close_code stays 0.
            ++generation;
            beast::error_code ignored;
            if (plain || tls) lowest().socket().close(ignored);
            state = State::CLOSED;
            return;
        }
        if (state != State::OPEN || close_wanted) return;
        close_wanted = true;
        want_code = code;
        want_reason = std::string(reason);
        // With a write under way, the close frame waits: the write handler sends it once the queue
        // is empty, so messages queued before the close go out first.
        if (!writing) send_close();
    }

    void send_close() {
        state = State::CLOSING;
        auto self = shared_from_this();
        uint64_t gen = generation;
        websocket::close_reason why(static_cast<websocket::close_code>(want_code));
        why.reason = want_reason;
        with_ws([&](auto& ws) {
            ws.async_close(why, [self, gen](beast::error_code) {
                if (gen != self->generation) return;
                // If a read is pending, its handler ends the connection instead and records the
                // peer's code and reason. While paused there may be none, so the state is set
                // here.
                if (!self->reading) self->state = State::CLOSED;
            });
        });
    }

    void fail(const std::string& why) {
        error = why;
        state = State::CLOSED;
        out.clear();
        waiting = 0;
        beast::error_code ignored;
        if (plain || tls) lowest().socket().close(ignored);
    }
};

WsClient::WsClient() : _own(std::make_unique<asio::io_context>()) {
    _impl = std::make_shared<Impl>(*_own);
}

// Without a loop of its own, poll does nothing and the caller has to run the shared loop, which
// must outlive this client.
WsClient::WsClient(asio::io_context& shared_loop) {
    _impl = std::make_shared<Impl>(shared_loop);
}

WsClient::~WsClient() {
    // Raised before the socket is closed, so handlers that still run find a new number and return.
    // On a shared loop, they keep Impl alive until the caller runs them.
    ++_impl->generation;
    beast::error_code ignored;
    if (_impl->plain || _impl->tls) _impl->lowest().socket().close(ignored);
    if (_own) {
        // Let the cancelled handlers finish before the loop goes.
        _own->restart();
        _own->poll();
    }
}

bool WsClient::connect(const std::string& url, const WsClientOptions& options) {
    return _impl->start(url, options);
}

void WsClient::send_text(std::string_view text) {
    _impl->queue(text, false);
}

void WsClient::send_binary(std::string_view bytes) {
    _impl->queue(bytes, true);
}

void WsClient::close(uint16_t code, std::string_view reason) {
    _impl->begin_close(code, reason);
}

WsClient::State WsClient::state() const {
    return _impl->state;
}

uint16_t WsClient::close_code() const {
    return _impl->close_code;
}

const std::string& WsClient::close_reason() const {
    return _impl->close_reason;
}

const std::string& WsClient::error() const {
    return _impl->error;
}

// Handed out for the caller to empty; nothing in this class removes messages, not even a new
// connection.
std::deque<WsClient::Message>& WsClient::inbox() {
    return _impl->inbox;
}

size_t WsClient::waiting_bytes() const {
    return _impl->waiting;
}

// Pausing does not cancel a read already pending, so one more message can still arrive. With no
// read pending, a close frame from the peer goes unnoticed until reading resumes.
void WsClient::pause_reading(bool paused) {
    _impl->paused = paused;
    if (!paused) _impl->read_next();
}

void WsClient::poll() {
    if (!_own) return;
    // A loop that has run out of work stays stopped and would run nothing more without a restart.
    _own->restart();
    _own->poll();
}

bool WsClient::wait_until(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    if (pred()) return true;
    // On a shared loop there is no waiting: the result is just whether pred holds now.
    if (!_own) return false;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        _own->restart();
        // Runs at most one handler per turn, so pred is tested after each. With 120 ms left and
        // nothing arriving on an open link, the waits are 50, 50 and 20 ms, which also notices a
        // pred that changes for reasons outside the loop.
        _own->run_one_for(std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(50)));
    }
    return true;
}

}  // namespace qel
