// One frame of the classic HUD on a six-seat match (sixteen spells on the
// bar, 24 minions, twenty damage numbers in the air): the HUD's update and
// the recording of its drawing and its layers' as canvas lists. The
// baseline records as many plain rectangles and texts as the HUD recorded;
// the figure is the ratio of the two, measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "app/NullLookPorts.h"
#include "common/BenchArena.h"
#include "match/Game.h"
#include "platform/gfx/FontRegistry.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "presentation/ClassicHud.h"
#include "units/Creature.h"
#include "world/MapRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;

// The driver is initialised from tree, so tree has to be declared before it. The game is handed
// the address of reg, so a Rig must stay where it was constructed. The game, the HUD and the units
// are borrowed pointers to nodes held by the tree.
struct Rig {
    qel::SceneTree tree;
    qel::MapRegistry reg;
    qel::HeadlessDriver driver{tree};
    qel::Game* game = nullptr;
    qel::ClassicHud* hud = nullptr;
    std::vector<qel::Node*> units;

    Rig() {
        qel::UserPaths::set_content_root(QEL_CONTENT_DIR);
        reg.set_meta(qel::MapRegistry::GAME_SETTINGS, nlohmann::json{{"players", 6}, {"seed", 9}, {"turn_time", 30}});
        qel::AssembledMatch assembled = qel::MatchAssembly::build(qel::MatchKind::HEADLESS_BOTS);
        std::unique_ptr<qel::Game> g = std::move(assembled.game);
        // The ports are filled in while the game is still outside the tree, before the driver runs
        // its first tick.
        change_ports(*g, [&](qel::MatchPorts& p) {
            p.registry = &reg;
            p.arena_picture = qel::bench::rolling_arena(2026);
            p.local_sample = [](qel::Game&) { return nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()}); };
        });
        game = tree.root()->add(std::move(g));
        // A failed start also ends this wait, so it does not use up all 400 ticks.
        driver.run_until([this]() { return game->game_started || game->startup_failed; }, 400);
        // The phase is tested before each tick, so a match already in its move phase is not
        // advanced any further.
        for (int i = 0; i < 400 && game->turn_phase() != qel::TurnPhase::MOVE; ++i) driver.run_ticks(1);
        qel::SpellList spells;
        for (int i = 0; i < 16; ++i) {
            auto s = std::make_shared<qel::Spell>();
            s->spell_id = i * 7;
            s->spell_name = "Spell " + std::to_string(i);
            // Spells 0, 3, 6, 9, 12 and 15 get 2 charges and the other ten get -1, so the bar
            // holds both cases.
            s->charges = i % 3 == 0 ? 2 : -1;
            spells.push_back(s);
        }
        if (game->spell_panel) game->spell_panel->setup(spells);
        for (int i = 0; i < 24; ++i) {
            auto c = std::make_unique<qel::Creature>("Creature", qel::NullLookPorts::creature_look());
            // Four minions for each of the six seats, in a line from x = 100 to x = 1710.
            c->owner_player_index = i % 6;
            c->creature_hp = 60;
            c->position = {static_cast<float>(100 + i * 70), 300.0f};
            // add_creature may hand back null; only minions that were accepted are kept.
            if (qel::Creature* raw = game->add_creature(std::move(c))) units.push_back(raw);
        }
        // The players go in after the minions. hurt() works on the first 20 entries, so with all
        // 24 minions accepted it touches minions only.
        for (int s = 0; s < game->seat_count(); ++s) units.push_back(game->player(s));
        hud = tree.root()->add(std::make_unique<qel::ClassicHud>());
        hud->pixel_size = {1920, 1080};
        hud->setup(*game, 1.0);
        // One update with the starting health, before hurt() changes any of it.
        hud->update(1.0 / 60);
    }

    // Twenty units lose health, so twenty numbers are alive.
    void hurt() {
        for (int i = 0; i < 20; ++i) {
            qel::Node* u = units[static_cast<size_t>(i)];
            // The remainder keeps health between 30 and 59, so no minion runs out however many
            // frames are measured. From 60 the values go 37, 44, 51, 58, 35: different on each
            // call.
            if (auto* c = dynamic_cast<qel::Creature*>(u)) c->creature_hp = 30 + (c->creature_hp + 7) % 30;
        }
    }

    // One frame; the number of text and other commands recorded.
    std::pair<size_t, size_t> frame() {
        hud->update(1.0 / 60);
        size_t texts = 0, others = 0;
        // Reads the list an item already holds, so it has to be called after that item's
        // update_drawing().
        const auto count = [&](const qel::CanvasItem& item) {
            for (const qel::CanvasCommand& c : item.commands().commands())
                (std::holds_alternative<qel::canvas::Text>(c) ? texts : others) += 1;
        };
        hud->update_drawing();
        count(*hud);
        // Only direct children are drawn and counted; canvas items nested deeper are not visited.
        for (const auto& child : hud->children())
            if (auto* item = dynamic_cast<qel::CanvasItem*>(child.get())) {
                item->update_drawing();
                count(*item);
            }
        return {texts, others};
    }
};

void BM_ClassicHudFrame(benchmark::State& state) {
    Rig rig;
    rig.hurt();
    // A frame ahead of the loop, so that work done only on first use stays out of the measured
    // sums.
    auto counts = rig.frame();
    const qel::FontHandle font = qel::ClassicHud::small_font();
    double hud = 0, plain = 0;
    for (auto _ : state) {
        // Before t0, so changing the health is not charged to the HUD. The benchmark's own time
        // column still includes it, as well as the baseline half.
        rig.hurt();
        const auto t0 = Clock::now();
        counts = rig.frame();
        const auto t1 = Clock::now();
        qel::CanvasCommandList list;
        qel::TextStyle st;
        st.size = qel::ClassicHud::SMALL_SIZE;
        // The same number of commands as the HUD recorded in this very pass, but with one fixed
        // short string and nothing to work out first. The list is freed after t2, so its release
        // is not part of the plain time.
        for (size_t i = 0; i < counts.first; ++i) list.draw_text(font, {8, 20}, "250", st);
        for (size_t i = 0; i < counts.second; ++i)
            list.draw_rect(qel::Rect2(static_cast<float>(i % 400), 8, 16, 16), qel::Color(1, 0, 0));
        benchmark::DoNotOptimize(list.size());
        const auto t2 = Clock::now();
        hud += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    // The counts come from the last frame, while the two times are sums over all passes.
    state.counters["texts"] = static_cast<double>(counts.first);
    state.counters["others"] = static_cast<double>(counts.second);
    state.counters["splats"] = static_cast<double>(rig.hud->splats().size());
    // A ratio of sums, so long passes weigh more than short ones: 600 microseconds of HUD against
    // 200 of plain commands reads as 3.
    state.counters["x_plain"] = plain > 0 ? hud / plain : 0;
}
BENCHMARK(BM_ClassicHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
