// Load on a real lobby server over loopback, each figure beside a bare
// WebSocket echo server (the same transport, no lobby) run in the same
// process as the baseline.
//
//   Lobby/N        N connections log in, then whisper (and a few chat) for a
//                  fixed time: messages per second received, round-trip
//                  percentiles of a whisper to the sender's own copy.
//   Throughput/N   N logged-in connections each keep requests in flight (a
//                  profile; the echo server echoes the same request): answers
//                  per second, and their ratio to the echo server's.
//   Logins         200, then 1000 connections register on fresh servers: the
//                  time of one login at 1000 over that at 200 (1 is linear).
//   Relay/K        K relay rooms of 2 to 6 peers, each peer streaming frames
//                  of 100 to 2000 bytes at 60 a second: frames per second
//                  delivered and the one-way time of a frame through the
//                  server.
//   HashingLoop    50 registrations hashing at once with the full round
//                  count: the loop's passes per second meanwhile (goal 60).
//
// Every scenario runs once per benchmark (fixed time); the figures are the
// counters.

#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <chrono>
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
#include "platform/net/WsServer.h"
#include "server/LobbyConfig.h"
#include "server/LobbyServer.h"

namespace qel {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
    return v[i];
}

std::filesystem::path bench_dir(const std::string& name) {
    // In memory where the system has it: the figures are the server's, not
    // the disk's (every registration is written through to the disk).
    std::error_code ec;
    auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                              : std::filesystem::temp_directory_path();
    auto dir = base / ("qel-lobby-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Distinct loopback source addresses, so the per-address limit holds.
std::string source_address(size_t i) {
    return "127.1." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1);
}

// Processor time of a thread so far.
double thread_cpu_seconds(std::thread& thread) {
    clockid_t id;
    timespec ts{};
    if (pthread_getcpuclockid(thread.native_handle(), &id) != 0 || clock_gettime(id, &ts) != 0) return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A lobby server on its own thread.
class RunningLobby {
public:
    explicit RunningLobby(const std::string& name, int hash_rounds) {
        Log::set_console(false);  // a line per login would swamp the figures
        config.data_dir = bench_dir(name);
        config.port = 0;
        config.hash_rounds = hash_rounds;
        server = std::make_unique<LobbyServer>(config);
        server->start();
        thread = std::thread([this] { server->run(); });
        pthread_setname_np(thread.native_handle(), "lobby-loop");  // for profilers
    }
    ~RunningLobby() {
        server->stop();
        thread.join();
        server.reset();
        std::filesystem::remove_all(config.data_dir);
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(server->port()) + "/"; }
    // Processor time of the loop thread so far (hashes run elsewhere).
    double loop_cpu_seconds() { return thread_cpu_seconds(thread); }

    LobbyConfig config;
    std::unique_ptr<LobbyServer> server;
    std::thread thread;
};

// The bare baseline: every message goes straight back to its sender.
class EchoServer : private WsServer::Events {
public:
    EchoServer() : _ws(_io, *this) {
        std::string why;
        _ws.listen(0, &why);
        _thread = std::thread([this] { _io.run(); });
        pthread_setname_np(_thread.native_handle(), "echo-loop");  // for profilers
    }
    ~EchoServer() {
        _io.stop();
        _thread.join();
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(_ws.port()) + "/"; }
    double loop_cpu_seconds() { return thread_cpu_seconds(_thread); }

private:
    WsServer::ConnId on_accept(const std::string&) override { return ++_next; }
    void on_open(WsServer::ConnId) override {}
    void on_message(WsServer::ConnId id, std::string data, bool binary) override {
        _ws.send(id, data, binary, size_t(1) << 19);
    }
    void on_closed(WsServer::ConnId) override {}

    boost::asio::io_context _io{1};
    WsServer _ws;
    WsServer::ConnId _next = 0;
    std::thread _thread;
};

// Many clients spread over a few loops: set-up drives them all from the
// calling thread, the measured phases run each loop on its own thread so
// the clients' own reading does not add to the figures.
class Crowd {
public:
    // QEL_BENCH_LOOPS overrides the count of client loops (default 8: with
    // fewer, the clients' own reading of broadcasts shows in the latencies).
    static inline const size_t LOOPS = [] {
        const char* text = std::getenv("QEL_BENCH_LOOPS");
        long n = text ? std::strtol(text, nullptr, 10) : 0;
        return n > 0 && n <= 64 ? static_cast<size_t>(n) : size_t(8);
    }();

    explicit Crowd(size_t n) {
        for (size_t k = 0; k < LOOPS; ++k) loops.push_back(std::make_unique<boost::asio::io_context>(1));
        for (size_t i = 0; i < n; ++i) clients.push_back(std::make_unique<WsClient>(*loops[i % LOOPS]));
    }
    // Runs f(shard, first client, step between clients) on every loop's own thread.
    template <class F>
    void in_parallel(F f) {
        std::vector<std::thread> threads;
        for (size_t k = 0; k < LOOPS; ++k) threads.emplace_back([&, k] { f(k); });
        for (auto& t : threads) t.join();
    }
    bool connect_all(const std::string& url) {
        for (size_t i = 0; i < clients.size(); ++i) {
            WsClientOptions options;
            options.local_address = source_address(i);
            clients[i]->connect(url, options);
        }
        return run_until([&] {
            return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->is_open() || c->is_closed(); });
        }, 30s) && std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->is_open(); });
    }
    template <class Pred>
    bool run_until(Pred pred, std::chrono::milliseconds timeout) {
        auto end = Clock::now() + timeout;
        while (!pred()) {
            if (Clock::now() > end) return false;
            for (auto& loop : loops) {
                loop->restart();
                loop->run_for(250us);
            }
        }
        return true;
    }
    void step(size_t shard) {
        loops[shard]->restart();
        loops[shard]->run_for(200us);
    }

    std::vector<std::unique_ptr<boost::asio::io_context>> loops;
    std::vector<std::unique_ptr<WsClient>> clients;
};

