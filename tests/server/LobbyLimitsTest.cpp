// Limits of the server against real sockets: output that stays bounded
// whatever the readers do, places freed from peers that go silent, idle
// connections, addresses, relay rates, browser handshakes, TLS settings and
// the request bucket.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include "server/LobbyHarness.h"

namespace qel::test {
namespace {

using LobbyLimitsTest = LobbyTest;
using Clock = std::chrono::steady_clock;

// An account whose profile answer is about 100 KB.
void write_heavy(LobbyHarness& lobby) {
    json history = json::array();
    for (int i = 0; i < 800; ++i) history.push_back({{"vs", std::string(100, 'v')}, {"won", true}});
    lobby.write_account({{"name", "Heavy"}, {"history", history}});
}

// A logged-in peer with a tiny receive buffer that has stopped reading.
std::unique_ptr<Peer> stuck_reader(LobbyTest& test, const std::string& name, const std::string& from,
                                   std::function<std::unique_ptr<Peer>(const std::string&, WsClientOptions)> peer) {
    (void)test;
    WsClientOptions options;
    options.receive_buffer_bytes = 4096;
    auto p = peer(from, options);
    p->register_user(name);
    p->settle();
    p->ws.pause_reading(true);
    return p;
}

void idle(Peer& p, std::chrono::milliseconds how_long) {
    p.ws.wait_until([] { return false; }, how_long);
}

TEST_F(LobbyLimitsTest, StuckReadersKeepTheServersOutputBounded) {
    write_heavy(lobby);
    start();
    auto make = [this](const std::string& from, WsClientOptions options) { return peer(from, options); };
    const int READERS = 4, ASKS = 100;
    std::vector<std::unique_ptr<Peer>> readers;
    for (int r = 0; r < READERS; ++r) {
        readers.push_back(stuck_reader(*this, "Stuck" + std::to_string(r), "127.0.0.1", make));
        // 10 MB of answers asked for by each, well within a connection's cap.
        for (int i = 0; i < ASKS; ++i) readers.back()->send({{"t", "profile"}, {"user", "Heavy"}});
    }
    for (auto& r : readers) idle(*r, 400ms);
    // Each reader's requests wait once about a megabyte is queued for it.
    EXPECT_LT(lobby.server().queued_peak(), size_t(12) << 20);
    EXPECT_GT(lobby.server().queued_peak(), size_t(1) << 20);
    // Nothing is lost: once they read again every answer comes.
    for (auto& r : readers) {
        r->ws.pause_reading(false);
        int answers = 0;
        while (answers < ASKS && !r->wait_for("profile", 10s).is_discarded()) ++answers;
        EXPECT_EQ(answers, ASKS);
        EXPECT_TRUE(r->ws.is_open());
    }
}

// With its own requests not held back, a reader that stops reading passes a
// bound and is closed: the budget of all connections, or the cap of lobby
// messages for one, each well below the cap of a connection in all.
TEST_F(LobbyLimitsTest, BudgetAndLobbyMessageCapCloseAReaderTooFarBehind) {
    for (bool budget : {true, false}) {
        LobbyHarness server(budget ? "budget" : "text-cap");
        write_heavy(server);
        server.config.read_pause_bytes = size_t(1) << 30;
        if (budget) server.config.out_budget = size_t(3) << 20;
        else server.config.out_text_max = size_t(2) << 20;
        ASSERT_TRUE(server.start());
        Peer reader;
        WsClientOptions options;
        options.receive_buffer_bytes = 4096;
        ASSERT_TRUE(reader.connect(server.url(), options));
        reader.register_user("Reader");
        reader.settle();
        reader.ws.pause_reading(true);
        for (int i = 0; i < 80; ++i) reader.send({{"t", "profile"}, {"user", "Heavy"}});
        // 8 MB asked for, of which the paused reader's sockets hold about
        // 2 MB: the server must queue past the bound, however fast either
        // side runs. Reading resumes once it has given up on the reader.
        EXPECT_TRUE(reader.ws.wait_until([&] { return server.server().closed_behind() > 0; }, 30s)) << budget;
        reader.ws.pause_reading(false);
        EXPECT_TRUE(reader.wait_closed(10s)) << budget;
        EXPECT_EQ(reader.ws.close_code(), 1008) << budget;
        EXPECT_EQ(reader.ws.close_reason(), "Too far behind.") << budget;
        EXPECT_LE(server.server().queued_peak(), size_t(6) << 20) << budget;
    }
}

// What each connection leaves in the transport (below out_soft, so never in
// the server's own queue) counts against the budget too.
TEST_F(LobbyLimitsTest, TheBudgetHoldsForBytesLeftInTheTransport) {
    write_heavy(lobby);
    lobby.config.out_soft = size_t(2) << 20;
    lobby.config.out_budget = size_t(1) << 19;
    lobby.config.read_pause_bytes = size_t(1) << 30;
    start();
    auto make = [this](const std::string& from, WsClientOptions options) { return peer(from, options); };
    const int READERS = 6, ASKS = 30;
    std::vector<std::unique_ptr<Peer>> readers;
    for (int r = 0; r < READERS; ++r) {
        readers.push_back(stuck_reader(*this, "Stuck" + std::to_string(r), "127.0.0." + std::to_string(20 + r), make));
        // About 3 MB each, of which the sockets hold about 2 MB: the rest
        // stays below out_soft, in the transport.
        for (int i = 0; i < ASKS; ++i) readers.back()->send({{"t", "profile"}, {"user", "Heavy"}});
    }
    // 18 MB asked for and at most about 13 MB in the sockets: the budget
    // is reached whatever the speed.
    auto give_up = Clock::now() + 30s;
    while (lobby.server().queued_peak() <= lobby.config.out_budget && Clock::now() < give_up) {
        for (auto& r : readers) idle(*r, 10ms);
    }
    EXPECT_GT(lobby.server().queued_peak(), lobby.config.out_budget);
    for (auto& r : readers) idle(*r, 100ms);
    for (auto& r : readers) {
        r->ws.pause_reading(false);
        int answers = 0;
        while (answers < ASKS && !r->wait_for("profile", 10s).is_discarded()) ++answers;
    }
    // Past the budget, each reader adds at most the answer that finds it
    // behind, and one more if nothing of its own was waiting then.
    EXPECT_LT(lobby.server().queued_peak(), lobby.config.out_budget + 2 * READERS * (size_t(128) << 10));
}

TEST_F(LobbyLimitsTest, APlaceClosedTooFarBehindIsFreedWhileThePeerStaysSilent) {
    write_heavy(lobby);
    lobby.config.out_max = 1 << 20;
    lobby.config.read_pause_bytes = size_t(1) << 30;
    lobby.config.close_grace = 300ms;
    lobby.config.per_address_max = 1;
    start();
    auto make = [this](const std::string& from, WsClientOptions options) { return peer(from, options); };
    auto silent = stuck_reader(*this, "Silent", "127.0.0.77", make);
    for (int i = 0; i < 60; ++i) silent->send({{"t", "profile"}, {"user", "Heavy"}});
    // The silent peer never reads again; its close frame cannot get through.
    // Its place is freed anyway, so the same address gets in again.
    bool in = false;
    auto give_up = Clock::now() + 10s;
    while (!in && Clock::now() < give_up) {
        Peer next;
        WsClientOptions options;
        options.local_address = "127.0.0.77";
        next.ws.connect(lobby.url(), options);
        next.ws.wait_until([&] { return next.ws.is_open() || next.ws.is_closed(); }, 2s);
        // Refused connections open and are closed at once: only a welcome
        // tells that the server took it.
        if (next.ws.is_open()) {
            next.send({{"t", "hello"}});
            in = !next.wait_for("welcome", 1s).is_discarded();
        }
        if (!in) idle(next, 100ms);
    }
    EXPECT_TRUE(in);
}

TEST_F(LobbyLimitsTest, AConnectionThatDoesNotLogInIsClosed) {
    lobby.config.login_timeout = 600ms;
    start();
    auto member = player("Member");
    auto lurker = peer();
    EXPECT_TRUE(lurker->wait_closed(10s));
    EXPECT_EQ(lurker->ws.close_code(), 1008);
    EXPECT_EQ(lurker->ws.close_reason(), "Took too long to log in.");
    // Logged-in connections stay, and so does one that logs out, for a while.
    EXPECT_FALSE(member->settle().empty() && !member->ws.is_open());
    EXPECT_TRUE(member->ws.is_open());
}

TEST_F(LobbyLimitsTest, Ipv6PeersCountUnderTheirPrefix) {
    lobby.config.per_address_max = 2;
    start();
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<Peer>();
        WsClientOptions options;
        options.local_address = "::1";
        ASSERT_TRUE(p->connect(lobby.url("[::1]"), options)) << p->ws.error();
        peers.push_back(std::move(p));
    }
    Peer extra;
    WsClientOptions options;
    options.local_address = "::1";
    extra.ws.connect(lobby.url("[::1]"), options);
    bool welcomed = false;
    if (extra.ws.wait_until([&] { return extra.ws.is_open() || extra.ws.is_closed(); }, 5s) && extra.ws.is_open()) {
        extra.send({{"t", "hello"}});
        welcomed = !extra.wait_for("welcome", 1s).is_discarded();
    }
    EXPECT_FALSE(welcomed);
    // IPv4 peers are another address.
    EXPECT_TRUE(peer("127.0.0.1")->ws.is_open());
}

TEST_F(LobbyLimitsTest, RelayFramesKeepToTheSendersByteRate) {
    lobby.config.relay_bytes_per_second = 100000;
    lobby.config.relay_burst_bytes = 50000;
    start();
    auto sender = player("Sender");
    sender->send({{"t", "relay_open"}});
    int64_t room = sender->wait_for("relay_ok")["room"];
    auto member = player("Member");
    member->send({{"t", "relay_join"}, {"room", room}});
    ASSERT_EQ(member->wait_for("relay_ok")["t"], "relay_ok");
    member->settle();
    const int FRAMES = 15;  // 150 KB: the burst, then 100 KB at the rate
    for (int i = 0; i < FRAMES; ++i) {
        std::string body = std::to_string(i);
        body.resize(10000, '.');
        sender->send_frame(0, body);
    }
    Clock::time_point first{}, last{};
    int got = 0;
    bool in_order = true;
    while (got < FRAMES) {
        auto frame = member->wait_frame(5s);
        if (!frame) break;
        if (got == 0) first = Clock::now();
        last = Clock::now();
        if (std::stoi(frame->substr(4)) != got) in_order = false;
        ++got;
    }
    EXPECT_EQ(got, FRAMES);
    EXPECT_TRUE(in_order);
    // Nine frames past the burst at 10 KB each take about 0.9 s.
    EXPECT_GE(std::chrono::duration<double>(last - first).count(), 0.6);
    EXPECT_TRUE(sender->ws.is_open());
}

// Sends an upgrade request on a raw socket; returns the status line.
std::string raw_handshake(uint16_t port, const std::string& extra_headers) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
                              extra_headers + "\r\n";
        ::send(fd, request.data(), request.size(), 0);
        char buf[512];
        while (answer.find("\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) != 1) break;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            answer.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return answer.substr(0, answer.find("\r\n"));
}

TEST_F(LobbyLimitsTest, PlainModeRefusesAHandshakeFromABrowserPage) {
    start();
    EXPECT_EQ(raw_handshake(lobby.port(), "Origin: http://127.0.0.1:8000\r\n"), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(raw_handshake(lobby.port(), "Origin: null\r\n"), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(raw_handshake(lobby.port(), ""), "HTTP/1.1 101 Switching Protocols");
    EXPECT_TRUE(peer()->ws.is_open());
}

// A TLS client on a blocking socket with the given highest version and TLS
// 1.2 suites.
struct TlsProbe {
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    int fd = -1;
    bool connected = false;

    TlsProbe(uint16_t port, int max_version, const char* suites) {
        // A refused connection is cut before the hello is written.
        ::signal(SIGPIPE, SIG_IGN);
        ctx = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, nullptr);
        SSL_CTX_set_max_proto_version(ctx, max_version);
        if (suites) SSL_CTX_set_cipher_list(ctx, suites);
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval wait{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
        ssl = SSL_new(ctx);
        SSL_set_fd(ssl, fd);
        connected = SSL_connect(ssl) == 1;
        ERR_clear_error();
    }
    ~TlsProbe() {
        if (ssl) SSL_free(ssl);
        if (fd >= 0) ::close(fd);
        SSL_CTX_free(ctx);
    }
};

TEST_F(LobbyLimitsTest, TlsTakesOnlyForwardSecretSuitesAndNoRenegotiation) {
    lobby.use_tls();
    start();
    // Suites without an ephemeral key exchange, or without AEAD, are refused.
    for (const char* suites : {"AES128-GCM-SHA256:AES256-GCM-SHA384", "ECDHE-RSA-AES128-SHA256", "AES128-SHA"}) {
        TlsProbe probe(lobby.port(), TLS1_2_VERSION, suites);
        EXPECT_FALSE(probe.connected) << suites;
    }
    for (const char* suites : {"ECDHE-RSA-AES128-GCM-SHA256", "ECDHE-RSA-CHACHA20-POLY1305"}) {
        TlsProbe probe(lobby.port(), TLS1_2_VERSION, suites);
        EXPECT_TRUE(probe.connected) << suites;
    }
    // A client that speaks TLS 1.3 gets it.
    {
        TlsProbe probe(lobby.port(), 0, nullptr);
        ASSERT_TRUE(probe.connected);
        EXPECT_EQ(SSL_version(probe.ssl), TLS1_3_VERSION);
    }
    // A renegotiation is refused.
    {
        TlsProbe probe(lobby.port(), TLS1_2_VERSION, "ECDHE-RSA-AES128-GCM-SHA256");
        ASSERT_TRUE(probe.connected);
        bool renegotiated = SSL_renegotiate(probe.ssl) == 1 && SSL_do_handshake(probe.ssl) == 1;
        ERR_clear_error();
        EXPECT_FALSE(renegotiated);
    }
    EXPECT_TRUE(peer()->ws.is_open());
}

TEST_F(LobbyLimitsTest, TlsHandshakesFromOneAddressAreRateLimited) {
    lobby.use_tls();
    lobby.config.handshake_burst = 3;
    lobby.config.handshakes_per_second = 0.01;
    start();
    int served = 0;
    for (int i = 0; i < 6; ++i) {
        TlsProbe probe(lobby.port(), 0, nullptr);
        served += probe.connected ? 1 : 0;
    }
    EXPECT_EQ(served, 3);
    // Another address has its own allowance.
    EXPECT_TRUE(peer("127.0.0.2")->ws.is_open());
}

TEST_F(LobbyLimitsTest, StateChangingSpamIsThrottled) {
    start();
    auto observer = player("Observer");
    auto spammer = player("Spammer");
    const int LOOPS = 200;
    for (int i = 0; i < LOOPS; ++i)
        spammer->send({{"t", "set_outfit"}, {"outfit", {{"original", {{"robe", i % 7}}}}}});
    std::vector<json> answers = spammer->settle();
    size_t refused = 0;
    for (const json& m : of_type(answers, "error")) refused += m.value("reason", "") == "Too many requests. Wait a moment.";
    EXPECT_GE(refused, size_t(LOOPS - 40));
    // What is not state-changing is still answered.
    spammer->send({{"t", "profile"}, {"user", "Observer"}});
    EXPECT_FALSE(spammer->wait_for("profile").is_discarded());
    size_t deltas = of_type(observer->settle(), "online_delta").size();
    EXPECT_LE(deltas, 40u);
    EXPECT_GE(deltas, 1u);
}

TEST_F(LobbyLimitsTest, ALoginLogoutLoopIsThrottled) {
    lobby.write_account(LobbyHarness::account("Looper"));
    start();
    auto observer = player("Observer");
    auto looper = peer();
    const int LOOPS = 100;
    for (int i = 0; i < LOOPS; ++i) {
        looper->send({{"t", "login"}, {"user", "Looper"}, {"pass", "secret1"}});
        looper->send({{"t", "logout"}});
    }
    std::vector<json> answers = looper->settle();
    size_t refused = 0;
    for (const json& m : of_type(answers, "auth_error")) refused += m.value("reason", "") == "Too many requests. Wait a moment.";
    EXPECT_GE(refused, 50u);
    size_t joined = 0;
    for (const json& m : of_type(observer->settle(), "chat"))
        joined += m.value("text", "") == "Looper joined the lobby.";
    EXPECT_LE(joined, 20u);
    EXPECT_GE(joined, 1u);
}

}  // namespace
}  // namespace qel::test
