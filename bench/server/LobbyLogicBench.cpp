// The lobby's own work at size, each figure as a ratio to a simple baseline
// measured in the same run:
//
//   PairingPass     one pairing pass over 2,000 queued players (ratings read
//                   from the account table, then the search) against one pass
//                   that only reads their ratings; the plain comparison of
//                   every two players is measured beside it for contrast.
//   GamesUpdates    200 hosts each send one "update_game" to a real server
//                   with the 200 of them logged in, until every client has a
//                   games list holding all 200 changes, against 200 chat
//                   lines (one per client) until every client has all 200.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/net/WsClient.h"
#include "server/AccountStore.h"
#include "server/LobbyConfig.h"
#include "server/LobbyGames.h"
#include "server/LobbyJson.h"
#include "server/LobbyServer.h"
#include "server/QueuePairing.h"

namespace qel {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Times two pieces of lobby work against cheaper work from the same run and reports the quotients
// as counters. The pairing half builds a queue in which no two players may be paired, then times
// rating reads, the pass and the plain comparison through per_run. The games half runs a real
// LobbyServer on its own thread and drives the clients from the benchmark thread, through one
// io_context. Clients must be logged in before a round; each round sends one message per client,
// waits, and empties the inboxes for the next.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- pairing ----------------------------------------------------------------

struct Queued {
    std::string name;
    std::string build = "bench";
    int64_t turn_time = 60;
    std::string mode;
    double queued_at = 0.0;
};

struct PairingSetup {
    AccountStore store{std::filesystem::temp_directory_path() / "qel-pairing-bench-unused"};
    std::vector<Queued> queue;

    explicit PairingSetup(size_t n) {
        std::mt19937_64 rng(42);
        for (size_t i = 0; i < n; ++i) {
            Queued q;
            q.name = "player" + std::to_string(i);
            // Far apart and nobody patient: no pair, so every pair is looked at.
            q.queued_at = 1000.0 - std::uniform_real_distribution<double>(0.0, 10.0)(rng);
            // Ratings are 250 apart: 0, 250, 500 and so on. Even neighbours are further apart than
            // the 200 that BM_PairingPass allows, and nobody has waited more than 10 of the 20
            // seconds that would lift that limit.
            store.insert(q.name, {{"name", q.name}, {"rating", static_cast<int64_t>(i) * 250}});
            queue.push_back(q);
        }
        std::shuffle(queue.begin(), queue.end(), rng);
    }
    int64_t rating(const Queued& q) {
        const json* acc = store.find(q.name);
        return acc ? LobbyJson::int_of(*acc, "rating", 1500) : 1500;
    }
    // Entry i describes queue[i]. The ratings are read again on each call, so pass_over_read
    // compares reading plus searching with reading alone.
    std::vector<QueuePairing::Entry> entries() {
        std::vector<QueuePairing::Entry> out(queue.size());
        for (size_t i = 0; i < queue.size(); ++i) {
            out[i].build = queue[i].build;
            out[i].turn_time = queue[i].turn_time;
            out[i].mode = queue[i].mode;
            out[i].rating = rating(queue[i]);
            out[i].queued_at = queue[i].queued_at;
        }
        return out;
    }
};

// The plain comparison of every two players, as the pass was first written.
std::optional<std::pair<size_t, size_t>> every_pair(const std::vector<QueuePairing::Entry>& q, double now) {
    std::optional<std::pair<size_t, size_t>> best;
    int64_t best_gap = 0;
    for (size_t i = 0; i < q.size(); ++i) {
        for (size_t j = i + 1; j < q.size(); ++j) {
            if (q[i].build != q[j].build || q[i].turn_time != q[j].turn_time || q[i].mode != q[j].mode) continue;
            int64_t gap = std::llabs(q[i].rating - q[j].rating);
            // A gap above 200 is accepted only once the longer waiting of the two has waited 20
            // seconds; min picks the earlier queue time. With now at 1000 and queue times 992 and
            // 997, a gap of 250 is refused because 8 is under 20.
            if (gap > 200 && now - std::min(q[i].queued_at, q[j].queued_at) < 20.0) continue;
            // The strict comparison keeps the first pair found when gaps are equal.
            if (!best || gap < best_gap) {
                best = std::make_pair(i, j);
                best_gap = gap;
            }
        }
    }
    return best;
}

// Gives the mean seconds per call; runs must be above zero.
template <class Fn>
double per_run(Fn fn, int runs) {
    auto start = Clock::now();
    for (int i = 0; i < runs; ++i) fn();
    return seconds_since(start) / runs;
}

void BM_PairingPass(benchmark::State& state) {
    PairingSetup setup(2000);
    for (auto _ : state) {
        double read = per_run([&] {
            int64_t sum = 0;
            for (const Queued& q : setup.queue) sum += setup.rating(q);
            benchmark::DoNotOptimize(sum);
        }, 50);
        double pass = per_run([&] {
            auto entries = setup.entries();
            benchmark::DoNotOptimize(QueuePairing::best(entries, 1000.0, 200, 20.0));
        }, 50);
        // Each run here compares up to 2000 * 1999 / 2 = 1,999,000 pairs, hence 3 runs instead of
        // 50.
        double plain = per_run([&] {
            auto entries = setup.entries();
            benchmark::DoNotOptimize(every_pair(entries, 1000.0));
        }, 3);
        state.counters["read_ms"] = read * 1e3;
        state.counters["pass_ms"] = pass * 1e3;
        state.counters["pass_over_read"] = pass / read;
        state.counters["plain_over_read"] = plain / read;
    }
}
BENCHMARK(BM_PairingPass)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- games list against chat ---------------------------------------------------

std::string source_address(size_t i) {
    return "127.2." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1);
}