std::string name_of(size_t i) {
    return "load" + std::to_string(i);
}

// What the clients received while logging in.
struct Received {
    uint64_t messages = 0;
    uint64_t bytes = 0;
    void count(const std::string& data) {
        ++messages;
        bytes += data.size();
    }
};

// Logs every client in; true when all got "auth_ok".
bool log_in_all(Crowd& crowd, Received* received = nullptr) {
    Received ignored;
    Received& got = received ? *received : ignored;
    for (size_t i = 0; i < crowd.clients.size(); ++i) {
        crowd.clients[i]->send_text(json({{"t", "hello"}, {"build", "bench"}}).dump());
        crowd.clients[i]->send_text(json({{"t", "register"}, {"user", name_of(i)}, {"pass", "secret1"}}).dump());
    }
    std::vector<bool> in(crowd.clients.size(), false);
    size_t count = 0;
    crowd.run_until([&] {
        for (size_t i = 0; i < crowd.clients.size(); ++i) {
            auto& inbox = crowd.clients[i]->inbox();
            while (!inbox.empty()) {
                got.count(inbox.front().data);
                if (!in[i] && inbox.front().data.find("\"t\":\"auth_ok\"") != std::string::npos) {
                    in[i] = true;
                    ++count;
                }
                inbox.pop_front();
            }
        }
        return count == crowd.clients.size();
    }, 60s);
    // Every login is announced to everyone: wait until that has all arrived.
    auto quiet_since = Clock::now();
    crowd.run_until([&] {
        bool any = false;
        for (auto& c : crowd.clients) {
            any |= !c->inbox().empty();
            for (const auto& m : c->inbox()) got.count(m.data);
            c->inbox().clear();
        }
        if (any) quiet_since = Clock::now();
        return Clock::now() - quiet_since > 500ms;
    }, 120s);
    return count == crowd.clients.size();
}

