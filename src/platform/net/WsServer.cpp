#include "platform/net/WsServer.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "platform/log/Log.h"
#include "platform/net/WsWriteTap.h"

namespace qel {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

// One accepted connection. The stream type differs between plain and TLS;
// everything else is shared in this base.
class Session : public std::enable_shared_from_this<Session> {
public:
    // Most bytes of messages framed into one write (below the allocator's
    // own mapping size, so a batch costs no fresh pages); a larger message
    // goes alone. Payloads from LARGE_PAYLOAD on are not copied.
    static constexpr size_t BATCH_BYTES = size_t(1) << 16;
    static constexpr size_t LARGE_PAYLOAD = size_t(1) << 13;
    static constexpr size_t HEADER_MAX = 10;

    Session(std::shared_ptr<WsServer::Impl> server, WsServer::ConnId id) : _server(std::move(server)), _id(id) {}
    virtual ~Session();

    virtual void start() = 0;
    virtual void cut() = 0;
    // Lets go of everything queued: the loop is not run again.
    virtual void abandon() = 0;

    // The idle watch, from the server's sweep: true when the connection has
    // been silent for all of idle and is to be cut; after half of it silent
    // it is pinged once.
    bool silent_too_long(std::chrono::steady_clock::time_point now, std::chrono::milliseconds idle) {
        if (!_open || _closed) return false;
        if (take_heard()) {
            _heard_at = now;
            _pinged = false;
            return false;
        }
        auto silent = now - _heard_at;
        if (silent >= idle) return true;
        if (!_pinged && !_closing && silent >= idle / 2) {
            _pinged = true;
            ping();
        }
        return false;
    }

    bool open() const { return _open && !_closing; }
    size_t waiting() const { return _waiting; }

    bool send(std::shared_ptr<const std::string> data, bool binary, size_t soft_limit, bool bulk);
    void close(uint16_t code, std::string_view reason);

    void pause() { _paused = true; }
    void resume() {
        if (!_paused) return;
        _paused = false;
        if (_open && !_reading) read_next();
    }

    // Called by the writer: starts writing what is queued. A session may be
    // in both of the writer's lanes; the second kick finds it writing.
    void kick() {
        _kicked = false;
        _urgent = false;
        if (!_writing && !_closed) write_next();
    }

protected:
    struct Out {
        std::shared_ptr<const std::string> data;
        bool binary;
    };

    // Writes the frames of messages already framed; batch_done follows.
    virtual void async_write_frames(std::vector<std::shared_ptr<const std::string>> pieces) = 0;
    virtual void async_read() = 0;
    virtual void async_close(websocket::close_reason reason) = 0;
    virtual std::string take_read() = 0;
    virtual bool take_heard() = 0;
    virtual void ping() = 0;

    void opened();
    void fail();
    void wake_writer(bool bulk);
    void start_grace();

    void read_next() {
        if (_closed || _paused || _reading) return;
        _reading = true;
        async_read();
    }

    void read_done(beast::error_code ec, bool binary) {
        _reading = false;
        if (ec) {
            fail();
            return;
        }
        deliver(take_read(), binary);
        read_next();
    }

    // Every message waiting (up to BATCH_BYTES) leaves in one write, framed
    // here as the WebSocket library would frame it (one final frame each,
    // unmasked), instead of a write (and on loopback the peer's whole
    // receive path) per message.
    void write_next() {
        if (_closed) return;
        if (_queue.empty()) {
            _writing = false;
            if (_closing) send_close();
            return;
        }
        _writing = true;
        // What is copied: every header, and the payloads below LARGE_PAYLOAD.
        size_t count = 0;
        size_t copied = 0;
        for (size_t bytes = 0; count < _queue.size(); ++count) {
            size_t size = _queue[count].data->size();
            if (count > 0 && bytes + size > BATCH_BYTES) break;
            bytes += size;
            copied += HEADER_MAX + (size < LARGE_PAYLOAD ? size : 0);
        }
        std::vector<std::shared_ptr<const std::string>> pieces;
        auto block = std::make_shared<std::string>();
        block->reserve(copied);
        for (size_t i = 0; i < count; ++i) {
            const Out& out = _queue[i];
            size_t size = out.data->size();
            append_frame_header(*block, size, out.binary);
            if (size >= LARGE_PAYLOAD) {
                pieces.push_back(std::move(block));
                pieces.push_back(out.data);
                block = std::make_shared<std::string>();
            } else {
                block->append(*out.data);
            }
        }
        _in_flight = count;
        if (!block->empty()) pieces.push_back(std::move(block));
        async_write_frames(std::move(pieces));
    }