class Lobby {
public:
    Lobby() {
        Log::set_console(false);
        config.data_dir = std::filesystem::temp_directory_path() / ("qel-logic-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(config.data_dir);
        std::filesystem::create_directories(config.data_dir);
        // Port 0 lets the system pick a free port, so url() is of use only after start().
        config.port = 0;
        config.hash_rounds = 1000;
        server = std::make_unique<LobbyServer>(config);
        server->start();
        thread = std::thread([this] { server->run(); });
    }
    ~Lobby() {
        // The order matters: stop() lets run() return, join() waits for that, and only then may
        // the server and its files go. Destroying a thread that is still joinable would end the
        // process.
        server->stop();
        thread.join();
        server.reset();
        std::filesystem::remove_all(config.data_dir);
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(server->port()) + "/"; }

    LobbyConfig config;
    std::unique_ptr<LobbyServer> server;
    std::thread thread;
};

class Crowd {
public:
    explicit Crowd(size_t n) {
        for (size_t i = 0; i < n; ++i) clients.push_back(std::make_unique<WsClient>(loop));
    }
    template <class Pred>
    bool run_until(Pred pred, std::chrono::milliseconds timeout) {
        auto end = Clock::now() + timeout;
        while (!pred()) {
            if (Clock::now() > end) return false;
            // A loop that has run out of work is stopped, and run_for would then return at once;
            // restart() clears that state.
            loop.restart();
            loop.run_for(1ms);
        }
        return true;
    }
    // Reads every inbox until nothing has come for a while.
    void drain() {
        auto quiet_since = Clock::now();
        // Each message found starts the 300 ms of quiet again. After 120 s the method returns even
        // if messages still come.
        run_until([&] {
            bool any = false;
            for (auto& c : clients) {
                any |= !c->inbox().empty();
                c->inbox().clear();
            }
            if (any) quiet_since = Clock::now();
            return Clock::now() - quiet_since > 300ms;
        }, 120s);
    }
    bool connect_and_log_in(const std::string& url) {
        for (size_t i = 0; i < clients.size(); ++i) {
            WsClientOptions options;
            options.local_address = source_address(i);
            clients[i]->connect(url, options);
        }
        // A closed client ends the wait too, so a refused connection does not use up the 30 s; it
        // shows later as a missing auth_ok.
        if (!run_until([&] {
                return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->is_open() || c->is_closed(); });
            }, 30s))
            return false;
        std::vector<bool> in(clients.size(), false);
        size_t count = 0;
        for (size_t i = 0; i < clients.size(); ++i) {
            clients[i]->send_text(json({{"t", "hello"}, {"build", "bench"}}).dump());
            clients[i]->send_text(json({{"t", "register"}, {"user", "host" + std::to_string(i)}, {"pass", "secret1"}}).dump());
        }
        run_until([&] {
            for (size_t i = 0; i < clients.size(); ++i) {
                for (auto& m : clients[i]->inbox()) {
                    if (!in[i] && m.data.find("\"t\":\"auth_ok\"") != std::string::npos) {
                        in[i] = true;
                        ++count;
                    }
                }
                clients[i]->inbox().clear();
            }
            return count == clients.size();
        }, 60s);
        // Clears the rest of the login traffic so that it cannot be taken for part of a round.
        drain();
        return count == clients.size();
    }
    // Sends one message from every client, then waits until every client
    // has seen `done` hold for what it received.
    template <class Make, class Done>
    double round(Make make, Done done) {
        std::vector<bool> finished(clients.size(), false);
        size_t left = clients.size();
        auto start = Clock::now();
        for (size_t i = 0; i < clients.size(); ++i) clients[i]->send_text(make(i));
        run_until([&] {
            for (size_t i = 0; i < clients.size(); ++i) {
                auto& inbox = clients[i]->inbox();
                while (!inbox.empty()) {
                    // done sees the messages in order of arrival, and none after its client has
                    // finished, so it may keep counts of its own. Later messages are still
                    // removed.
                    if (!finished[i] && done(i, inbox.front().data)) {
                        finished[i] = true;
                        --left;
                    }
                    inbox.pop_front();
                }
            }
            return left == 0;
        }, 120s);
        // Taken before drain(), whose 300 ms of quiet would otherwise be added to the round.
        double took = seconds_since(start);
        drain();
        return left == 0 ? took : -1.0;
    }

    boost::asio::io_context loop;
    std::vector<std::unique_ptr<WsClient>> clients;
};