struct Figures {
    double messages_per_second = 0;
    double p50_ms = 0;
    double p99_ms = 0;
};

// Each client sends one message a second (the lobby's chat limit allows five
// in five seconds); lobby mode whispers to another client, and every
// CHATTERS-th client chats to everyone. Round trips are timed to the
// sender's own copy.
Figures chatter(Crowd& crowd, bool lobby, std::chrono::seconds length) {
    constexpr size_t CHATTERS = 100;
    size_t n = crowd.clients.size();
    auto start = Clock::now();
    auto end = start + length;
    std::vector<std::vector<double>> rtts(Crowd::LOOPS);
    std::vector<uint64_t> received(Crowd::LOOPS, 0);
    crowd.in_parallel([&](size_t shard) {
        std::mt19937 rng(static_cast<unsigned>(7 + shard));
        std::vector<Clock::time_point> next(n);
        for (size_t i = shard; i < n; i += Crowd::LOOPS) next[i] = start + std::chrono::microseconds(1000000 * i / n);
        while (Clock::now() < end) {
            crowd.step(shard);
            auto now = Clock::now();
            for (size_t i = shard; i < n; i += Crowd::LOOPS) {
                WsClient& c = *crowd.clients[i];
                auto& inbox = c.inbox();
                while (!inbox.empty()) {
                    ++received[shard];
                    const std::string& data = inbox.front().data;
                    std::string mark = "\"p" + std::to_string(i) + " ";
                    size_t at = data.find(mark);
                    if (at != std::string::npos) {
                        int64_t sent = std::stoll(data.substr(at + mark.size()));
                        rtts[shard].push_back(static_cast<double>(now_ns() - sent) / 1e6);
                    }
                    inbox.pop_front();
                }
                if (now < next[i]) continue;
                next[i] += 1s;
                std::string text = "p" + std::to_string(i) + " " + std::to_string(now_ns());
                if (!lobby) {
                    c.send_text("\"" + text + "\"");
                } else if (i % CHATTERS == 0) {
                    c.send_text(json({{"t", "chat"}, {"text", text}}).dump());
                } else {
                    std::string to = name_of(std::uniform_int_distribution<size_t>(0, n - 1)(rng));
                    c.send_text(json({{"t", "whisper"}, {"to", to}, {"text", text}}).dump());
                }
            }
        }
    });
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    uint64_t total = 0;
    for (size_t k = 0; k < Crowd::LOOPS; ++k) {
        all.insert(all.end(), rtts[k].begin(), rtts[k].end());
        total += received[k];
    }
    return {static_cast<double>(total) / seconds, percentile(all, 0.5), percentile(all, 0.99)};
}

void BM_Lobby(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        Figures lobby_figures, echo_figures;
        {
            RunningLobby lobby("chat", 1000);
            Crowd crowd(n);
            if (!crowd.connect_all(lobby.url()) || !log_in_all(crowd)) {
                state.SkipWithError("could not log every client in");
                return;
            }
            lobby_figures = chatter(crowd, true, 5s);
        }
        {
            EchoServer echo;
            Crowd crowd(n);
            if (!crowd.connect_all(echo.url())) {
                state.SkipWithError("could not connect to the echo server");
                return;
            }
            echo_figures = chatter(crowd, false, 5s);
        }
        state.counters["msgs_per_s"] = lobby_figures.messages_per_second;
        state.counters["p50_ms"] = lobby_figures.p50_ms;
        state.counters["p99_ms"] = lobby_figures.p99_ms;
        state.counters["echo_p50_ms"] = echo_figures.p50_ms;
        state.counters["echo_p99_ms"] = echo_figures.p99_ms;
        state.counters["p50_ratio"] = echo_figures.p50_ms > 0 ? lobby_figures.p50_ms / echo_figures.p50_ms : 0;
        state.counters["p99_ratio"] = echo_figures.p99_ms > 0 ? lobby_figures.p99_ms / echo_figures.p99_ms : 0;
    }
}
BENCHMARK(BM_Lobby)->Arg(200)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Frames of the relay scenario: 4 bytes of destination (0: everyone), the
// sender's clock in nanoseconds, padding to the chosen size.
std::string make_frame(size_t size) {
    std::string frame(size, '.');
    frame[0] = frame[1] = frame[2] = frame[3] = 0;
    int64_t t = now_ns();
    for (int i = 0; i < 8; ++i) frame[4 + i] = static_cast<char>((t >> (8 * i)) & 0xFF);
    return frame;
}