    static void append_frame_header(std::string& out, size_t size, bool binary) {
        out += static_cast<char>(0x80 | (binary ? 0x2 : 0x1));
        if (size < 126) {
            out += static_cast<char>(size);
        } else if (size <= 0xFFFF) {
            out += static_cast<char>(126);
            out += static_cast<char>((size >> 8) & 0xFF);
            out += static_cast<char>(size & 0xFF);
        } else {
            out += static_cast<char>(127);
            for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((uint64_t(size) >> shift) & 0xFF);
        }
    }

    void batch_done(beast::error_code ec);

    void send_close() {
        if (_close_sent || _closed) return;
        _close_sent = true;
        websocket::close_reason why(static_cast<websocket::close_code>(_close_code));
        why.reason = _close_reason;
        async_close(why);
    }

    void close_done() {
        // The read loop ends when the peer answers the close (or the
        // timeout of the close handshake cuts it).
        if (!_reading) fail();
    }

    void deliver(std::string data, bool binary);
    void drained();

    std::shared_ptr<WsServer::Impl> _server;
    WsServer::ConnId _id;
    bool _open = false;
    bool _closing = false;
    bool _close_sent = false;
    bool _closed = false;
    bool _reading = false;
    bool _writing = false;
    bool _kicked = false;
    bool _urgent = false;  // in the writer's first lane
    bool _paused = false;
    size_t _in_flight = 0;  // messages at the front of the queue in the write under way
    uint16_t _close_code = 1000;
    std::string _close_reason;
    std::deque<Out> _queue;
    size_t _waiting = 0;
    std::unique_ptr<asio::steady_timer> _grace;
    std::chrono::steady_clock::time_point _heard_at;  // as the sweep saw it, so to its period
    bool _pinged = false;
};

template <class WsStream>
class SessionOf : public Session {
public:
    template <class... Args>
    SessionOf(std::shared_ptr<WsServer::Impl> server, WsServer::ConnId id, const WsServerOptions& options,
              Args&&... args)
        : Session(std::move(server), id), _ws(std::forward<Args>(args)...), _options(options) {}

    void start() override;

    void cut() override {
        beast::error_code ec;
        beast::get_lowest_layer(_ws).socket().shutdown(tcp::socket::shutdown_both, ec);
        beast::get_lowest_layer(_ws).socket().close(ec);
        fail();
    }

    void abandon() override { _ws.next_layer().abandon(); }

protected:
    std::shared_ptr<SessionOf> self() { return std::static_pointer_cast<SessionOf>(shared_from_this()); }

    // Reads the upgrade request itself, so its headers can be looked at
    // before the WebSocket handshake answers it.
    void start_websocket(bool plain) {
        auto me = self();
        beast::get_lowest_layer(_ws).expires_after(_options.handshake_timeout);
        _request.header_limit(8192);
        _request.body_limit(0);
        http::async_read(_ws.next_layer(), _http_buffer, _request, [me, plain](beast::error_code ec, size_t) {
            if (ec) {
                me->fail();
                return;
            }
            if (plain && me->_options.plain_refuses_origin && me->_request.get().count(http::field::origin) != 0) {
                me->refuse_origin();
                return;
            }
            me->accept_websocket();
        });
    }

