// A screen of 500 controls laid out and recorded every frame, against a
// baseline of 500 plain canvas items that each record one rectangle, so the
// figure reads as "how many plain items one widget costs".

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/HSlider.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/LinkButton.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/VBoxContainer.h"

namespace {

using namespace qel;

// The ten are the row container and its nine children, so 50 rows give 500 controls, with the
// panel and the column on top. The baseline's 500 is written out separately, so a change here has
// to be carried over there.
constexpr int ROWS = 50;  // ten controls a row

class RectItem : public CanvasItem {
protected:
    // Exactly one command per item, which makes the baseline's time divided by 500 the price of
    // one plain item.
    void on_draw(CanvasCommandList& canvas) override { canvas.draw_rect({0, 0, 20, 10}, Color(0.5f, 0.5f, 0.5f)); }
};

// The tree owns every node; vp, root and items are borrowed pointers that stay good only while
// nothing is removed from it.
struct Screen {
    SceneTree tree;
    UiViewport* vp = nullptr;
    Control* root = nullptr;
    std::vector<CanvasItem*> items;

    Screen() {
        vp = UiViewport::install(tree, {1920, 1080});
        auto r = std::make_unique<PanelContainer>("Screen");
        r->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        // add() takes the unique_ptr over, so r is empty from here on and the rest of the screen
        // is built through the returned pointer.
        root = tree.root()->add(std::move(r));
        auto* column = root->make_child<VBoxContainer>();
        for (int i = 0; i < ROWS; ++i) {
            auto* row = column->make_child<HBoxContainer>();
            row->make_child<Label>("Spell " + std::to_string(i));
            row->make_child<Button>("Cast");
            auto* field = row->make_child<LineEdit>();
            field->set_text("fireball");
            // The only control in the row that is given the expand flag, so each row has spare
            // width to hand out during layout.
            field->set_h_size_flags(SizeFlags::EXPAND_FILL);
            auto* bar = row->make_child<ProgressBar>();
            // Values run from 0 in the first row to 98 in the last, so the bars are not all alike.
            bar->set_value(i * 2);
            bar->set_custom_minimum_size({120, 0});
            auto* slider = row->make_child<HSlider>();
            slider->set_custom_minimum_size({120, 0});
            auto* option = row->make_child<OptionButton>();
            option->add_item("Arcane");
            option->add_item("Flame");
            row->make_child<LinkButton>("Details");
            auto* toggle = row->make_child<Button>("On");
            toggle->set_toggle_mode(true);
            row->make_child<ColorRect>(Color(0.2f, 0.3f, 0.9f))->set_custom_minimum_size({16, 16});
        }
        // Must come after the last row: a control added later would be missing from items, and so
        // neither queued for redraw nor counted.
        collect(root);
    }
    // Depth first, parent before children. A node that is no canvas item is skipped, but the walk
    // still goes on below it, so canvas items under a plain node are found.
    void collect(Node* n) {
        if (auto* c = dynamic_cast<CanvasItem*>(n)) items.push_back(c);
        for (const auto& child : n->children()) collect(child.get());
    }
    std::size_t control_count() const { return items.size(); }
};

void BM_BaselinePlainItems(benchmark::State& state) {
    SceneTree tree;
    std::vector<CanvasItem*> items;
    for (int i = 0; i < 500; ++i) items.push_back(tree.root()->make_child<RectItem>());
    for (auto _ : state) {
        // Queued again on every pass; otherwise only the first frame would have a reason to run
        // each on_draw.
        for (CanvasItem* item : items) item->queue_redraw();
        CanvasFrame frame = CanvasFrameBuilder::build(tree, {1920, 1080});
        // Keeps the compiler from dropping the frame as unused. The frame dies inside the loop, so
        // freeing it is timed too.
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}

// Layout and a full redraw of every control, as on a frame where everything
// changed (a theme switch, a resize).
void BM_UiLayoutAndRecordAll(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.vp->update_layout();
        // Queued for every item, whether or not the layout just before it changed that item, so
        // the figure does not depend on what layout touched.
        for (CanvasItem* item : screen.items) item->queue_redraw();
        CanvasFrame frame = CanvasFrameBuilder::build(screen.tree, {1920, 1080});
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["controls"] = static_cast<double>(screen.control_count());
}

// The common frame: layout runs, nothing asked to redraw.
void BM_UiLayoutSteady(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.vp->update_layout();
        CanvasFrame frame = CanvasFrameBuilder::build(screen.tree, {1920, 1080});
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["controls"] = static_cast<double>(screen.control_count());
}

// Every minimum size forgotten too (a theme set on the root each frame).
void BM_UiColdLayoutAndRecord(benchmark::State& state) {
    Screen screen;
    // Created once outside the loop: each pass pays for setting the theme, not for allocating it.
    auto theme = std::make_shared<Theme>();
    for (auto _ : state) {
        // No redraw is queued by hand here, unlike in BM_UiLayoutAndRecordAll; what is recorded
        // again follows from the theme change and the layout.
        screen.root->set_theme(theme);
        screen.vp->update_layout();
        CanvasFrame frame = CanvasFrameBuilder::build(screen.tree, {1920, 1080});
        benchmark::DoNotOptimize(frame.items.data());
    }
    state.counters["controls"] = static_cast<double>(screen.control_count());
}

// One pointer motion across the screen: hit testing and hover changes.
void BM_UiPointerMotion(benchmark::State& state) {
    Screen screen;
    // Hit testing needs the controls' rectangles, so layout runs once before the first motion and
    // stays out of the timing.
    screen.vp->update_layout();
    float x = 0.0f;
    for (auto _ : state) {
        // Steps of 7 pixels: 7, 14 and so on to 1897 and 1904, then back to 0. The pointer never
        // leaves the 1920 wide screen, and with y held at 300 it sweeps along a single horizontal
        // line.
        x = x >= 1900.0f ? 0.0f : x + 7.0f;
        benchmark::DoNotOptimize(screen.vp->push_event(UiEvent::motion({x, 300.0f})));
    }
    state.counters["controls"] = static_cast<double>(screen.control_count());
}

BENCHMARK(BM_BaselinePlainItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiLayoutAndRecordAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiLayoutSteady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiColdLayoutAndRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiPointerMotion)->Unit(benchmark::kMicrosecond);

}  // namespace
