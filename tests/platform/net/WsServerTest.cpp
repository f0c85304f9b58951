// The transport against raw sockets: what a browser's handshake gets, what
// happens to a peer that goes silent, and the frames of many messages
// written together.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/post.hpp>

#include <boost/asio/io_context.hpp>
#include <boost/asio/executor_work_guard.hpp>

#include "platform/net/WsServer.h"

namespace qel {
namespace {

using namespace std::chrono_literals;

class Quiet : public WsServer::Events {
public:
    WsServer::ConnId on_accept(const std::string&) override { return ++next; }
    void on_open(WsServer::ConnId) override {}
    void on_message(WsServer::ConnId, std::string, bool) override {}
    void on_closed(WsServer::ConnId) override { ++closed; }
    WsServer::ConnId next = 0;
    std::atomic<int> closed{0};
};

// A WebSocket server on a free loopback port, run on its own thread.
class Running {
public:
    explicit Running(WsServerOptions options) : server(io, events, options) {
        std::string why;
        EXPECT_TRUE(server.listen(0, &why)) << why;
        thread = std::thread([this] { io.run(); });
    }
    ~Running() {
        work.reset();
        io.stop();
        thread.join();
    }
    boost::asio::io_context io{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{io.get_executor()};
    Quiet events;
    WsServer server;
    std::thread thread;
};

int connect_to(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends an upgrade request and returns what came back before the end of the
// headers (or the connection's end, or the wait).
std::string handshake(int fd, const std::string& extra_headers) {
    std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
                          extra_headers + "\r\n";
    if (::send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) return {};
    std::string answer;
    char buf[1024];
    while (answer.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) break;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        answer.append(buf, static_cast<size_t>(n));
    }
    return answer;
}

TEST(WsServerTest, PlainHandshakeWithAnOriginIsRefused) {
    WsServerOptions options;
    options.plain_refuses_origin = true;
    Running running(options);
    int browser = connect_to(running.server.port());
    ASSERT_GE(browser, 0);
    EXPECT_EQ(handshake(browser, "Origin: http://localhost:8000\r\n").rfind("HTTP/1.1 403", 0), 0u);
    ::close(browser);
    int game = connect_to(running.server.port());
    ASSERT_GE(game, 0);
    EXPECT_EQ(handshake(game, "").rfind("HTTP/1.1 101", 0), 0u);
    ::close(game);
}

TEST(WsServerTest, OriginIsAcceptedUnlessAsked) {
    Running running({});
    int fd = connect_to(running.server.port());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(handshake(fd, "Origin: http://localhost:8000\r\n").rfind("HTTP/1.1 101", 0), 0u);
    ::close(fd);
}

TEST(WsServerTest, SilentPeerIsPingedThenCut) {
    WsServerOptions options;
    options.idle_timeout = 400ms;
    Running running(options);
    int fd = connect_to(running.server.port());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(handshake(fd, "").rfind("HTTP/1.1 101", 0), 0u);
    // Answer nothing: a ping comes first, then the end.
    bool pinged = false;
    bool ended = false;
    unsigned char buf[256];
    auto give_up = std::chrono::steady_clock::now() + 10s;
    while (!ended && std::chrono::steady_clock::now() < give_up) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) != 1) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            ended = true;
            break;
        }
        if (buf[0] == 0x89) pinged = true;  // FIN + ping
    }
    ::close(fd);
    EXPECT_TRUE(pinged);
    EXPECT_TRUE(ended);
}

struct Frame {
    int opcode = 0;
    std::string payload;
};

// Reads whole frames until a close frame, the end, or the wait; false when a
// frame header is not one a server may send (fragmented, masked, reserved bits).
bool read_frames(int fd, std::vector<Frame>* frames) {
    std::string bytes;
    char buf[65536];
    size_t at = 0;
    auto give_up = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < give_up) {
        // Every complete frame in what has arrived.
        for (;;) {
            if (bytes.size() - at < 2) break;
            auto b0 = static_cast<unsigned char>(bytes[at]);
            auto b1 = static_cast<unsigned char>(bytes[at + 1]);
            if ((b0 & 0xF0) != 0x80 || (b1 & 0x80) != 0) return false;
            size_t head = 2;
            uint64_t size = b1 & 0x7F;
            if (size >= 126) {
                size_t extra = size == 126 ? 2 : 8;
                if (bytes.size() - at < 2 + extra) break;
                size = 0;
                for (size_t i = 0; i < extra; ++i) size = size << 8 | static_cast<unsigned char>(bytes[at + 2 + i]);
                head += extra;
            }
            if (bytes.size() - at < head + size) break;
            frames->push_back({b0 & 0x0F, bytes.substr(at + head, size)});
            at += head + size;
            if (frames->back().opcode == 0x8) return true;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) != 1) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return true;
        bytes.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// Many messages waiting leave framed together; a ping that arrives while they
// are being written is answered between two of them, and the close frame
// follows the last.
TEST(WsServerTest, MessagesWrittenTogetherKeepTheirFramesWhole) {
    Running running({});
    int fd = connect_to(running.server.port());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(handshake(fd, "").rfind("HTTP/1.1 101", 0), 0u);
    struct Sent {
        size_t size;
        bool binary;
    };
    // Every length form of the header, and far more than the socket holds.
    std::vector<Sent> sent = {{0, false}, {1, true}, {125, false}, {126, true}, {65535, false}, {65536, true}};
    for (int i = 0; i < 60; ++i) sent.push_back({static_cast<size_t>(1000 + 97 * i + (i % 3) * 90000), i % 2 == 0});
    auto payload = [](size_t index, size_t size) {
        std::string text(size, '\0');
        for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (index * 7 + i) % 26);
        return text;
    };
    // Queued on the server's loop once it has finished the handshake (the
    // answer may reach the peer before the loop has marked it open).
    std::promise<bool> queued;
    std::function<void()> queue_all = [&] {
        if (!running.server.is_open(1)) return boost::asio::post(running.io, queue_all);
        bool all = true;
        for (size_t i = 0; i < sent.size(); ++i)
            all &= running.server.send(1, payload(i, sent[i].size), sent[i].binary, SIZE_MAX);
        running.server.close(1, 1000, "bye");
        queued.set_value(all);
    };
    boost::asio::post(running.io, queue_all);
    ASSERT_TRUE(queued.get_future().get());
    // A masked ping while the writes are stuck on a peer that reads nothing yet.
    const unsigned char ping[] = {0x89, 0x82, 1, 2, 3, 4, 'h' ^ 1, 'i' ^ 2};
    ASSERT_EQ(::send(fd, ping, sizeof ping, 0), static_cast<ssize_t>(sizeof ping));
    std::vector<Frame> frames;
    ASSERT_TRUE(read_frames(fd, &frames)) << "a frame header that a server never sends";
    ::close(fd);
    std::vector<Frame> data;
    int pongs = 0;
    for (const Frame& f : frames) {
        if (f.opcode == 0xA) {
            ++pongs;
            EXPECT_EQ(f.payload, "hi");
        } else if (f.opcode == 0x1 || f.opcode == 0x2) {
            data.push_back(f);
        }
    }
    EXPECT_EQ(pongs, 1);
    ASSERT_EQ(data.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data[i].opcode, sent[i].binary ? 0x2 : 0x1);
        EXPECT_TRUE(data[i].payload == payload(i, sent[i].size));
    }
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().opcode, 0x8);
    EXPECT_EQ(frames.back().payload.substr(2), "bye");
}

}  // namespace
}  // namespace qel
