/*
 * Runs a lobby server against fake match processes and lets a test follow them through files.
 * use_pack must come first: it lays out the game folder, points the server's config at it and
 * passes the notes folder on through the environment. The fakes leave one note per process there,
 * which hosts reads and next_host and host_of poll for. process and player_of then open the lobby
 * connections that play the two sides.
 */
#include "server/MatchProcessFixture.h"

#include <signal.h>

#include <cerrno>
#include <cstdlib>

namespace qel::test {

namespace fs = std::filesystem;

void MatchProcessTest::use_pack(const std::string& build, const std::string& version, bool stubborn) {
    // Beside the data folder and named after it; emptied each time, so notes from an earlier pack
    // are not taken for new processes.
    fs::path game = lobby.data_dir().parent_path() / (lobby.data_dir().filename().string() + "-game");
    fs::remove_all(game);
    fs::create_directories(game);
    if (stubborn) {
        // An ignored signal stays ignored across exec.
        write_text(game / "qel", "#!/bin/sh\ntrap '' TERM\nexec '" + std::string(FAKE_MATCH_HOST) + "' \"$@\"\n");
        // A script written as plain text cannot be run until it has the execute permission.
        fs::permissions(game / "qel", fs::perms::owner_all);
    } else {
        fs::copy_file(FAKE_MATCH_HOST, game / "qel");
    }
    write_text(game / "build_id.json", json{{"id", build}, {"version", version}}.dump());
    lobby.config.game_pack = (game / "qel").string();
    out = game / "started";
    fs::create_directories(out);
    ::setenv("FAKE_MATCH_HOST_OUT", out.c_str(), 1);
}

std::map<int, FakeHost> MatchProcessTest::hosts() const {
    std::map<int, FakeHost> found;
    std::error_code ec;
    // Uses the error code forms, so a folder that is not there gives an empty result and no
    // exception.
    for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        json seen = read_json(it->path());
        // A note that does not read as an object is passed over; the polling callers look again.
        if (!seen.is_object()) continue;
        FakeHost host;
        // The file name is the process id: "123.json" gives 123.
        host.pid = std::atoi(it->path().stem().c_str());
        host.args = seen["args"];
        host.key = seen.value("key", "");
        for (size_t i = 0; i + 1 < host.args.size(); ++i) {
            if (host.args[i] == "--settings") host.settings = host.args[i + 1];
            if (host.args[i] == "--spare") host.spare = true;
        }
        found[host.pid] = host;
    }
    return found;
}

// If several are new, the one with the lowest process id comes first, as the map is ordered by it.
FakeHost MatchProcessTest::next_host(std::chrono::milliseconds timeout) {
    FakeHost next;
    eventually(
        [&] {
            for (const auto& [pid, host] : hosts()) {
                if (_taken.count(pid)) continue;
                next = host;
                _taken.insert(pid);
                return true;
            }
            return false;
        },
        timeout);
    return next;
}

FakeHost MatchProcessTest::host_of(int64_t mid, std::chrono::milliseconds timeout) {
    FakeHost found;
    std::string name = std::to_string(mid) + ".json";
    eventually(
        [&] {
            for (const auto& [pid, host] : hosts()) {
                if (fs::path(host.settings).filename() != name) continue;
                found = host;
                // Marks it as taken so next_host will not return it later, though host_of itself
                // can find it again.
                _taken.insert(pid);
                return true;
            }
            return false;
        },
        timeout);
    return found;
}

void MatchProcessTest::quit(int pid) const { write_text(out / (std::to_string(pid) + ".quit"), ""); }

// Signal 0 only checks that the process exists. One that has ended but is not reaped still does,
// so this stays false until then.
bool MatchProcessTest::gone(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

std::unique_ptr<Peer> MatchProcessTest::process(const std::string& key, json* ok, const std::string& build) {
    auto p = std::make_unique<Peer>();
    p->build = build;
    p->before_settle = [this] { lobby.wait_pass(); };
    EXPECT_TRUE(p->connect(lobby.url()));
    p->send({{"t", "match_login"}, {"key", key}});
    json answer = p->wait_for("match_ok|error");
    // Another build hears first that it is out of date.
    if (answer.value("reason", "").find("too old") != std::string::npos) answer = p->wait_for("match_ok|error");
    if (ok) *ok = answer;
    return p;
}

std::unique_ptr<Peer> MatchProcessTest::player_of(const std::string& name, const std::string& build,
                                                  const std::string& from) {
    auto p = std::make_unique<Peer>();
    p->build = build;
    p->before_settle = [this] { lobby.wait_pass(); };
    WsClientOptions options;
    // Lets a test have players come from different local addresses.
    options.local_address = from;
    EXPECT_TRUE(p->connect(lobby.url(), options));
    EXPECT_EQ(p->register_user(name).value("t", ""), "auth_ok") << name;
    p->settle();
    return p;
}

}  // namespace qel::test
