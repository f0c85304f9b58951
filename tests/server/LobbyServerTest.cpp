// The server process against real sockets: size rules, dispatch before and
// after login, the connection limits, TLS, back-pressure, the account store
// across a restart, and the local-address rule of plain mode.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <future>

#include "server/LobbyAddress.h"
#include "server/LobbyHarness.h"
#include "server/LobbyJson.h"
#include "server/LobbyText.h"
#include "server/PasswordHasher.h"

namespace qel::test {
namespace {

using LobbyServerTest = LobbyTest;

int mode_of(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 0777);
}

// A chat message padded with blanks to exactly `chars` characters.
std::string padded(const std::string& prefix, size_t chars) {
    std::string text = prefix;
    std::string tail = "\"}";
    text += std::string(chars - prefix.size() - tail.size(), ' ');
    return text + tail;
}

TEST_F(LobbyServerTest, DispatchBeforeAndAfterLogin) {
    start();
    auto a = peer();
    EXPECT_EQ(a->welcome["v"], 1);
    EXPECT_EQ(a->welcome["motd"], "Welcome to Qel!");
    EXPECT_EQ(a->welcome["secure"], false);
    EXPECT_EQ(a->welcome["relay"], true);
    EXPECT_TRUE(a->welcome["tuning"].is_object());

    // Not objects, or not JSON: no answer at all.
    a->send_raw("[1, 2]");
    a->send_raw("not json");
    a->send_raw("\"text\"");
    EXPECT_TRUE(a->settle().empty());

    a->send({{"t", "chat"}, {"text", "hi"}});
    a->send({{"t", "no_such_type"}});
    auto before = a->settle();
    ASSERT_EQ(before.size(), 2u);
    for (const auto& m : before) EXPECT_EQ(m.value("reason", ""), "Log in first.");

    a->register_user("Alice");
    a->settle();
    a->send({{"t", "no_such_type"}});
    a->send({{"t", 5}});
    EXPECT_TRUE(a->settle().empty());
}

TEST_F(LobbyServerTest, TextSizeRules) {
    start();
    auto a = player("Alice");
    // Exactly 12000 characters is read; one more is dropped. Characters, not bytes.
    std::string prefix = "{\"t\":\"chat\",\"text\":\"\xc3\xa9";  // 22 bytes, 21 characters
    std::string at_limit = padded(prefix, 12000 + 1);            // one extra byte for the two-byte character
    ASSERT_EQ(LobbyText::length(at_limit), 12000u);
    a->send_raw(at_limit);
    EXPECT_EQ(of_type(a->settle(), "chat").size(), 1u);
    a->send_raw(padded(prefix, 12002));
    EXPECT_TRUE(of_type(a->settle(), "chat").empty());

    // Long texts are taken only as log reports, with the type written tightly.
    std::string report = "{\"t\":\"log_report\",\"data\":\"" + std::string(150000, 'A') + "\"}";
    a->send_raw(report);
    std::string loose = "{\"t\": \"log_report\",\"data\":\"" + std::string(150000, 'A') + "\"}";
    a->send_raw(loose);
    std::string disguised = "{\"t\":\"chat\",\"x\":\"\\\"t\\\":\\\"log_report\\\"\",\"text\":\"" +
                            std::string(13000, 'a') + "\"}";
    a->send_raw(disguised);
    auto answers = a->settle();
    EXPECT_TRUE(of_type(answers, "chat").empty());
    // Only the tight report is read (and answered, as an unreadable log).
    // Reports are read off the loop, so the answer may come after the probe's.
    auto notices = of_type(answers, "notice");
    if (notices.empty()) {
        const json late = a->wait_for("notice");
        if (!late.is_discarded()) notices.push_back(late);
        for (const json& more : of_type(a->settle(), "notice")) notices.push_back(more);
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]["text"], "The log could not be read by the server.");
}