int64_t frame_time(const std::string& frame) {
    int64_t t = 0;
    for (int i = 0; i < 8 && 4 + i < static_cast<int>(frame.size()); ++i)
        t |= int64_t(static_cast<unsigned char>(frame[4 + i])) << (8 * i);
    return t;
}

struct RelayFigures {
    double frames_per_second = 0;
    double p50_ms = 0;
    double p99_ms = 0;
};

// Every peer sends a frame every 1/60 s; echo mode gets its own frame back,
// relay mode reaches the room's other peers.
RelayFigures stream(Crowd& crowd, std::chrono::seconds length) {
    size_t n = crowd.clients.size();
    auto start = Clock::now();
    auto end = start + length;
    std::vector<std::vector<double>> latencies(Crowd::LOOPS);
    std::vector<uint64_t> delivered(Crowd::LOOPS, 0);
    crowd.in_parallel([&](size_t shard) {
        std::mt19937 rng(static_cast<unsigned>(11 + shard));
        std::vector<Clock::time_point> next(n);
        for (size_t i = shard; i < n; i += Crowd::LOOPS) next[i] = start + std::chrono::microseconds(16667 * i / n);
        while (Clock::now() < end) {
            crowd.step(shard);
            auto now = Clock::now();
            for (size_t i = shard; i < n; i += Crowd::LOOPS) {
                WsClient& c = *crowd.clients[i];
                auto& inbox = c.inbox();
                while (!inbox.empty()) {
                    if (inbox.front().binary) {
                        ++delivered[shard];
                        latencies[shard].push_back(static_cast<double>(now_ns() - frame_time(inbox.front().data)) /
                                                   1e6);
                    }
                    inbox.pop_front();
                }
                if (now < next[i]) continue;
                next[i] += std::chrono::microseconds(16667);
                c.send_binary(make_frame(std::uniform_int_distribution<size_t>(100, 2000)(rng)));
            }
        }
    });
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    uint64_t total = 0;
    for (size_t k = 0; k < Crowd::LOOPS; ++k) {
        all.insert(all.end(), latencies[k].begin(), latencies[k].end());
        total += delivered[k];
    }
    return {static_cast<double>(total) / seconds, percentile(all, 0.5), percentile(all, 0.99)};
}

// Opens K rooms of 2, 3, ..., 6 peers in turn; true when every peer is in.
bool fill_rooms(Crowd& crowd, size_t rooms, std::vector<size_t>* sizes) {
    size_t at = 0;
    for (size_t r = 0; r < rooms; ++r) {
        size_t size = 2 + r % 5;
        sizes->push_back(size);
        WsClient& host = *crowd.clients[at];
        host.send_text(R"({"t":"relay_open"})");
        int64_t room = -1;
        if (!crowd.run_until([&] {
                for (auto& m : host.inbox()) {
                    json msg = json::parse(m.data, nullptr, false);
                    if (msg.is_object() && msg.value("t", "") == "relay_ok") room = msg.value("room", int64_t(-1));
                }
                host.inbox().clear();
                return room > 0;
            }, 5s))
            return false;
        for (size_t k = 1; k < size; ++k)
            crowd.clients[at + k]->send_text(json({{"t", "relay_join"}, {"room", room}}).dump());
        at += size;
    }
    crowd.run_until([] { return false; }, 500ms);
    for (auto& c : crowd.clients) c->inbox().clear();
    return true;
}

