#pragma once
// The byte stream under a server's WebSocket: every write to the connection
// passes through one queue here, so the server's own batches of frames
// (several messages in one write) and what the WebSocket library writes by
// itself (the upgrade answer, pongs, pings, close frames) leave whole and in
// the order they were handed over, never one inside another.
//
// The library's writes are small; they are copied into the queue and
// reported done at once. A batch keeps the shared bytes it is handed. One
// write to the inner stream is under way at a time; reads pass through,
// noting only that something came (the server's idle watch asks). Before the
// library tears the connection down, what is queued leaves first.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/websocket/teardown.hpp>

namespace qel {

template <class Next>
class WsWriteTap {
public:
    using executor_type = typename Next::executor_type;
    using next_layer_type = Next;
    using Piece = std::shared_ptr<const std::string>;
    // Called once the whole batch has left, or with the error that ended writing.
    using Done = std::function<void(const boost::beast::error_code&)>;

    // Most buffers handed to the system in one write.
    static constexpr size_t MAX_BUFFERS = 64;

    template <class... Args>
    explicit WsWriteTap(Args&&... args) : _next(std::forward<Args>(args)...) {}
    WsWriteTap(const WsWriteTap&) = delete;
    WsWriteTap& operator=(const WsWriteTap&) = delete;

    executor_type get_executor() noexcept { return _next.get_executor(); }
    Next& next_layer() noexcept { return _next; }
    const Next& next_layer() const noexcept { return _next; }

    // The owner of this stream, held while a write is under way.
    void keep_alive(std::weak_ptr<void> owner) { _owner = std::move(owner); }

    template <class Buffers, class Handler>
    auto async_read_some(const Buffers& buffers, Handler&& handler) {
        return boost::asio::async_initiate<Handler, void(boost::beast::error_code, std::size_t)>(
            [this](auto done, const Buffers& into) {
                _next.async_read_some(
                    into, [this, done = std::move(done)](boost::beast::error_code ec, std::size_t n) mutable {
                        if (n > 0) _heard = true;
                        std::move(done)(ec, n);
                    });
            },
            handler, buffers);
    }

    // Whether any bytes came in since the last call.
    bool take_heard() {
        bool heard = _heard;
        _heard = false;
        return heard;
    }

    // The library's own writes: queued whole, reported done at once.
    template <class Buffers, class Handler>
    auto async_write_some(const Buffers& buffers, Handler&& handler) {
        return boost::asio::async_initiate<Handler, void(boost::beast::error_code, std::size_t)>(
            [this](auto done, const Buffers& data) {
                std::size_t size = boost::asio::buffer_size(data);
                boost::beast::error_code ec = _error;
                if (!ec && size > 0) {
                    auto copy = std::make_shared<std::string>(size, '\0');
                    boost::asio::buffer_copy(boost::asio::buffer(copy->data(), size), data);
                    write({std::move(copy)}, nullptr);
                }
                boost::asio::post(get_executor(),
                                  boost::beast::bind_front_handler(std::move(done), ec, ec ? std::size_t(0) : size));
            },
            handler, buffers);
    }

    // Queues a batch behind everything queued before it.
    void write(std::vector<Piece> pieces, Done done) {
        size_t bytes = 0;
        for (const Piece& piece : pieces) bytes += piece ? piece->size() : 0;
        _queue.push_back({std::move(pieces), bytes, std::move(done)});
        if (!_writing) _flush();
    }

    bool idle() const { return !_writing && _queue.empty(); }

    // Drops what is queued and who waits for it, uncalled: for a server going
    // away, whose loop runs no more completions (a waiter may hold the owner).
    void abandon() {
        auto queue = std::move(_queue);
        auto waiters = std::move(_idle_waiters);
        _queue.clear();
        _idle_waiters.clear();
    }

    // Runs f once everything queued has left or failed; at once when idle.
    void when_idle(std::function<void()> f) {
        if (idle()) {
            f();
            return;
        }
        _idle_waiters.push_back(std::move(f));
    }

private:
    struct Batch {
        std::vector<Piece> pieces;
        size_t bytes = 0;
        Done done;
    };

    void _flush() {
        if (_error) return _fail_all();
        _buffers.clear();
        size_t skip = _front_written;
        for (const Batch& batch : _queue) {
            for (const Piece& piece : batch.pieces) {
                if (!piece || skip >= piece->size()) {
                    skip -= piece ? std::min(skip, piece->size()) : 0;
                    continue;
                }
                _buffers.emplace_back(piece->data() + skip, piece->size() - skip);
                skip = 0;
                if (_buffers.size() == MAX_BUFFERS) break;
            }
            if (_buffers.size() == MAX_BUFFERS) break;
        }
        if (_buffers.empty()) {
            // Only empty batches are left.
            _written(boost::beast::error_code{}, 0);
            return;
        }
        std::shared_ptr<void> keep = _owner.lock();
        if (!keep) {
            _error = boost::asio::error::operation_aborted;
            return _fail_all();
        }
        _writing = true;
        _next.async_write_some(_buffers, [this, keep](boost::beast::error_code ec, std::size_t n) { _written(ec, n); });
    }

    void _written(boost::beast::error_code ec, std::size_t n) {
        _writing = false;
        if (ec) {
            _error = ec;
            return _fail_all();
        }
        // Settle every batch that is out before telling anyone: a callback may
        // queue more and start the next write.
        _front_written += n;
        std::vector<Done> finished;
        while (!_queue.empty() && _front_written >= _queue.front().bytes) {
            _front_written -= _queue.front().bytes;
            if (_queue.front().done) finished.push_back(std::move(_queue.front().done));
            _queue.pop_front();
        }
        for (Done& done : finished) done(boost::beast::error_code{});
        if (_writing) return;
        if (!_queue.empty()) return _flush();
        _run_idle_waiters();
    }

    void _fail_all() {
        std::vector<Done> failed;
        for (Batch& batch : _queue) {
            if (batch.done) failed.push_back(std::move(batch.done));
        }
        _queue.clear();
        _front_written = 0;
        for (Done& done : failed) done(_error);
        _run_idle_waiters();
    }

    void _run_idle_waiters() {
        auto waiters = std::move(_idle_waiters);
        _idle_waiters.clear();
        for (auto& f : waiters) f();
    }

    Next _next;
    std::weak_ptr<void> _owner;
    std::deque<Batch> _queue;
    size_t _front_written = 0;  // bytes of the front batch already written
    bool _writing = false;
    bool _heard = false;
    boost::beast::error_code _error;  // the write that failed; nothing more is written
    std::vector<boost::asio::const_buffer> _buffers;
    std::vector<std::function<void()>> _idle_waiters;
};

// Teardown for the WebSocket library: what is queued leaves first.
template <class Next>
void teardown(boost::beast::role_type role, WsWriteTap<Next>& tap, boost::beast::error_code& ec) {
    using boost::beast::websocket::teardown;
    teardown(role, tap.next_layer(), ec);
}

template <class Next, class Handler>
void async_teardown(boost::beast::role_type role, WsWriteTap<Next>& tap, Handler&& handler) {
    // A move-only handler, held where a copyable callback can reach it.
    auto held = std::make_shared<std::decay_t<Handler>>(std::forward<Handler>(handler));
    tap.when_idle([role, &tap, held] {
        using boost::beast::websocket::async_teardown;
        async_teardown(role, tap.next_layer(), std::move(*held));
    });
}

}  // namespace qel