TEST_F(LobbyServerTest, ConnectionLimits) {
    lobby.config.max_clients = 2;
    start();
    auto a = peer();
    auto b = peer();
    Peer c;
    c.ws.connect(lobby.url());
    EXPECT_TRUE(c.ws.wait_until([&] { return c.ws.is_closed(); }, 5s));
    EXPECT_FALSE(a->settle().empty() && !a->ws.is_open());
    b->ws.close();
    b->wait_closed();
    // A freed place is taken again.
    Peer d;
    EXPECT_TRUE(d.ws.connect(lobby.url()) && d.ws.wait_until([&] { return d.ws.is_open() || d.ws.is_closed(); }, 5s));
    for (int i = 0; i < 50 && !d.ws.is_open(); ++i) {
        d.ws.wait_until([&] { return false; }, 20ms);
        d.ws.connect(lobby.url());
        d.ws.wait_until([&] { return d.ws.is_open() || d.ws.is_closed(); }, 5s);
    }
    EXPECT_TRUE(d.ws.is_open());
}

TEST_F(LobbyServerTest, AtMostSixteenConnectionsPerAddress) {
    start();
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < 16; ++i) peers.push_back(peer("127.0.0.9"));
    Peer extra;
    WsClientOptions options;
    options.local_address = "127.0.0.9";
    extra.ws.connect(lobby.url(), options);
    EXPECT_TRUE(extra.ws.wait_until([&] { return extra.ws.is_closed(); }, 5s));
    // Other addresses are not affected.
    EXPECT_TRUE(peer("127.0.0.10")->ws.is_open());
}

TEST_F(LobbyServerTest, TlsServesWssOnly) {
    lobby.use_tls();
    start();
    auto a = peer();
    EXPECT_EQ(a->welcome["secure"], true);
    EXPECT_EQ(a->register_user("Secure").value("t", ""), "auth_ok");

    // Plain WebSocket to a TLS port does not get through.
    Peer plain;
    std::string url = lobby.url();
    plain.ws.connect("ws://" + url.substr(std::string("wss://").size()));
    plain.ws.wait_until([&] { return plain.ws.is_open() || plain.ws.is_closed(); }, 5s);
    EXPECT_FALSE(plain.ws.is_open());
    // A client that trusts another certificate refuses the server.
    Peer wary;
    WsClientOptions options;
    wary.ws.connect(lobby.url(), options);
    wary.ws.wait_until([&] { return wary.ws.is_open() || wary.ws.is_closed(); }, 5s);
    EXPECT_FALSE(wary.ws.is_open());
}

// A TCP peer that connects and says nothing; true when the server hangs up
// within the wait.
bool silent_peer_is_cut(uint16_t port, int wait_ms) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return false;
    }
    pollfd p{fd, POLLIN, 0};
    bool cut = false;
    if (::poll(&p, 1, wait_ms) == 1) {
        char byte;
        cut = ::recv(fd, &byte, 1, 0) <= 0;
    }
    ::close(fd);
    return cut;
}

TEST_F(LobbyServerTest, HandshakesThatNeverFinishTimeOut) {
    for (bool tls : {false, true}) {
        LobbyHarness server(tls ? "silent-tls" : "silent-plain");
        if (tls) server.use_tls();
        server.config.handshake_timeout = 300ms;
        ASSERT_TRUE(server.start());
        EXPECT_TRUE(silent_peer_is_cut(server.port(), 5000)) << (tls ? "TLS" : "WebSocket");
    }
}

TEST_F(LobbyServerTest, SlowReaderIsClosedTooFarBehind) {
    // A profile answer of about 100 KB, asked for many times by a peer that
    // reads nothing.
    json history = json::array();
    for (int i = 0; i < 800; ++i) history.push_back({{"vs", std::string(100, 'v')}, {"won", true}});
    lobby.write_account({{"name", "Heavy"}, {"history", history}});
    lobby.config.out_max = 1 << 20;
    // Its own requests would otherwise wait once a little is queued for it.
    lobby.config.read_pause_bytes = size_t(1) << 26;
    start();
    auto fast = player("Fast");
    WsClientOptions options;
    options.receive_buffer_bytes = 4096;
    auto slow = peer("127.0.0.1", options);
    slow->register_user("Slow");
    slow->settle();
    slow->ws.pause_reading(true);
    for (int i = 0; i < 60; ++i) slow->send({{"t", "profile"}, {"user", "Heavy"}});
    // Let the requests go out while nothing is read.
    slow->ws.wait_until([] { return false; }, 1500ms);
    slow->ws.pause_reading(false);
    EXPECT_TRUE(slow->wait_closed(10s));
    EXPECT_EQ(slow->ws.close_code(), 1008) << slow->ws.error();
    EXPECT_EQ(slow->ws.close_reason(), "Too far behind.");
    // Everyone else is unaffected.
    fast->send({{"t", "profile"}, {"user", "Heavy"}});
    EXPECT_FALSE(fast->wait_for("profile").is_discarded());
}