void BM_Relay(benchmark::State& state) {
    size_t rooms = static_cast<size_t>(state.range(0));
    size_t peers = 0;
    for (size_t r = 0; r < rooms; ++r) peers += 2 + r % 5;
    for (auto _ : state) {
        RelayFigures relay, echo_figures;
        {
            RunningLobby lobby("relay", 1000);
            Crowd crowd(peers);
            std::vector<size_t> sizes;
            if (!crowd.connect_all(lobby.url()) || !log_in_all(crowd) || !fill_rooms(crowd, rooms, &sizes)) {
                state.SkipWithError("could not fill the rooms");
                return;
            }
            relay = stream(crowd, 5s);
        }
        {
            EchoServer echo;
            Crowd crowd(peers);
            if (!crowd.connect_all(echo.url())) {
                state.SkipWithError("could not connect to the echo server");
                return;
            }
            echo_figures = stream(crowd, 5s);
        }
        state.counters["peers"] = static_cast<double>(peers);
        state.counters["frames_per_s"] = relay.frames_per_second;
        state.counters["p50_ms"] = relay.p50_ms;
        state.counters["p99_ms"] = relay.p99_ms;
        state.counters["echo_frames_per_s"] = echo_figures.frames_per_second;
        state.counters["echo_p50_ms"] = echo_figures.p50_ms;
        state.counters["echo_p99_ms"] = echo_figures.p99_ms;
        state.counters["p99_ratio"] = echo_figures.p99_ms > 0 ? relay.p99_ms / echo_figures.p99_ms : 0;
    }
}
BENCHMARK(BM_Relay)->Arg(10)->Arg(40)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Every client keeps WINDOW requests in flight and sends the next as an
// answer comes; answers per second over the whole crowd.
double saturate(Crowd& crowd, const std::string& request, std::chrono::seconds length) {
    constexpr int WINDOW = 2;
    size_t n = crowd.clients.size();
    for (auto& c : crowd.clients) {
        for (int w = 0; w < WINDOW; ++w) c->send_text(request);
    }
    auto start = Clock::now();
    auto end = start + length;
    std::vector<uint64_t> answers(Crowd::LOOPS, 0);
    crowd.in_parallel([&](size_t shard) {
        while (Clock::now() < end) {
            crowd.step(shard);
            for (size_t i = shard; i < n; i += Crowd::LOOPS) {
                auto& inbox = crowd.clients[i]->inbox();
                while (!inbox.empty()) {
                    ++answers[shard];
                    inbox.pop_front();
                    crowd.clients[i]->send_text(request);
                }
            }
        }
    });
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    uint64_t total = 0;
    for (uint64_t a : answers) total += a;
    return static_cast<double>(total) / seconds;
}

