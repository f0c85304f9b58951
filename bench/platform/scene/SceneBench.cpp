// Tick cost of a tree of 2,000 objects and of a broadcast to a 500-member
// group, each against the same number of plain virtual calls on objects in
// a vector (what the work would cost with no tree at all). The ratios at the
// end are per object, so they compare across machines.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/SceneTree.h"

namespace {

constexpr int OBJECTS = 2000;
constexpr int GROUP_MEMBERS = 500;

// The same small piece of work everywhere: what a unit's tick might touch.
struct Work {
    double position = 0.0;
    double velocity = 1.0;
    void step(double delta) {
        velocity += 0.1 * delta;
        position += velocity * delta;
    }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void fixed_process(double delta) = 0;
};
struct Plain : PlainBase {
    Work work;
    void fixed_process(double delta) override { work.step(delta); }
};

class Ticking : public qel::Node {
public:
    explicit Ticking(std::string name, int priority) : Node(std::move(name)) {
        set_fixed_process(true);
        set_process_priority(priority);
    }
    Work work;

protected:
    void on_fixed_process(double delta) override { work.step(delta); }
};

struct Nudgeable {
    virtual ~Nudgeable() = default;
    virtual void nudge(double by) = 0;
};
class Member : public Ticking, public Nudgeable {
public:
    using Ticking::Ticking;
    void nudge(double by) override { work.step(by); }
};

// 2,000 objects as a game has them: 40 containers of 49 objects each, a
// few priorities, every fourth object in the group "units".
void build_tree(qel::SceneTree& tree) {
    qel::Node* scene = tree.root()->make_child<qel::Node>("Match");
    int made = 0, members = 0;
    for (int c = 0; made < OBJECTS; ++c) {
        auto* container = scene->make_child<Ticking>("Container" + std::to_string(c), c % 3 - 1);
        ++made;
        for (int i = 0; i < 49 && made < OBJECTS; ++i, ++made) {
            if (members < GROUP_MEMBERS && i % 4 == 0) {
                container->make_child<Member>("Unit", i % 5)->add_to_group("units");
                ++members;
            } else {
                container->make_child<Ticking>("Object", i % 5);
            }
        }
    }
}

void BM_PlainVirtualCalls_2000(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < OBJECTS; ++i) objects.push_back(std::make_unique<Plain>());
    for (auto _ : state) {
        for (auto& o : objects) o->fixed_process(1.0 / 60.0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_PlainVirtualCalls_2000);

void BM_SceneTick_2000(benchmark::State& state) {
    qel::SceneTree tree;
    build_tree(tree);
    tree.run_tick();  // order built once, as in a running game
    for (auto _ : state) {
        tree.run_tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_SceneTick_2000);

// A tick in which one object frees itself and one new object arrives, so
// the order is rebuilt every tick (a busy moment of a match).
void BM_SceneTickWithChurn_2000(benchmark::State& state) {
    qel::SceneTree tree;
    build_tree(tree);
    qel::Node* scene = tree.root()->find_child("Match");
    tree.run_tick();
    for (auto _ : state) {
        scene->make_child<Ticking>("Puff", 0)->queue_free();
        tree.run_tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_SceneTickWithChurn_2000);

void BM_PlainVirtualCalls_500(benchmark::State& state) {
    std::vector<std::unique_ptr<Member>> objects;
    for (int i = 0; i < GROUP_MEMBERS; ++i) objects.push_back(std::make_unique<Member>("Unit", 0));
    std::vector<Nudgeable*> abilities;
    for (auto& o : objects) abilities.push_back(o.get());
    for (auto _ : state) {
        for (Nudgeable* n : abilities) n->nudge(0.5);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * GROUP_MEMBERS);
}
BENCHMARK(BM_PlainVirtualCalls_500);

void BM_GroupBroadcast_500(benchmark::State& state) {
    qel::SceneTree tree;
    build_tree(tree);
    tree.run_tick();
    if (tree.group_size("units") != GROUP_MEMBERS) state.SkipWithError("group not built");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.call_group<Nudgeable>("units", [](Nudgeable& n) { n.nudge(0.5); }));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * GROUP_MEMBERS);
}
BENCHMARK(BM_GroupBroadcast_500);

// Prints, after the usual table, each benchmark's time per object as a
// multiple of the plain calls of the same size.
class PerObjectRatios : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            _runs.emplace_back(run.benchmark_name(), run.real_accumulated_time / static_cast<double>(run.iterations));
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void print() const {
        const double plain_2000 = find("BM_PlainVirtualCalls_2000"), plain_500 = find("BM_PlainVirtualCalls_500");
        std::printf("\nTime per object relative to plain virtual calls of the same count:\n");
        auto line = [&](const char* name, double base) {
            const double t = find(name);
            if (t > 0 && base > 0) std::printf("  %-32s %8.2fx\n", name, t / base);
        };
        line("BM_SceneTick_2000", plain_2000);
        line("BM_SceneTickWithChurn_2000", plain_2000);
        line("BM_GroupBroadcast_500", plain_500);
    }

private:
    double find(const std::string& name) const {
        for (const auto& [n, t] : _runs)
            if (n == name) return t;
        return 0;
    }
    std::vector<std::pair<std::string, double>> _runs;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PerObjectRatios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print();
    benchmark::Shutdown();
    return 0;
}