    void refuse_origin() {
        beast::error_code ec;
        auto remote = beast::get_lowest_layer(_ws).socket().remote_endpoint(ec);
        std::string ip = ec ? std::string("?") : remote.address().to_string();
        if (ip.rfind("::ffff:", 0) == 0) ip = ip.substr(7);
        Log::warn("NET ", "refused a WebSocket handshake from ", ip, ": it carries an Origin header");
        auto me = self();
        auto res = std::make_shared<http::response<http::string_body>>(http::status::forbidden,
                                                                       _request.get().version());
        res->set(http::field::content_type, "text/plain");
        res->body() = "Browser pages may not use this server.\n";
        res->keep_alive(false);
        res->prepare_payload();
        // Past the write queue: the connection is cut once this has left.
        http::async_write(_ws.next_layer().next_layer(), *res, [me, res](beast::error_code, size_t) { me->cut(); });
    }

    void accept_websocket() {
        auto me = self();
        beast::get_lowest_layer(_ws).expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = _options.handshake_timeout;
        // Idle connections are the server's sweep's: the library's own idle
        // timer is re-armed on every read, a heap operation per message.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        _ws.set_option(timeouts);
        _ws.read_message_max(_options.max_message_bytes);
        _ws.write_buffer_bytes(_options.write_buffer_bytes);
        _ws.auto_fragment(false);
        _ws.async_accept(_request.get(), [me](beast::error_code ec) {
            if (ec) {
                me->fail();
                return;
            }
            me->opened();
            me->read_next();
        });
    }

    void async_write_frames(std::vector<std::shared_ptr<const std::string>> pieces) override {
        _ws.next_layer().write(std::move(pieces), [me = self()](const beast::error_code& ec) { me->batch_done(ec); });
    }
    void async_read() override {
        _ws.async_read(_buffer, [me = self()](beast::error_code ec, size_t) {
            me->read_done(ec, !ec && me->_ws.got_binary());
        });
    }
    void async_close(websocket::close_reason reason) override {
        _ws.async_close(reason, [me = self()](beast::error_code) { me->close_done(); });
    }
    std::string take_read() override {
        std::string text = beast::buffers_to_string(_buffer.data());
        _buffer.consume(_buffer.size());
        return text;
    }
    bool take_heard() override { return _ws.next_layer().take_heard(); }
    void ping() override {
        _ws.async_ping({}, [me = self()](beast::error_code) {});
    }

    WsStream _ws;
    WsServerOptions _options;
    beast::flat_buffer _buffer;
    beast::flat_buffer _http_buffer;
    http::request_parser<http::empty_body> _request;
};

using PlainWs = websocket::stream<WsWriteTap<beast::tcp_stream>>;
using TlsWs = websocket::stream<WsWriteTap<beast::ssl_stream<beast::tcp_stream>>>;

template <>
void SessionOf<PlainWs>::start() {
    _ws.next_layer().keep_alive(shared_from_this());
    start_websocket(true);
}

template <>
void SessionOf<TlsWs>::start() {
    _ws.next_layer().keep_alive(shared_from_this());
    auto me = self();
    beast::get_lowest_layer(_ws).expires_after(_options.handshake_timeout);
    _ws.next_layer().next_layer().async_handshake(ssl::stream_base::server, [me](beast::error_code ec) {
        if (ec) {
            me->fail();
            return;
        }
        me->start_websocket(false);
    });
}

}  // namespace

class WsServer::Impl : public std::enable_shared_from_this<WsServer::Impl> {
public:
    Impl(asio::io_context& io, Events& events, WsServerOptions options)
        : io(io), events(events), options(options), acceptor(io), sweep_timer(io) {}

    // One sweep over every connection per period instead of a timer per
    // connection: silence is measured to within the period.
    std::chrono::milliseconds sweep_period() const {
        return std::clamp(options.idle_timeout / 4, std::chrono::milliseconds(1), std::chrono::milliseconds(1000));
    }

