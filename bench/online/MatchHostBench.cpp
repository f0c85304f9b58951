// A server-run ranked match from the spawn of its match process to the
// settled result: a real lobby server on a loopback port starts this build's
// qel as its match host, two players whose seats computer players play meet
// there, one resigns on his second turn. The baseline is the same match (its
// input record) re-played headless by qel alone in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/RatioReporter.h"
#include "online/LobbyClient.h"
#include "online/MatchHostPlayers.h"
#include "match/Game.h"
#include "platform/os/Process.h"
#include "server/LobbyHarness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Links the two benchmarks: the server match stores its record's path here and the baseline
// replays that file. The baseline therefore has to be registered after the server match, and it
// skips while the path is empty.
fs::path& record_path() {
    static fs::path p;
    return p;
}

// Registers a new account rather than logging in to an old one. The client moves on only when
// polled, so the waiting condition does the polling. Returns null after ten seconds without a
// login.
std::unique_ptr<qel::LobbyClient> logged_in(qel::test::LobbyHarness& lobby, const std::string& name) {
    auto c = std::make_unique<qel::LobbyClient>();
    qel::LobbyEndpoint endpoint;
    endpoint.url = lobby.url();
    endpoint.fallback_url = "";
    c->set_endpoint(endpoint);
    c->register_account(name, "secret1", false);
    if (!qel::test::eventually(
            [&] {
                c->poll();
                return c->is_logged_in();
            },
            10s))
        return nullptr;
    return c;
}

void Server_run_match_spawn_to_settled(benchmark::State& state) {
    using qel::test::MatchHostPlayer;
    MatchHostPlayer::prepare_process();
    for (auto _ : state) {
        state.PauseTiming();
        qel::test::LobbyHarness lobby("bench-match-host");
        fs::path pack = lobby.data_dir().parent_path() / "bench-match-host-game";
        // Clears what an earlier run may have left under this fixed name.
        fs::remove_all(pack);
        fs::create_directories(pack);
        // A small script stands in as the game. It sets the build id and then uses exec, so qel
        // takes over the script's process instead of running as its child, and the arguments pass
        // through unchanged.
        qel::test::write_text(pack / "qel", "#!/bin/sh\nQEL_BUILD_ID=" + std::string(MatchHostPlayer::BUILD) +
                                                " exec '" + QEL_BINARY + "' \"$@\"\n");
        // The script can't be started without the execute permission.
        fs::permissions(pack / "qel", fs::perms::owner_all);
        // Gives the same build id as the script does.
        qel::test::write_text(pack / "build_id.json",
                              nlohmann::json{{"id", MatchHostPlayer::BUILD}, {"version", "2.0"}}.dump());
        lobby.config.game_pack = (pack / "qel").string();
        lobby.config.max_matches = 2;
        lobby.config.min_match_seconds = 0;
        state.ResumeTiming();
        // From here: the server starts its match process.
        if (!lobby.start()) return state.SkipWithError("the lobby did not start");
        auto annie = logged_in(lobby, "Annie");
        auto bobby = logged_in(lobby, "Bobby");
        if (!annie || !bobby) return state.SkipWithError("no login");
        MatchHostPlayer a(std::move(annie)), b(std::move(bobby));
        b.resign_on_turn = 2;
        // The recording supplies the input record that the baseline replays.
        b.record = true;
        a.lobby->queue_join(10);
        b.lobby->queue_join(10);
        // Both players are driven from the waiting condition, so the match goes on only while this
        // polls. It counts as settled once both have received a rating, not just one.
        const bool settled = qel::test::eventually(
            [&] {
                a.frame();
                b.frame();
                return a.rating.is_object() && b.rating.is_object();
            },
            300s);
        // Saving the record is left out of the measured time.
        state.PauseTiming();
        if (!settled || !b.game()) return state.SkipWithError("the match was not settled");
        record_path() = lobby.data_dir().parent_path() / "bench-match-host-record.json";
        qel::test::write_text(record_path(), b.game()->recording().input_record().dump());
        state.counters["ticks"] = static_cast<double>(b.game()->state().sim_frame);
        state.ResumeTiming();
    }
}
// Real time is used because much of the work happens in other processes, which this process's CPU
// time would miss.
BENCHMARK(Server_run_match_spawn_to_settled)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void Baseline_same_match_headless(benchmark::State& state) {
    if (record_path().empty()) return state.SkipWithError("no match was recorded");
    for (auto _ : state) {
        qel::SpawnOptions options;
        // Sends the output of qel to a file, so it doesn't mix with the benchmark table.
        options.stdout_path = (record_path().parent_path() / "bench-match-host-headless.log").string();
        const int pid = qel::Process::spawn(QEL_BINARY, {"--headless", "--input", record_path().string()}, options);
        // A failed spawn and an exit code other than 0 both end the benchmark, so a broken replay
        // never becomes the base of the ratio.
        if (pid <= 0 || qel::Process::wait_exit(pid, 300s) != 0) return state.SkipWithError("the re-play failed");
    }
}
BENCHMARK(Baseline_same_match_headless)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(argc, argv, [](const qel::bench::RatioReporter& r) {
        // The library adds the iteration count and the real-time mark to the name, so this text
        // must change along with the settings at the baseline's registration.
        r.print_relative_to("Baseline_same_match_headless/iterations:3/real_time", 2);
    });
}
