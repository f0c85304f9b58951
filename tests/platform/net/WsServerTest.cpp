// The transport against raw sockets: what a browser's handshake gets, and
// what happens to a peer that goes silent.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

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

}  // namespace
}  // namespace qel