// The hashing worker held by the test until it lets go (or the test ends),
// so a login's hash waits for as long as the test needs on any machine.
class HeldWorker {
public:
    explicit HeldWorker(PasswordHasher& hasher) {
        std::shared_future<void> go = _go.get_future().share();
        hasher.submit(
            [this, go] {
                _holding = true;
                go.wait();
            },
            [] {});
    }
    ~HeldWorker() { release(); }
    bool holding() const { return _holding; }
    void release() {
        if (!_released) _go.set_value();
        _released = true;
    }

private:
    std::promise<void> _go;
    std::atomic<bool> _holding{false};
    bool _released = false;
};

TEST_F(LobbyServerTest, ReadingPausesOnBytesWhileAHashRuns) {
    lobby.config.hash_threads = 1;
    start();
    HeldWorker worker(lobby.server().hasher());
    auto a = peer();
    ASSERT_TRUE(a->ws.wait_until([&] { return worker.holding(); }, 30s));
    a->send({{"t", "login"}, {"user", "Nobody"}, {"pass", "whatever"}});
    // 12 MB behind the hash in fewer messages than the count that pauses
    // reading: the server must not take it all in.
    std::string big = "{\"t\":\"chat\",\"text\":\"" + std::string(200000, 'a') + "\"}";
    for (int i = 0; i < 60; ++i) a->send_raw(big);
    EXPECT_FALSE(a->ws.wait_until([&] { return a->ws.waiting_bytes() == 0; }, 1500ms));
    EXPECT_EQ(lobby.server().hashes_in_flight(), 2) << "the held job and the login's hash";
    // Once the hash is done the rest is read, in order.
    worker.release();
    EXPECT_FALSE(a->wait_for("auth_error", 60s).is_discarded());
    EXPECT_TRUE(a->ws.wait_until([&] { return a->ws.waiting_bytes() == 0; }, 30s));
    EXPECT_TRUE(a->ws.is_open());
}

TEST_F(LobbyServerTest, AMessageLargerThanTheSocketAllowanceStillLeaves) {
    json history = json::array();
    for (int i = 0; i < 400; ++i) history.push_back({{"vs", std::string(100, 'v')}});
    lobby.write_account({{"name", "Heavy"}, {"history", history}});
    lobby.config.out_soft = 4096;  // far below the answer's 40 KB
    start();
    auto a = player("Asker");
    for (int i = 0; i < 3; ++i) a->send({{"t", "profile"}, {"user", "Heavy"}});
    for (int i = 0; i < 3; ++i) {
        json answer = a->wait_for("profile");
        ASSERT_FALSE(answer.is_discarded()) << i;
        EXPECT_EQ(answer["profile"]["history"].size(), 400u);
    }
}

TEST_F(LobbyServerTest, AccountsSurviveARestart) {
    start();
    {
        auto a = player("Keeper One");
        a->send({{"t", "set_outfit"}, {"outfit", {{"original", {{"robe", 7}}}, {"hair_color", "00ff00"}}}});
        ASSERT_FALSE(a->wait_presence("Keeper One").is_discarded());
        auto b = player("Other");
        b->send({{"t", "friend_request"}, {"user", "keeper one"}});
        b->settle();
    }
    EXPECT_TRUE(std::filesystem::exists(lobby.data_dir() / "accounts" / "keeper%20one.json"));
    EXPECT_EQ(mode_of(lobby.data_dir() / "accounts" / "keeper%20one.json"), 0600);
    EXPECT_EQ(mode_of(lobby.data_dir()), 0700);
    lobby.restart();
    auto a = peer();
    json ok = a->login("KEEPER ONE");
    ASSERT_EQ(ok.value("t", ""), "auth_ok");
    EXPECT_EQ(ok["user"], "Keeper One");
    EXPECT_EQ(ok["outfit"]["original"]["robe"], 7);
    EXPECT_EQ(ok["outfit"]["hair_color"], "00ff00");
    EXPECT_EQ(a->wait_for("friends")["incoming"], json::array({"Other"}));
}