    void start_sweeping() {
        if (options.idle_timeout.count() <= 0 || sweeping) return;
        sweeping = true;
        sweep_timer.expires_after(sweep_period());
        sweep_timer.async_wait([self = shared_from_this()](beast::error_code ec) {
            self->sweeping = false;
            if (ec || self->stopping) return;
            self->sweep();
            self->start_sweeping();
        });
    }

    void sweep() {
        auto now = std::chrono::steady_clock::now();
        std::vector<std::shared_ptr<Session>> silent;
        for (auto& entry : sessions) {
            if (entry.second->silent_too_long(now, options.idle_timeout)) silent.push_back(entry.second);
        }
        for (auto& session : silent) session->cut();
    }

    void accept_next() {
        acceptor.async_accept([self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
            self->accepted(ec, std::move(socket));
        });
    }

    void accepted(beast::error_code ec, tcp::socket socket) {
        if (stopping || !acceptor.is_open()) return;
        if (!ec) take(std::move(socket));
        accept_next();
    }

    void take(tcp::socket socket) {
        beast::error_code ec;
        tcp::endpoint remote = socket.remote_endpoint(ec);
        if (ec) return;
        std::string ip = remote.address().to_string();
        if (ip.rfind("::ffff:", 0) == 0) ip = ip.substr(7);
        ConnId id = events.on_accept(ip);
        if (id == 0) {
            socket.shutdown(tcp::socket::shutdown_both, ec);
            socket.close(ec);
            return;
        }
        socket.set_option(tcp::no_delay(true), ec);
        if (options.socket_receive_bytes > 0)
            socket.set_option(asio::socket_base::receive_buffer_size(options.socket_receive_bytes), ec);
        if (options.socket_send_bytes > 0)
            socket.set_option(asio::socket_base::send_buffer_size(options.socket_send_bytes), ec);
        std::shared_ptr<Session> session;
        if (tls) {
            session = std::make_shared<SessionOf<TlsWs>>(shared_from_this(), id, options,
                                                         beast::tcp_stream(std::move(socket)), *tls);
        } else {
            session = std::make_shared<SessionOf<PlainWs>>(shared_from_this(), id, options,
                                                           beast::tcp_stream(std::move(socket)));
        }
        sessions[id] = session;
        every[session.get()] = session;
        session->start();
    }

    Session* find(ConnId id) const {
        auto it = sessions.find(id);
        return it == sessions.end() ? nullptr : it->second.get();
    }

    // The writer: sessions with queued messages and no write under way, in
    // the order they were handed something.
    void want_write(std::shared_ptr<Session> session, bool bulk) {
        (bulk ? to_write_bulk : to_write).push_back(std::move(session));
        if (writer_posted) return;
        writer_posted = true;
        asio::post(io, [self = shared_from_this()] { self->run_writer(); });
    }

    void run_writer() {
        writer_posted = false;
        if (stopping) return;
        size_t budget = std::max<size_t>(options.writes_per_turn, 1);
        std::vector<std::shared_ptr<Session>> now;
        for (auto* lane : {&to_write, &to_write_bulk}) {
            while (now.size() < budget && !lane->empty()) {
                now.push_back(std::move(lane->front()));
                lane->pop_front();
            }
        }
        // What is left goes after whatever the loop has ready meanwhile.
        if (!to_write.empty() || !to_write_bulk.empty()) {
            writer_posted = true;
            asio::post(io, [self = shared_from_this()] { self->run_writer(); });
        }
        for (auto& session : now) session->kick();
    }

    asio::io_context& io;
    Events& events;
    WsServerOptions options;
    tcp::acceptor acceptor;
    std::unique_ptr<ssl::context> tls;
    std::unordered_map<ConnId, std::shared_ptr<Session>> sessions;
    // Every session not yet destroyed, also those already closed whose
    // queued writes and waiters may still hold them: a server going away
    // lets go of all of these.
    std::unordered_map<const Session*, std::weak_ptr<Session>> every;
    std::deque<std::shared_ptr<Session>> to_write;       // answers and relay frames
    std::deque<std::shared_ptr<Session>> to_write_bulk;  // broadcasts
    bool writer_posted = false;
    size_t waiting_total = 0;
    bool stopping = false;
    asio::steady_timer sweep_timer;
    bool sweeping = false;
};

