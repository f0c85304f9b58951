// Building one frame's draw list from a scene of 2,000 drawable objects
// (what the window backend asks for every displayed frame), against the
// same number of transform compositions and list appends done directly.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/Camera2D.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/Node2D.h"
#include "platform/scene/SceneTree.h"

namespace {

constexpr int ITEMS = 2000;

class Sprite : public qel::Node2D {
public:
    using Node2D::Node2D;

protected:
    // Issues one 16 by 16 quad centred on the node's origin. One draw per sprite is what lets the
    // frame benchmark expect exactly ITEMS items.
    void on_draw(qel::CanvasCommandList& canvas) override {
        canvas.draw_texture(qel::TextureHandle{1}, {-8, -8}, {16, 16});
    }
};

// 40 groups of 49 sprites in the world, 40 interface items on a layer.
void build_scene(qel::SceneTree& tree) {
    auto* camera = tree.root()->make_child<qel::Camera2D>("Camera");
    camera->set_position({960, 480});
    qel::Node* world = tree.root()->make_child<qel::Node>("World");
    int made = 0;
    // Each pass makes one group and up to 48 children, 49 sprites in all, so the 1960 world
    // sprites take exactly 40 passes (g = 0 to 39). The inner loop tests the same limit, so the
    // total stays right even if ITEMS changes to a number that 49 does not divide.
    for (int g = 0; made < ITEMS - 40; ++g) {
        auto* group = world->make_child<Sprite>("Group" + std::to_string(g));
        group->set_position({static_cast<float>(g * 48), 100.0f});
        // Spreads the groups over z 0, 1 and 2, so the scene does not sit on a single depth.
        group->set_z_index(g % 3);
        ++made;
        for (int i = 0; i < 48 && made < ITEMS - 40; ++i, ++made) {
            auto* s = group->make_child<Sprite>("Sprite");
            s->set_position({static_cast<float>(i), static_cast<float>(i * 3)});
            s->set_rotation(0.01f * static_cast<float>(i));
        }
    }
    // The 40 icons under this layer bring the 1960 world sprites up to ITEMS; the 40 here and the
    // 40 subtracted in the loop above must stay equal.
    auto* hud = tree.root()->make_child<qel::CanvasLayer>(1, "Hud");
    for (int i = 0; i < 40; ++i) hud->make_child<Sprite>("Icon")->set_position({static_cast<float>(i * 20), 8});
}

void BM_DirectTransformsAndAppends_2000(benchmark::State& state) {
    // The local transforms are prepared ahead of the loop, so the timed part is the composition
    // with the view, the appends and the sort.
    std::vector<qel::Transform2D> locals;
    for (int i = 0; i < ITEMS; ++i)
        locals.push_back(qel::Transform2D::from_parts({static_cast<float>(i), 3.0f}, 0.01f * static_cast<float>(i), {1, 1}));
    const qel::Transform2D view = qel::Transform2D::translation({-320, -200});
    std::vector<qel::CanvasDrawItem> out;
    for (auto _ : state) {
        // clear() keeps the capacity, so the vector grows only during the first iteration and
        // later ones append without allocating.
        out.clear();
        for (int i = 0; i < ITEMS; ++i) {
            qel::CanvasDrawItem d;
            d.transform = view * locals[static_cast<std::size_t>(i)];
            d.order = i;
            out.push_back(d);
        }
        // A stable sort keeps items of equal z in the order they were appended.
        std::stable_sort(out.begin(), out.end(),
                         [](const qel::CanvasDrawItem& a, const qel::CanvasDrawItem& b) { return a.z < b.z; });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(BM_DirectTransformsAndAppends_2000);

void BM_BuildFrame_2000(benchmark::State& state) {
    qel::SceneTree tree;
    build_scene(tree);
    qel::CanvasFrameBuilder::build(tree, {1280, 720});  // first recording of every item
    for (auto _ : state) {
        qel::CanvasFrame frame = qel::CanvasFrameBuilder::build(tree, {1280, 720});
        // Guards the comparison: a frame with more or fewer than 2000 items would be measured
        // against the wrong amount of direct work. The error flag also makes the reporter below
        // leave the run out of its ratio.
        if (frame.items.size() != static_cast<std::size_t>(ITEMS)) state.SkipWithError("items missing");
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(BM_BuildFrame_2000);

class RatioToDirect : public benchmark::ConsoleReporter {
public:
    // Keeps the seconds per iteration of each successful run, whatever unit is displayed, then
    // hands the runs to the base class so that the usual table still appears. The RT_Iteration
    // test drops aggregate rows such as mean and median.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                _runs.emplace_back(run.benchmark_name(), run.real_accumulated_time / static_cast<double>(run.iterations));
        ConsoleReporter::ReportRuns(runs);
    }
    // When a benchmark was repeated, the last stored time wins. The line is printed only if both
    // benchmarks ran, which also avoids dividing by zero; 0.4 ms against 0.1 ms would give 4.00x.
    void print() const {
        double direct = 0, build = 0;
        for (const auto& [n, t] : _runs) {
            if (n == "BM_DirectTransformsAndAppends_2000") direct = t;
            if (n == "BM_BuildFrame_2000") build = t;
        }
        if (direct > 0 && build > 0) std::printf("\nBM_BuildFrame_2000 relative to direct work: %.2fx\n", build / direct);
    }

private:
    std::vector<std::pair<std::string, double>> _runs;
};

}  // namespace

int main(int argc, char** argv) {
    // Removes the library's own flags from argv, so whatever is left for the next check is an
    // unknown argument and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioToDirect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print();
    benchmark::Shutdown();
    return 0;
}
