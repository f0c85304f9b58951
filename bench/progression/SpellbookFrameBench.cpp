// One frame of the drawn spellbook (advance, record the picture, build the
// frame the renderer draws) with a half-full spellbook and the pointer on a
// wheel spell, beside a frame of an empty control of the same size in the
// same run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "common/RatioReporter.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/UiViewport.h"
#include "progression/ClassicSpellbookView.h"
#include "progression/SpellbookPage.h"

namespace {

using namespace qel;
using nlohmann::json;

// Every Scene calls this, and the benchmark library may run a benchmark function more than once,
// so the flag limits the work to the first call in the process.
void setup() {
    static bool done = false;
    if (done) return;
    done = true;
    UserPaths::set_content_root(QEL_CONTENT_ROOT);
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_ROOT));
    // The process id keeps runs at the same time from sharing a folder, and the loadouts of the
    // bench stay out of the user's own.
    const auto dir = std::filesystem::temp_directory_path() / ("qel_spellbook_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Loadout::set_user_dir(dir);
}

struct Scene {
    SceneTree tree;
    // Must follow tree, because members are initialised in the order they are declared.
    UiViewport* vp = UiViewport::install(tree, {1280, 810});
    SpellbookPage page;
    Control* control = nullptr;
    explicit Scene(bool spellbook) {
        setup();
        if (!spellbook) {
            // The tree owns either control; the member only borrows it.
            control = tree.root()->make_child<Control>("Empty");
        } else {
            page.store_arcane = [](bool) { return true; };
            page.open();
            // The page is cleared first, so the eight picks below do not add to spells that were
            // already chosen.
            page._click(json{{"kind", "clear"}});
            page._click(json{{"kind", "book"}, {"data", 1}});
            for (int id : {12, 13, 14, 15, 16, 17, 24, 25}) page._click(json{{"kind", "spell"}, {"data", id}});
            auto* view = tree.root()->make_child<ClassicSpellbookView>(page);
            view->set_pointer(ClassicSpellbookView::wheel_position(ClassicSpellbookView::RING_SLOT[3], 1.0));
            control = view;
        }
        control->set_size({1280, 810});
        // Sixty frames of 1/60 s let one second of scene time pass, so first-time work and opening
        // changes stay out of the measurement.
        for (int i = 0; i < 60; ++i) frame();
    }
    void frame() {
        tree.run_frame_ticks(0, 1.0 / 60);
        // Requested on every frame, so recording the picture is part of each pass even when
        // nothing in the control has changed.
        control->queue_redraw();
        benchmark::DoNotOptimize(CanvasFrameBuilder::build(tree, vp->logical_size()));
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) scene.frame();
}
BENCHMARK(BM_EmptyFrame);

void BM_SpellbookFrame(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) scene.frame();
}
BENCHMARK(BM_SpellbookFrame);

}  // namespace

int main(int argc, char** argv) {
    // Both scenes share size and frame steps, so a ratio of 3 means that the spellbook makes a
    // frame three times as costly as an empty control does.
    return qel::bench::run_benchmarks(argc, argv,
                                      [](const qel::bench::RatioReporter& r) { r.print_relative_to("BM_EmptyFrame"); });
}