Session::~Session() { _server->every.erase(this); }

bool Session::send(std::shared_ptr<const std::string> data, bool binary, size_t soft_limit, bool bulk) {
    if (!open()) return false;
    if (_waiting > 0 && _waiting + data->size() > soft_limit) return false;
    _waiting += data->size();
    _server->waiting_total += data->size();
    _queue.push_back({std::move(data), binary});
    wake_writer(bulk);
    return true;
}

void Session::wake_writer(bool bulk) {
    if (_writing || _closed) return;
    if (!_kicked) {
        _kicked = true;
        _urgent = !bulk;
        _server->want_write(shared_from_this(), bulk);
    } else if (!bulk && !_urgent) {
        // Waiting behind broadcasts: this message is owed to it alone.
        _urgent = true;
        _server->want_write(shared_from_this(), false);
    }
}

void Session::batch_done(beast::error_code ec) {
    if (_closed) return;
    for (; _in_flight > 0 && !_queue.empty(); --_in_flight) {
        size_t size = _queue.front().data->size();
        _waiting -= size;
        _server->waiting_total -= size;
        _queue.pop_front();
    }
    _in_flight = 0;
    if (ec) {
        fail();
        return;
    }
    if (_queue.empty()) {
        _writing = false;
        if (_closing) {
            send_close();
            return;
        }
        drained();
        return;
    }
    write_next();
}

void Session::close(uint16_t code, std::string_view reason) {
    if (_closed || _closing) return;
    if (!_open) {
        cut();
        return;
    }
    _closing = true;
    _close_code = code;
    _close_reason = std::string(reason);
    start_grace();
    if (!_writing && !_kicked) send_close();
}

// A peer that reads nothing keeps the close frame behind a stuck write; the
// connection's place is not held for it longer than the grace.
void Session::start_grace() {
    if (_server->options.close_grace.count() <= 0) return;
    _grace = std::make_unique<asio::steady_timer>(_server->io);
    _grace->expires_after(_server->options.close_grace);
    std::weak_ptr<Session> weak = shared_from_this();
    _grace->async_wait([weak](beast::error_code ec) {
        if (ec) return;
        if (auto me = weak.lock(); me && !me->_closed) me->cut();
    });
}

void Session::opened() {
    _open = true;
    _heard_at = std::chrono::steady_clock::now();
    if (!_server->stopping) _server->events.on_open(_id);
}

void Session::deliver(std::string data, bool binary) {
    if (!_server->stopping) _server->events.on_message(_id, std::move(data), binary);
}

void Session::drained() {
    if (!_server->stopping) _server->events.on_drained(_id);
}

void Session::fail() {
    if (_closed) return;
    _closed = true;
    _open = false;
    _queue.clear();
    _server->waiting_total -= _waiting;
    _waiting = 0;
    if (_grace) _grace->cancel();
    auto keep = shared_from_this();
    if (_server->stopping) return;
    _server->sessions.erase(_id);
    _server->events.on_closed(_id);
}

WsServer::WsServer(asio::io_context& io, Events& events, WsServerOptions options)
    : _impl(std::make_shared<Impl>(io, events, options)) {}

WsServer::~WsServer() {
    // Handlers still queued on the loop keep their sessions (and this state)
    // alive; once stopping is set they call nobody back.
    stop_listening();
    _impl->stopping = true;
    _impl->sweep_timer.cancel();
    _impl->sessions.clear();
    _impl->to_write.clear();
    _impl->to_write_bulk.clear();
    // A session closed just before (its socket's last write cut short)
    // is out of the table but may still hold itself through what it queued.
    std::vector<std::shared_ptr<Session>> live;
    for (auto& entry : _impl->every)
        if (auto session = entry.second.lock()) live.push_back(std::move(session));
    for (auto& session : live) session->cut();
    for (auto& session : live) session->abandon();
}