void BM_Throughput(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    std::string request = json({{"t", "profile"}, {"user", name_of(0)}}).dump();
    for (auto _ : state) {
        double lobby_rate = 0, echo_rate = 0, lobby_busy = 0, echo_busy = 0;
        {
            RunningLobby lobby("throughput", 1000);
            Crowd crowd(n);
            if (!crowd.connect_all(lobby.url()) || !log_in_all(crowd)) {
                state.SkipWithError("could not log every client in");
                return;
            }
            double before = lobby.loop_cpu_seconds();
            lobby_rate = saturate(crowd, request, 5s);
            lobby_busy = (lobby.loop_cpu_seconds() - before) / 5.0;
        }
        {
            EchoServer echo;
            Crowd crowd(n);
            if (!crowd.connect_all(echo.url())) {
                state.SkipWithError("could not connect to the echo server");
                return;
            }
            double before = echo.loop_cpu_seconds();
            echo_rate = saturate(crowd, request, 5s);
            echo_busy = (echo.loop_cpu_seconds() - before) / 5.0;
        }
        // Share of the measured time each server's loop thread was running:
        // near 1, the server is what limits the rate.
        state.counters["loop_busy"] = lobby_busy;
        state.counters["echo_loop_busy"] = echo_busy;
        state.counters["answers_per_s"] = lobby_rate;
        state.counters["echo_answers_per_s"] = echo_rate;
        state.counters["throughput_ratio"] = echo_rate > 0 ? lobby_rate / echo_rate : 0;
    }
}
BENCHMARK(BM_Throughput)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Processor seconds of the server's loop thread for every client of a fresh
// server to log in (the wall time also holds the disk's writes).
double login_cpu_seconds(size_t n, Received* received) {
    RunningLobby lobby("logins", 1000);
    Crowd crowd(n);
    if (!crowd.connect_all(lobby.url())) return -1;
    double before = lobby.loop_cpu_seconds();
    if (!log_in_all(crowd, received)) return -1;
    return lobby.loop_cpu_seconds() - before;
}

// Also what the logins made the server send: every newcomer gets the whole
// list and every login reaches everyone, so bytes and messages grow with the
// square of the count. Per-login ratios of bytes and messages beside that of
// processor time tell how much of the time follows them.
void BM_Logins(benchmark::State& state) {
    for (auto _ : state) {
        Received few_got, many_got;
        double few = login_cpu_seconds(200, &few_got);
        double many = login_cpu_seconds(1000, &many_got);
        if (few <= 0 || many <= 0) {
            state.SkipWithError("could not log every client in");
            return;
        }
        state.counters["login_cpu_s_200"] = few;
        state.counters["login_cpu_s_1000"] = many;
        state.counters["per_login_ratio"] = (many / 1000) / (few / 200);
        state.counters["sent_mb_200"] = static_cast<double>(few_got.bytes) / 1e6;
        state.counters["sent_mb_1000"] = static_cast<double>(many_got.bytes) / 1e6;
        state.counters["bytes_per_login_ratio"] =
            (static_cast<double>(many_got.bytes) / 1000) / (static_cast<double>(few_got.bytes) / 200);
        state.counters["messages_per_login_ratio"] =
            (static_cast<double>(many_got.messages) / 1000) / (static_cast<double>(few_got.messages) / 200);
        // Processor time per megabyte sent, 1000 over 200: near 1, the time
        // follows the bytes.
        state.counters["cpu_per_byte_ratio"] =
            (many / static_cast<double>(many_got.bytes)) / (few / static_cast<double>(few_got.bytes));
    }
}
BENCHMARK(BM_Logins)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_HashingLoop(benchmark::State& state) {
    for (auto _ : state) {
        RunningLobby lobby("hashing", LobbyConfig::DEFAULT_HASH_ROUNDS);
        Crowd crowd(50);
        if (!crowd.connect_all(lobby.url())) {
            state.SkipWithError("could not connect");
            return;
        }
        uint64_t passes_before = lobby.server->passes();
        auto start = Clock::now();
        for (size_t i = 0; i < crowd.clients.size(); ++i)
            crowd.clients[i]->send_text(json({{"t", "register"}, {"user", name_of(i)}, {"pass", "secret1"}}).dump());
        size_t done = 0;
        crowd.run_until([&] {
            for (auto& c : crowd.clients) {
                while (!c->inbox().empty()) {
                    if (c->inbox().front().data.find("auth_ok") != std::string::npos) ++done;
                    c->inbox().pop_front();
                }
            }
            return done == crowd.clients.size();
        }, 120s);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["passes_per_s"] = static_cast<double>(lobby.server->passes() - passes_before) / seconds;
        state.counters["hash_seconds"] = seconds;
        state.counters["logins"] = static_cast<double>(done);
    }
}
BENCHMARK(BM_HashingLoop)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qel
