// One frame of the pooled effect fields (1,000 puffs, 200 glow trail entries
// and 20 crackles), stepped and recorded, beside recording as many plain
// textured rectangles as that frame records in the same run: the counter
// "x_rects" is the ratio of the two.

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/Node2D.h"
#include "presentation/FxSeams.h"
#include "presentation/GlowBlob.h"
#include "presentation/GlowTrail.h"
#include "presentation/LightningField.h"
#include "presentation/PuffField.h"

namespace {

using Clock = std::chrono::steady_clock;

class Match : public qel::Node, public qel::FxMatch {
public:
    Match() : qel::Node("Game") { container = make_child<qel::Node2D>("Projectiles"); }
    qel::Node* projectile_container() const override { return container; }
    qel::Node2D* container = nullptr;
};

void fill(Match& m) {
    auto* puffs = qel::PuffField::of(&m);
    auto* trail = qel::GlowTrail::of(&m);
    auto* bolts = qel::LightningField::of(&m);
    for (int i = 0; i < 1000; ++i)
        puffs->add(qel::PuffField::FIRE + (i % 7), {static_cast<float>(i % 400), static_cast<float>(i / 4)},
                   {0.01f, -0.01f}, -1000000, 0);
    for (int i = 0; i < 200; ++i)
        trail->add({static_cast<float>(i), 50}, 8, qel::Color::white(), 0, 0);
    for (int i = 0; i < 20; ++i) bolts->add_crackle({static_cast<float>(10 * i), 100}, {96 * 16, -32 * 16});
}

// Crackles live 50 steps: the ones that went are thrown again, so every
// frame holds twenty.
void top_up(Match& m) {
    auto* bolts = qel::LightningField::of(&m);
    for (int i = static_cast<int>(bolts->count()); i < 20; ++i)
        bolts->add_crackle({static_cast<float>(10 * i), 100}, {96 * 16, -32 * 16});
}

std::size_t frame(Match& m) {
    std::size_t recorded = 0;
    for (const auto& child : m.container->children()) {
        auto* field = static_cast<qel::FxNode*>(child.get());
        field->advance(0.02);
        field->update_drawing();
        recorded += field->commands().size();
    }
    return recorded;
}

void BM_EffectFieldsFrame(benchmark::State& state) {
    Match m;
    fill(m);
    std::size_t commands = frame(m);
    double fx = 0, plain = 0;
    const qel::TextureHandle tex = qel::GlowBlob::texture();
    for (auto _ : state) {
        top_up(m);
        const auto t0 = Clock::now();
        commands = frame(m);
        const auto t1 = Clock::now();
        qel::CanvasCommandList list;
        for (std::size_t i = 0; i < commands; ++i)
            list.draw_texture_rect(tex, qel::Rect2(static_cast<float>(i % 400), 8, 16, 16));
        benchmark::DoNotOptimize(list.size());
        const auto t2 = Clock::now();
        fx += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["commands"] = static_cast<double>(commands);
    state.counters["x_rects"] = plain > 0 ? fx / plain : 0;
}
BENCHMARK(BM_EffectFieldsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
