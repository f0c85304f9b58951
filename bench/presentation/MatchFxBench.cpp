// The committed duel re-played start-up to verdict with the match's looks and
// sound attached, against the same duel without them (the baseline) in the
// same run: what the presentation adds to a match's frames (effect nodes,
// the shot anchors, staff, shield and aura passes, the sound rules) on a
// machine with no sound device.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "presentation/GameFx.h"
#include "world/MapRegistry.h"

#include "common/RatioReporter.h"

namespace {

nlohmann::json duel_record() {
    std::ifstream in(QEL_DUEL_RECORD);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    return j.is_discarded() ? nlohmann::json::object() : j;
}

void replay(benchmark::State& state, bool fx) {
    qel::SpellLoader::set_content(std::make_shared<qel::FolderContentDir>(QEL_CONTENT_ROOT));
    qel::UserPaths::set_content_root(QEL_CONTENT_ROOT);
    const nlohmann::json record = duel_record();
    if (!record.contains("log")) {
        state.SkipWithError("no duel record");
        return;
    }
    for (auto _ : state) {
        qel::SceneTree tree;
        qel::MapRegistry reg;
        reg.set_meta(qel::MapRegistry::INPUT_REPLAY, record);
        qel::AssembledMatch assembled = qel::MatchAssembly::build(qel::MatchKind::INPUT_REPLAY);
        std::unique_ptr<qel::Game> g = std::move(assembled.game);
        change_ports(*g, [&](qel::MatchPorts& p) { p.registry = &reg; });
        if (fx) qel::GameFx::attach(*g, [] { return int64_t{0}; });
        qel::Game* game = tree.root()->add(std::move(g));
        qel::HeadlessDriver driver(tree);
        driver.run_until([game]() { return game->game_over || game->startup_failed; }, 20000);
        if (!game->game_over) state.SkipWithError("the duel reached no verdict");
        state.counters["ticks"] = static_cast<double>(game->sim_frame());
        tree.root()->remove_child(game);
    }
}

void Duel_with_looks_and_sound(benchmark::State& state) { replay(state, true); }
BENCHMARK(Duel_with_looks_and_sound)->Unit(benchmark::kMillisecond);

void Baseline_duel_without(benchmark::State& state) { replay(state, false); }
BENCHMARK(Baseline_duel_without)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return qel::bench::run_benchmarks(
        argc, argv, [](const qel::bench::RatioReporter& r) { r.print_relative_to("Baseline_duel_without", 3); });
}
