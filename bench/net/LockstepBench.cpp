// A lockstep tick of two matches joined by loopback peers (both matches'
// ticks, the batches, the relay and the checks) against the same two ticks
// offline; and a ten-minute replay file written and read back against
// packing and unpacking the same two records in a record container.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "common/RatioReporter.h"
#include "core/SimInput.h"
#include "match/Game.h"
#include "net/MultiplayerManager.h"
#include "platform/io/RecordContainer.h"
#include "platform/net/LoopbackPeer.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "replay/ReplayFile.h"
#include "world/MapRegistry.h"

namespace {

// Flat ground with its surface at y = 380. Each call draws a new picture, so two sides never share
// one.
std::shared_ptr<qel::Image> arena() {
    auto img = std::make_shared<qel::Image>(1280, 480);
    img->fill_rect({0, 380, 1280, 100}, qel::Color8{120, 140, 70, 255});
    return img;
}

// One match with its own tree, registry, clock and input. With a connection it is one end of a
// lockstep pair, and with null it plays offline, through the same assembly, so the two benchmarks
// differ in the connection alone. The ports capture this, so a Side must not be moved.
struct Side {
    qel::SceneTree tree;
    qel::MapRegistry reg;
    std::unique_ptr<qel::HeadlessDriver> driver;
    qel::Game* game = nullptr;
    // A made-up clock in seconds. It grows by 1/60 a tick, so the match sees the same time however
    // fast the benchmark runs.
    double wall = 0.0;
    int64_t n = 0;
    Side(std::shared_ptr<qel::GameConnection> conn) {
        reg.set_meta(qel::MapRegistry::GAME_SETTINGS,
                     nlohmann::json{{"players", 2}, {"sim_seed", 3}, {"turn_time", 0}});
        qel::MatchNeeds needs;
        needs.connection = std::move(conn);
        qel::AssembledMatch assembled = qel::MatchAssembly::build(qel::MatchKind::LOCKSTEP_PEER, std::move(needs));
        std::unique_ptr<qel::Game> g = std::move(assembled.game);
        change_ports(*g, [&](qel::MatchPorts& p) {
            p.registry = &reg;
            p.arena_picture = arena();
        });
        // With the freeze off, no tick can turn into a cheap held one, on either side of the
        // comparison.
        g->hold().set_freeze_enabled(false);
        change_ports(*g, [&](qel::MatchPorts& p) {
            p.wall_seconds = [this]() { return wall; };
            p.local_sample = [this](qel::Game&) {
                // Right for 120 ticks, then left for 120. Two sides ticked in turn have the same
                // n, so they hold the same key.
                const int64_t held = qel::SimInput::_bit((n / 120) % 2 == 0 ? "move_right" : "move_left");
                return nlohmann::json::array({held, 0, 0, 0, 0, nlohmann::json::array()});
            };
        });
        game = tree.root()->add(std::move(g));
        driver = std::make_unique<qel::HeadlessDriver>(tree);
    }
    // The game has the address of reg, which is destroyed before tree, so the game is taken out
    // while both still exist.
    ~Side() { tree.root()->remove_child(game); }
    void tick() {
        // The count and the clock move first because the driver's run reads both through the
        // ports.
        ++n;
        wall += 1.0 / 60.0;
        driver->run_ticks(1);
    }
};

void Lockstep_tick_two_loopback_peers(benchmark::State& state) {
    auto hub = qel::LoopbackHub::create();
    auto a = std::make_shared<qel::MultiplayerManager>();
    auto b = std::make_shared<qel::MultiplayerManager>();
    a->start(hub->make_peer());
    b->start(hub->make_peer());
    // The two managers are polled in turn so that messages can pass both ways before the matches
    // take over the connections.
    for (int i = 0; i < 10; ++i) {
        a->poll();
        b->poll();
    }
    Side host(a), peer(b);
    // Start-up is played out before timing. The sides have to advance by turns, since a lockstep
    // match can't run far ahead of its partner's input.
    for (int i = 0; i < 400; ++i) {
        host.tick();
        peer.tick();
    }
    // Without this test a pair that never started would time two waiting matches and look cheap.
    if (!host.game->lockstep_session().started()) state.SkipWithError("the match did not start");
    for (auto _ : state) {
        host.tick();
        peer.tick();
        benchmark::ClobberMemory();
    }
    // Counts from the start of the match, so the batches of the 400 warm-up ticks are included.
    state.counters["batches"] = static_cast<double>(host.game->outbox().batches_sent());
}
BENCHMARK(Lockstep_tick_two_loopback_peers);

void Baseline_two_offline_ticks(benchmark::State& state) {
    Side one(nullptr), two(nullptr);
    // The same warm-up as the joined pair, so both loops begin at the same tick count.
    for (int i = 0; i < 400; ++i) {
        one.tick();
        two.tick();
    }
    for (auto _ : state) {
        one.tick();
        two.tick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Baseline_two_offline_ticks);

// Ten minutes of a two-seat match: 18000 picture frames and 36000 samples.
const std::vector<nlohmann::json>& ten_minutes() {
    // Built on the first call and then shared, so both replay benchmarks work on identical
    // records. Each fetches them before its loop, which keeps the building out of the timing.
    static const std::vector<nlohmann::json> records = []() {
        nlohmann::json frames = nlohmann::json::array();
        // 18000 frames over 600 seconds are 30 a second, against 60 samples a second below. The
        // third number falls by one every 400 frames, from 100 to 56.
        for (int f = 0; f < 18000; ++f)
            frames.push_back(
                {{"u",
                  {{100.0 + f % 300, 320.5, 100 - f / 400, true, false}, {800.0 - f % 200, 322.25, 100, false, false}}},
                 {"c", nlohmann::json::array()}});
        std::vector<nlohmann::json> samples;
        for (int t = 0; t < 36000; ++t)
            samples.push_back(nlohmann::json::array(
                {(t / 90) % 3, t % 97 == 0 ? 4 : 0, 0, 200 + t / 600, 150, nlohmann::json::array()}));
        nlohmann::json runs = nlohmann::json::array();
        // Packs equal neighbours into pairs of a count and a sample. Tick 0 differs from the next
        // by its 4 and gives a run of 1, ticks 1 to 89 give a run of 89, and ticks 90 to 96 a run
        // of 7. A sample always equals itself, so j moves past i and the loop ends.
        for (size_t i = 0; i < samples.size();) {
            size_t j = i;
            while (j < samples.size() && samples[j] == samples[i]) ++j;
            runs.push_back({static_cast<int64_t>(j - i), samples[i]});
            i = j;
        }
        nlohmann::json meta = {{"version", 1}, {"map", "Bench"}, {"players", {"A", "B"}}, {"duration", 600.0}};
        nlohmann::json data = {
            {"snapshot", {{"map", "Bench"}, {"terrain", nlohmann::json::binary(std::vector<uint8_t>(20000, 7))}}},
            {"frames", frames},
            {"events", nlohmann::json::array()},
            {"tiles", nlohmann::json::array()},
            {"input", {{"v", 1}, {"log", runs}}}};
        return std::vector<nlohmann::json>{meta, data};
    }();
    return records;
}

void Replay_ten_minutes_saved_and_read(benchmark::State& state) {
    const auto& recs = ten_minutes();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qel_bench_replay_" + std::to_string(::getpid()));
    for (auto _ : state) {
        const std::filesystem::path p = qel::ReplayFile::save(recs[0], recs[1], dir, "bench");
        nlohmann::json back = qel::ReplayFile::read(p);
        if (back.empty()) state.SkipWithError("the replay did not read back");
        benchmark::DoNotOptimize(back);
        // Deleted in each pass, so files don't pile up. The deletion counts towards the measured
        // time.
        std::filesystem::remove(p);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(Replay_ten_minutes_saved_and_read)->Unit(benchmark::kMillisecond);

// Packs and unpacks in memory without touching the disk, so the ratio shows what the replay file
// adds to the bare container.
void Baseline_pack_and_unpack_the_same_records(benchmark::State& state) {
    const auto& recs = ten_minutes();
    for (auto _ : state) {
        const std::string packed = qel::RecordContainer::pack(recs);
        auto back = qel::RecordContainer::unpack(packed);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(Baseline_pack_and_unpack_the_same_records)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        // Each benchmark is compared with its own baseline, and a pair with a time that isn't
        // positive is left out.
        const auto ratio = [&](const char* what, const char* base) {
            const double a = r.time_of(what), b = r.time_of(base);
            if (a > 0.0 && b > 0.0) std::printf("  %-48s %8.3fx of %s\n", what, a / b, base);
        };
        std::printf("\n");
        ratio("Lockstep_tick_two_loopback_peers", "Baseline_two_offline_ticks");
        ratio("Replay_ten_minutes_saved_and_read", "Baseline_pack_and_unpack_the_same_records");
    });
}