TEST_F(LobbyServerTest, StoreSkipsBrokenFilesAndKeysByName) {
    // The key comes from "name", not from the file name.
    write_text(lobby.data_dir() / "accounts" / "renamed.json",
               json({{"name", "Real Name"}, {"rating", 1600}}).dump());
    write_text(lobby.data_dir() / "accounts" / "broken.json", "{\"name\": ");
    write_text(lobby.data_dir() / "accounts" / "nameless.json", "{\"rating\": 3}");
    write_text(lobby.data_dir() / "accounts" / "array.json", "[]");
    write_text(lobby.data_dir() / "accounts" / "stray.json.tmp", "{\"name\": \"Stray\"}");
    start();
    auto a = player("Looker");
    a->send({{"t", "profile"}, {"user", "real name"}});
    EXPECT_EQ(a->wait_for("profile|error")["profile"]["rating"], 1600);
    a->send({{"t", "profile"}, {"user", "stray"}});
    EXPECT_EQ(a->wait_for("profile|error")["t"], "error");
}

TEST_F(LobbyServerTest, OlderSingleFileIsImportedOnce) {
    write_text(lobby.data_dir() / "accounts" / "both.json", json({{"name", "Both"}, {"rating", 1111}}).dump());
    write_text(lobby.data_dir() / "accounts.json",
               json({{"Both", {{"name", "Both"}, {"rating", 2222}}}, {"solo", {{"rating", 1333}}}}).dump());
    start();
    EXPECT_FALSE(std::filesystem::exists(lobby.data_dir() / "accounts.json"));
    int renamed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(lobby.data_dir())) {
        if (entry.path().filename().string().rfind("accounts.json.imported-", 0) == 0) ++renamed;
    }
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(lobby.account_file("both")["rating"], 2222);
    EXPECT_EQ(lobby.account_file("solo")["name"], "solo");
}

TEST_F(LobbyServerTest, AnImportWhoseRenameFailsIsNotRepeated) {
    json old_one = LobbyHarness::account("Ancient", {{"rating", 1234}});
    write_text(lobby.data_dir() / "accounts.json", json({{"Ancient", old_one}}).dump());
    // The renamed file's place is taken by folders for the next few seconds.
    int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (int64_t t = now; t < now + 10; ++t) {
        auto blocker = lobby.data_dir() / ("accounts.json.imported-" + std::to_string(t));
        std::filesystem::create_directories(blocker / "full");
    }
    start();
    ASSERT_TRUE(std::filesystem::exists(lobby.data_dir() / "accounts.json"));
    EXPECT_EQ(lobby.account_file("ancient")["rating"], 1234);
    {
        auto a = peer();
        ASSERT_EQ(a->login("Ancient").value("t", ""), "auth_ok");
        a->send({{"t", "set_outfit"}, {"outfit", {{"original", {{"hat", 5}}}}}});
        ASSERT_FALSE(a->wait_presence("Ancient").is_discarded());
    }
    lobby.restart();
    // The newer account file stands; the old single file was not read again.
    EXPECT_EQ(lobby.account_file("ancient")["outfit"]["original"]["hat"], 5);
}

TEST_F(LobbyServerTest, FailedSaveIsReportedAndRetried) {
    start();
    auto a = player("Saver");
    // The account file's place is taken by a folder: the save cannot replace it.
    auto file = lobby.data_dir() / "accounts" / "saver.json";
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "blocker");
    a->send({{"t", "set_outfit"}, {"outfit", {{"original", {{"robe", 9}}}}}});
    json err = a->wait_for("error");
    EXPECT_EQ(err.value("reason", ""), "The server could not save your account. It will keep trying.");
    std::filesystem::remove_all(file);
    // The loop tries again about once a second.
    for (int i = 0; i < 100 && !std::filesystem::is_regular_file(file); ++i) a->ws.wait_until([] { return false; }, 50ms);
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(read_json(file)["outfit"]["original"]["robe"], 9);
}

