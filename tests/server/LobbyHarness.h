#pragma once
// A real lobby server on a free loopback port, run on its own thread, and a
// WebSocket peer that speaks JSON to it. Waits poll with a time limit; no
// test sleeps.

#include <chrono>
#include <deque>
#include <optional>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/net/WsClient.h"
#include "server/LobbyConfig.h"
#include "server/LobbyServer.h"

namespace qel::test {

using nlohmann::json;
using namespace std::chrono_literals;

// A fresh folder under the test output folder.
std::filesystem::path fresh_dir(const std::string& name);
void write_text(const std::filesystem::path& path, const std::string& text);
std::string read_text(const std::filesystem::path& path);
json read_json(const std::filesystem::path& path);

class LobbyHarness {
public:
    explicit LobbyHarness(const std::string& name);
    ~LobbyHarness();

    LobbyConfig config;

    // Makes a key and certificate in the data folder and serves TLS with them.
    void use_tls();
    bool start();
    void stop();
    void restart();

    std::string url(const std::string& host = "127.0.0.1") const;
    uint16_t port() const { return _server ? _server->port() : 0; }
    LobbyServer& server() { return *_server; }
    std::filesystem::path data_dir() const { return config.data_dir; }
    std::string cert_pem() const;
    // Writes an account file the way the server does.
    void write_account(const json& record);
    // An account record whose password is the peers' default, "secret1".
    static json account(const std::string& name, const json& extra = json::object());
    // The salt, hash and round count of a password as the server stores them.
    static json password_fields(const std::string& password = "secret1", int iterations = 1000);
    json account_file(const std::string& lower_name) const;
    // Returns once the server has run a whole pass of its loop after this
    // call (what a pass sends, such as the games list, has then gone out).
    void wait_pass();

private:
    std::unique_ptr<LobbyServer> _server;
    std::thread _thread;
};

class Peer {
public:
    Peer() = default;
    bool connect(const std::string& url, WsClientOptions options = {});
    void send(const json& msg);
    void send_raw(const std::string& text);

    // The next message of this type (earlier ones of other types are kept in
    // seen), or a discarded value when none comes in time.
    json wait_for(const std::string& type, std::chrono::milliseconds timeout = 5s);
    // Every message that arrives before the answer to a probe; the server
    // handles one connection's messages in order, so anything an earlier
    // message caused comes first.
    std::vector<json> settle();
    bool wait_closed(std::chrono::milliseconds timeout = 5s);

    // register/login helpers: true on auth_ok
    json register_user(const std::string& user, const std::string& pass = "secret1", bool remember = false);
    json login(const std::string& user, const std::string& pass = "secret1", bool remember = false);

    // The next presence delta that sets the named account's entry; the entry,
    // or a discarded value when none comes in time.
    json wait_presence(const std::string& name, std::chrono::milliseconds timeout = 5s);

    // The next binary frame, or nothing in time.
    std::optional<std::string> wait_frame(std::chrono::milliseconds timeout = 2s);
    // A relay frame: the destination as 32-bit little endian, then the payload.
    void send_frame(int32_t dest, const std::string& payload);

    std::deque<std::string> frames;  // binary messages not taken yet
    std::string build = "test";  // sent in "hello"
    json welcome;
    std::vector<json> seen;  // messages taken while waiting for another type
    std::function<void()> before_settle;  // run first by settle()
    WsClient ws;

private:
    bool _take(json* out);
};

// The sender's peer id in the first four bytes of a relayed frame.
int32_t frame_peer(const std::string& frame);

// Waits for a condition with a time limit; true when it held in time.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);

// Returns the messages of one type among a list.
std::vector<json> of_type(const std::vector<json>& messages, const std::string& type);

// A test with its own server (data folder named after the test).
class LobbyTest : public ::testing::Test {
protected:
    LobbyHarness lobby{::testing::UnitTest::GetInstance()->current_test_info()->name()};

    void start() { ASSERT_TRUE(lobby.start()); }
    // A connection from the given loopback source address.
    std::unique_ptr<Peer> peer(const std::string& from = "127.0.0.1", WsClientOptions options = {});
    // A connection logged in under a new account.
    std::unique_ptr<Peer> player(const std::string& name, const std::string& from = "127.0.0.1");
};

}  // namespace qel::test