bool WsServer::use_tls(const std::string& key_path, const std::string& cert_path, std::string* error) {
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    beast::error_code ec;
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                             ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use,
                         ec);
    // TLS 1.2 only with forward-secret AEAD suites (TLS 1.3 has nothing
    // else); the newest version both sides speak is taken, the server's order
    // of suites wins, and a renegotiation (a handshake the peer can repeat
    // at will) is refused.
    SSL_CTX* native = context->native_handle();
    if (!ec && (SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION) != 1 ||
                SSL_CTX_set_cipher_list(native, "ECDHE+AESGCM:ECDHE+CHACHA20") != 1)) {
        if (error) *error = "the TLS settings were refused";
        return false;
    }
    SSL_CTX_set_options(native, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_COMPRESSION);
    if (!ec) context->use_certificate_chain_file(cert_path, ec);
    if (!ec) context->use_private_key_file(key_path, ssl::context::pem, ec);
    if (ec) {
        if (error) *error = ec.message();
        return false;
    }
    if (SSL_CTX_check_private_key(context->native_handle()) != 1) {
        if (error) *error = "the key does not match the certificate";
        return false;
    }
    _impl->tls = std::move(context);
    return true;
}

bool WsServer::secure() const {
    return _impl->tls != nullptr;
}

bool WsServer::listen(uint16_t port, std::string* error) {
    beast::error_code ec;
    auto& acceptor = _impl->acceptor;
    // Dual-stack first; fall back to IPv4 where IPv6 is missing.
    tcp::endpoint endpoint(tcp::v6(), port);
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        acceptor.set_option(asio::ip::v6_only(false), ec);
        ec = {};
    } else {
        ec = {};
        endpoint = tcp::endpoint(tcp::v4(), port);
        acceptor.open(endpoint.protocol(), ec);
    }
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        if (error) *error = ec.message();
        beast::error_code ignored;
        acceptor.close(ignored);
        return false;
    }
    _impl->accept_next();
    _impl->start_sweeping();
    return true;
}

uint16_t WsServer::port() const {
    beast::error_code ec;
    auto endpoint = _impl->acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

void WsServer::stop_listening() {
    beast::error_code ec;
    if (_impl->acceptor.is_open()) _impl->acceptor.close(ec);
}

bool WsServer::send(ConnId id, std::string_view data, bool binary, size_t soft_limit) {
    Session* session = _impl->find(id);
    return session && session->send(std::make_shared<const std::string>(data), binary, soft_limit, false);
}

bool WsServer::send(ConnId id, const std::shared_ptr<const std::string>& data, bool binary, size_t soft_limit,
                    bool bulk) {
    Session* session = _impl->find(id);
    return session && data && session->send(data, binary, soft_limit, bulk);
}

size_t WsServer::waiting_total() const {
    return _impl->waiting_total;
}

size_t WsServer::waiting_bytes(ConnId id) const {
    Session* session = _impl->find(id);
    return session ? session->waiting() : 0;
}

bool WsServer::is_open(ConnId id) const {
    Session* session = _impl->find(id);
    return session && session->open();
}

void WsServer::close(ConnId id, uint16_t code, std::string_view reason) {
    if (Session* session = _impl->find(id)) session->close(code, reason);
}

void WsServer::abort(ConnId id) {
    if (Session* session = _impl->find(id)) session->cut();
}

void WsServer::pause_reading(ConnId id) {
    if (Session* session = _impl->find(id)) session->pause();
}

void WsServer::resume_reading(ConnId id) {
    if (Session* session = _impl->find(id)) session->resume();
}

size_t WsServer::connection_count() const {
    return _impl->sessions.size();
}

}  // namespace qel
