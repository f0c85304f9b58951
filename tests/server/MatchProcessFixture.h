#pragma once
// A lobby server whose match processes are the fake match host: a copy of it
// stands as the game pack (with its build_id.json), each one it starts notes
// its arguments and key in a folder, and the test plays the match process
// over a lobby connection of its own.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "server/LobbyHarness.h"

namespace qel::test {

struct FakeHost {
    int pid = 0;
    json args;
    std::string key;
    std::string settings;  // the path after "--settings"
    bool spare = false;
};

class MatchProcessTest : public LobbyTest {
protected:
    std::filesystem::path out;

    // Match processes run the fake as a game pack of this build; a stubborn
    // one ignores SIGTERM.
    void use_pack(const std::string& build = "test", const std::string& version = "2.0", bool stubborn = false);
    // Every fake started so far, by process id.
    std::map<int, FakeHost> hosts() const;
    // The next fake not returned before; pid 0 when none comes in time.
    FakeHost next_host(std::chrono::milliseconds timeout = 5s);
    // The fake started for (or as the spare of) this match number.
    FakeHost host_of(int64_t mid, std::chrono::milliseconds timeout = 5s);
    // Asks a fake to end by itself.
    void quit(int pid) const;
    // Whether the server has seen the process end and reaped it.
    static bool gone(int pid);
    // A connection logged in as a match process with the key; its answer in ok.
    std::unique_ptr<Peer> process(const std::string& key, json* ok = nullptr, const std::string& build = "test");
    // A logged-in player of this build.
    std::unique_ptr<Peer> player_of(const std::string& name, const std::string& build = "test",
                                    const std::string& from = "127.0.0.1");

private:
    std::set<int> _taken;
};

}  // namespace qel::test