// A change whose save failed is not left to the once-a-second retry alone:
// the next save of any account writes it, and so does the server's stop.
TEST_F(LobbyServerTest, AFailedSaveIsWrittenByTheNextSaveAndAtTheStop) {
    lobby.config.coalesced_save_delay = std::chrono::milliseconds(0);
    start();
    auto saver = player("Saver");
    auto other = player("Other");
    const auto file = lobby.data_dir() / "accounts" / "saver.json";
    const auto fail_once = [&](int robe) {
        std::filesystem::remove_all(file);
        std::filesystem::create_directories(file / "blocker");
        saver->send({{"t", "set_outfit"}, {"outfit", {{"original", {{"robe", robe}}}}}});
        EXPECT_EQ(saver->wait_for("error").value("reason", ""),
                  "The server could not save your account. It will keep trying.");
        std::filesystem::remove_all(file);
    };
    fail_once(9);
    other->send({{"t", "set_outfit"}, {"outfit", {{"original", {{"hat", 3}}}}}});
    ASSERT_FALSE(other->wait_presence("Other").is_discarded());
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "written with the other account's save";
    EXPECT_EQ(read_json(file)["outfit"]["original"]["robe"], 9);

    fail_once(11);
    lobby.restart();
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "written when the server stopped";
    EXPECT_EQ(read_json(file)["outfit"]["original"]["robe"], 11);
}

TEST(LobbyAddressTest, LocalAddressesOfPlainMode) {
    struct Case {
        const char* ip;
        bool local;
    };
    const Case cases[] = {
        {"127.0.0.1", true},     {"::1", true},          {"10.0.0.2", true},       {"192.168.1.5", true},
        {"172.16.0.1", true},    {"172.20.0.1", true},   {"172.31.255.1", true},   {"172.32.0.1", false},
        {"172.15.0.1", false},   {"8.8.8.8", false},     {"::ffff:10.1.2.3", true}, {"::ffff:172.20.0.1", true},
        {"::ffff:8.8.8.8", false}, {"fe80::1", true},    {"2001:db8::1", false},   {"1.127.0.0", false},
        {"172.", false},         {"172.1000.0.1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LobbyAddress::is_local(c.ip), c.local) << c.ip;
}

TEST(LobbyAddressTest, PublicHostForLocalClients) {
    LobbyConfig config;
    config.data_dir = fresh_dir("public-host");
    config.public_host = "203.0.113.9";
    LobbyServer with(config);
    Client home;
    home.ip = "192.168.0.7";
    Client outside;
    outside.ip = "198.51.100.4";
    Client host_itself;
    host_itself.ip = "203.0.113.9";
    EXPECT_EQ(with.game_address(home.ip), "203.0.113.9");
    EXPECT_EQ(with.game_address(outside.ip), "198.51.100.4");
    EXPECT_TRUE(with.near(home));
    EXPECT_TRUE(with.near(host_itself));
    EXPECT_FALSE(with.near(outside));

    config.public_host.clear();
    LobbyServer without(config);
    EXPECT_EQ(without.game_address(home.ip), "192.168.0.7");
    EXPECT_FALSE(without.near(home));
}

TEST(LobbyTextTest, NumbersAreClampedAndDepthIsBounded) {
    json msg = json::parse(R"({"big": 1e300, "neg": -1e300, "huge": 18446744073709551615, "nan": "x", "real": 2.9})");
    EXPECT_EQ(LobbyJson::int_of(msg, "big"), int64_t(1) << 53);
    EXPECT_EQ(LobbyJson::int_of(msg, "neg"), -(int64_t(1) << 53));
    EXPECT_EQ(LobbyJson::int_of(msg, "huge"), int64_t(1) << 53);
    EXPECT_EQ(LobbyJson::int_of(msg, "nan", 7), 7);
    EXPECT_EQ(LobbyJson::int_of(msg, "real"), 2);
    EXPECT_EQ(LobbyJson::int_of(msg, "missing", 60), 60);

    std::string deep(40, '[');
    deep += std::string(40, ']');
    EXPECT_TRUE(LobbyJson::parse(deep).is_discarded());
    std::string shallow(20, '[');
    shallow += std::string(20, ']');
    EXPECT_FALSE(LobbyJson::parse(shallow).is_discarded());
    EXPECT_EQ(LobbyText::first("\xc3\xa9t\xc3\xa9", 2), "\xc3\xa9t");
}

}  // namespace
}  // namespace qel::test