// Counts matches that do not overlap: "abab" holds "ab" twice. part must not be empty, or the
// search would never move on.
size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

void BM_GamesUpdates(benchmark::State& state) {
    constexpr size_t HOSTS = 200;
    for (auto _ : state) {
        // lobby comes before crowd so that the clients are destroyed first, while the server still
        // runs.
        Lobby lobby;
        Crowd crowd(HOSTS);
        if (!crowd.connect_and_log_in(lobby.url())) {
            state.SkipWithError("could not log every client in");
            return;
        }
        for (auto& c : crowd.clients) c->send_text(json({{"t", "host_game"}, {"title", "waiting"}}).dump());
        crowd.drain();

        std::vector<size_t> seen(HOSTS, 0);
        double chat = crowd.round(
            [](size_t i) { return json({{"t", "chat"}, {"text", "line" + std::to_string(i)}}).dump(); },
            [&](size_t i, const std::string& data) {
                // Each client must see 200 lines, its own among them, which makes 200 * 200 =
                // 40,000 deliveries.
                if (data.find("\"t\":\"chat\"") != std::string::npos && data.find("\"line") != std::string::npos) ++seen[i];
                return seen[i] == HOSTS;
            });
        double update = crowd.round(
            [](size_t i) { return json({{"t", "update_game"}, {"title", "changed" + std::to_string(i)}}).dump(); },
            [&](size_t, const std::string& data) {
                // One list has to hold all 200 new titles; a list sent part way through, with say
                // 150 of them, does not end the wait.
                return data.find("\"t\":\"games\"") != std::string::npos && count_of(data, "\"changed") == HOSTS;
            });
        if (chat <= 0 || update <= 0) {
            state.SkipWithError("a round did not complete");
            return;
        }
        state.counters["chat_ms"] = chat * 1e3;
        state.counters["update_ms"] = update * 1e3;
        state.counters["update_over_chat"] = update / chat;
        state.counters["games_lists_sent"] = static_cast<double>(lobby.server->games().broadcasts());
    }
}
// Real time is reported because the server works on another thread, outside this thread's CPU
// time.
BENCHMARK(BM_GamesUpdates)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qel


