/*
 * Runs a lobby server on its own thread and drives it from the test's thread through WebSocket
 * peers. A test changes the config first, since start() builds the server from it, and asks for
 * the address afterwards, when the port is known. Whatever a peer receives passes through one
 * function that sets binary frames aside and hands JSON to the caller; the waiting methods keep
 * messages they were not asked for, so nothing is lost between waits. settle() is what makes tests
 * repeatable: it lets the server's loop pass, sends a second "hello" and collects everything up to
 * the answer.
 */
#include "server/LobbyHarness.h"

#include <atomic>
#include <fstream>
#include <sstream>

#include "platform/crypto/Crypto.h"
#include "platform/io/Base64.h"
#include "server/LobbyCommands.h"

namespace qel::test {

namespace fs = std::filesystem;

// The process id keeps parallel test runs apart and the counter keeps calls within one run apart.
// A folder left by an earlier process with the same id is removed. Only the parent is created; the
// folder itself is left to whoever uses it first.
fs::path fresh_dir(const std::string& name) {
    static std::atomic<int> counter{0};
    fs::path dir = fs::path(QEL_TEST_OUTPUT_DIR) / "server" /
                   (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir.parent_path(), ec);
    return dir;
}

void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Missing, empty or broken files all give a discarded value instead of an exception, so callers
// can test for it with is_discarded().
json read_json(const fs::path& path) {
    return json::parse(read_text(path), nullptr, false);
}

// Port 0 lets the system pick a free one, which port() reports once the server runs. The low round
// count keeps logins quick and equals the default of password_fields().
LobbyHarness::LobbyHarness(const std::string& name) {
    config.data_dir = fresh_dir(name);
    config.port = 0;
    config.hash_rounds = 1000;
    config.hash_threads = 2;
    config.min_match_seconds = 0;  // matches here end as soon as they begin
}

// A std::thread that is still joinable when destroyed ends the whole program, so the server is
// stopped here even when a test returns early.
LobbyHarness::~LobbyHarness() {
    stop();
}

// Call it before start(). The data folder is prepared first because fresh_dir() does not create it
// and the key and certificate are written there. Setting the two paths also switches url() to wss
// and makes LobbyTest::peer() pin the certificate.
void LobbyHarness::use_tls() {
    LobbyCommands::prepare_data_dir(config);
    Crypto::make_self_signed_cert(LobbyCommands::cert_request("127.0.0.1"), (config.data_dir / "key.pem").string(),
                                  (config.data_dir / "cert.pem").string());
    config.tls_key = (config.data_dir / "key.pem").string();
    config.tls_cert = (config.data_dir / "cert.pem").string();
}

std::string LobbyHarness::cert_pem() const {
    return read_text(config.data_dir / "cert.pem");
}

// The server starts on the caller's thread, so a failure is returned directly and the port is
// known by the time this returns; only the loop moves to the new thread. After a failure there is
// no server object, so port() gives 0 and stop() does nothing.
bool LobbyHarness::start() {
    LobbyCommands::prepare_data_dir(config);
    _server = std::make_unique<LobbyServer>(config);
    if (!_server->start()) {
        _server.reset();
        return false;
    }
    _thread = std::thread([this] { _server->run(); });
    return true;
}

void LobbyHarness::stop() {
    if (!_server) return;
    // The order matters: the thread is still inside run() on this object, so it is told to stop,
    // then joined, and only then is the server destroyed.
    _server->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
}

// The data folder is kept, so what the server stored is there for the new one. The port may
// differ, so ask for url() again.
void LobbyHarness::restart() {
    stop();
    start();
}

std::string LobbyHarness::url(const std::string& host) const {
    return std::string(config.tls_key.empty() ? "ws://" : "wss://") + host + ":" + std::to_string(port()) + "/";
}

void LobbyHarness::write_account(const json& record) {
    // The file is named after the lower-case name, while the record inside keeps its capitals:
    // "Alice" is stored under "alice".
    std::string lower = record.value("name", "");
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    write_text(config.data_dir / "accounts" / (AccountStore::encode_name(lower) + ".json"), record.dump(1, '\t'));
}

json LobbyHarness::account(const std::string& name, const json& extra) {
    json record = password_fields();
    record["name"] = name;
    // Merged last, so a test can override any field, the name and the password hash included.
    record.update(extra);
    return record;
}

json LobbyHarness::password_fields(const std::string& password, int iterations) {
    // A new salt each time, so two records with the same password have different hashes. The round
    // count is stored beside them because checking the password has to repeat it.
    std::vector<uint8_t> salt = Crypto::random_bytes(16);
    return {{"salt", Base64::encode(salt)},
            {"hash", Base64::encode(Crypto::pbkdf2_sha256(password, salt, static_cast<uint32_t>(iterations), 32))},
            {"iterations", iterations}};
}

json LobbyHarness::account_file(const std::string& lower_name) const {
    return read_json(config.data_dir / "accounts" / (AccountStore::encode_name(lower_name) + ".json"));
}

void LobbyHarness::wait_pass() {
    if (!_server) return;
    uint64_t start = _server->passes();
    // Two passes, because one may be half done at the time of the call. From a count of 10,
    // reaching 11 may only finish that one; at 12 a whole pass has run since. Without a server, or
    // after 2 seconds, it returns without a failure.
    eventually([&] { return _server->passes() >= start + 2; }, 2s);
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tried before the clock, so one that already holds succeeds even with a
    // timeout of zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

bool Peer::connect(const std::string& url, WsClientOptions options) {
    if (!ws.connect(url, options)) return false;
    // A closed socket ends the wait too, so a refused connection is reported at once and not after
    // 5 seconds; is_open() then tells the two outcomes apart.
    if (!(ws.wait_until([&] { return ws.is_open() || ws.is_closed(); }, 5s) && ws.is_open())) return false;
    // As the game does: "hello" first, so every peer carries the same build.
    send({{"t", "hello"}, {"build", build}, {"version", "1.0"}});
    welcome = wait_for("welcome");
    return !welcome.is_discarded();
}

// The client's loop runs only when asked; a poll hands the message to the
// socket now, so a test that then waits on another peer is not left waiting.
void Peer::send(const json& msg) {
    ws.send_text(msg.dump());
    ws.poll();
}

// Sends the text as it stands, for input that send() could not produce, such as broken JSON.
void Peer::send_raw(const std::string& text) {
    ws.send_text(text);
    ws.poll();
}

// Takes one JSON message and moves the binary ones in front of it to frames, keeping the order
// within each kind. Text that does not parse still counts as a message and comes out as a
// discarded value, which is why callers check is_object().
bool Peer::_take(json* out) {
    auto& inbox = ws.inbox();
    while (!inbox.empty() && inbox.front().binary) {
        frames.push_back(std::move(inbox.front().data));
        inbox.pop_front();
    }
    if (inbox.empty()) return false;
    *out = json::parse(inbox.front().data, nullptr, false);
    inbox.pop_front();
    return true;
}

std::optional<std::string> Peer::wait_frame(std::chrono::milliseconds timeout) {
    ws.wait_until(
        [&] {
            // Frames reach the queue only as a side effect of _take(), so the inbox is drained
            // completely and the JSON met on the way is kept in seen.
            json msg;
            while (_take(&msg)) seen.push_back(std::move(msg));
            return !frames.empty() || ws.is_closed();
        },
        timeout);
    // The queue decides, not the result of the wait: frames that came before the connection closed
    // are still handed out one by one.
    if (frames.empty()) return std::nullopt;
    std::string frame = std::move(frames.front());
    frames.pop_front();
    return frame;
}

void Peer::send_frame(int32_t dest, const std::string& payload) {
    std::string frame(4, '\0');
    uint32_t raw = static_cast<uint32_t>(dest);
    // Lowest byte first: 4 becomes 04 00 00 00, and -2, which is FFFFFFFE as unsigned, becomes FE
    // FF FF FF.
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<char>((raw >> (8 * i)) & 0xFF);
    ws.send_binary(frame + payload);
    ws.poll();
}

// The reverse of the packing in send_frame(). Bytes go through unsigned char so that one such as
// FE is not sign-extended over the others. Bytes missing from a short frame count as zero.
int32_t frame_peer(const std::string& frame) {
    uint32_t raw = 0;
    for (int i = 0; i < 4 && i < static_cast<int>(frame.size()); ++i)
        raw |= uint32_t(static_cast<unsigned char>(frame[i])) << (8 * i);
    return static_cast<int32_t>(raw);
}

// type may list several, split by '|'.
static bool type_matches(const json& msg, const std::string& type) {
    std::string t = msg.is_object() ? msg.value("t", "") : "";
    size_t start = 0;
    // Compares whole pieces: "relay_ok|relay_fail" is tried as characters 0 to 7, then from 9 to
    // the end, and "relay" alone matches neither. After the last piece start is one past the size,
    // which ends the loop.
    while (start <= type.size()) {
        size_t bar = type.find('|', start);
        if (bar == std::string::npos) bar = type.size();
        if (type.compare(start, bar - start, t) == 0) return true;
        start = bar + 1;
    }
    return false;
}

json Peer::wait_for(const std::string& type, std::chrono::milliseconds timeout) {
    // Messages set aside earlier are older than those in the inbox, so they are searched first.
    // The match is removed, so a repeated call gives the next one.
    for (size_t i = 0; i < seen.size(); ++i) {
        if (type_matches(seen[i], type)) {
            json found = seen[i];
            seen.erase(seen.begin() + static_cast<long>(i));
            return found;
        }
    }
    json found(json::value_t::discarded);
    ws.wait_until(
        [&] {
            json msg;
            while (_take(&msg)) {
                if (type_matches(msg, type)) {
                    found = std::move(msg);
                    // Stops at the first match and leaves later messages in the inbox, in order
                    // for the next call.
                    return true;
                }
                seen.push_back(std::move(msg));
            }
            return ws.is_closed();
        },
        timeout);
    return found;
}

json Peer::wait_presence(const std::string& name, std::chrono::milliseconds timeout) {
    // The end time is fixed once, so a stream of deltas about other accounts cannot stretch the
    // wait. Those deltas are used up on the way and not put back in seen.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return json(json::value_t::discarded);
        json delta = wait_for("online_delta", left);
        if (delta.is_discarded()) return delta;
        for (const json& entry : delta.value("set", json::array())) {
            if (entry.value("name", "") == name) return entry;
        }
    }
}

std::vector<json> Peer::settle() {
    // Running the server's pass before the probe puts whatever that pass sends to this peer ahead
    // of the "welcome" that ends the collection.
    if (before_settle) before_settle();
    send({{"t", "hello"}, {"build", build}, {"version", "1.0"}});
    std::vector<json> before;
    bool got = false;
    ws.wait_until(
        [&] {
            json msg;
            while (_take(&msg)) {
                // connect() has already taken the first "welcome", so the one met here answers
                // this probe.
                if (msg.is_object() && msg.value("t", "") == "welcome") {
                    got = true;
                    return true;
                }
                before.push_back(std::move(msg));
            }
            return ws.is_closed();
        },
        5s);
    // Messages kept from earlier waits go in front, so the result stays in order of arrival. If
    // the connection closes or time runs out, it holds what had come by then.
    std::vector<json> all = std::move(seen);
    seen.clear();
    all.insert(all.end(), before.begin(), before.end());
    return all;
}

bool Peer::wait_closed(std::chrono::milliseconds timeout) {
    return ws.wait_until(
        [&] {
            // Everything still arriving is thrown away, frames included, so take what the test
            // needs before calling this.
            ws.inbox().clear();
            return ws.is_closed();
        },
        timeout);
}

// Returns the server's answer itself, either type, or a discarded value when none comes; the
// caller has to look at "t".
json Peer::register_user(const std::string& user, const std::string& pass, bool remember) {
    send({{"t", "register"}, {"user", user}, {"pass", pass}, {"remember", remember}});
    return wait_for("auth_ok|auth_error");
}

json Peer::login(const std::string& user, const std::string& pass, bool remember) {
    send({{"t", "login"}, {"user", user}, {"pass", pass}, {"remember", remember}});
    return wait_for("auth_ok|auth_error");
}

std::vector<json> of_type(const std::vector<json>& messages, const std::string& type) {
    std::vector<json> out;
    for (const auto& msg : messages) {
        // Values that are not objects, such as text that did not parse, are passed over. Order is
        // kept, so back() is the latest message of the type.
        if (msg.is_object() && msg.value("t", "") == type) out.push_back(msg);
    }
    return out;
}

std::unique_ptr<Peer> LobbyTest::peer(const std::string& from, WsClientOptions options) {
    auto p = std::make_unique<Peer>();
    options.local_address = from;
    // Holds a pointer to the fixture, so a peer must not be settled after the test object is gone.
    p->before_settle = [this] { lobby.wait_pass(); };
    // No known authority vouches for a self-signed certificate, so the peer is given it to compare
    // with. A certificate the test passed in itself is left alone.
    if (!lobby.config.tls_cert.empty() && options.pinned_cert_pem.empty()) options.pinned_cert_pem = lobby.cert_pem();
    EXPECT_TRUE(p->connect(lobby.url(), options)) << p->ws.error();
    return p;
}

std::unique_ptr<Peer> LobbyTest::player(const std::string& name, const std::string& from) {
    auto p = peer(from);
    json ok = p->register_user(name);
    EXPECT_EQ(ok.value("t", ""), "auth_ok") << name << ": " << ok.dump();
    // Clears away what the server sent on connecting and registering, so the test's first wait
    // sees only what the test causes.
    p->settle();
    return p;
}

}  // namespace qel::test
