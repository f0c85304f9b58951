// Placement by anchors and by every container, measured in a fixed viewport.

#include "UiFixture.h"

#include "platform/ui/CenterContainer.h"
#include "platform/ui/FlowContainer.h"
#include "platform/ui/GridContainer.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarginContainer.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/VBoxContainer.h"

namespace qel::test {
namespace {

using Layout = UiFixture;

// Makes a child whose minimum size is just the given one, so the rectangles a container should
// produce can be worked out by hand.
Control* sized(Node* parent, Vector2 min, std::string name = "Box") {
    auto* c = parent->make_child<Control>(std::move(name));
    c->set_custom_minimum_size(min);
    return c;
}

TEST_F(Layout, AnchorsOffsetsAndPresetsPlaceAgainstTheParent) {
    struct Case {
        const char* what;
        std::function<void(Control&)> setup;
        Rect2 expected;
    };
    // The expected values rest on a viewport of 800 by 600. A centred 100 by 50 minimum, for
    // example, lands at x = (800 - 100) / 2 = 350 and y = (600 - 50) / 2 = 275.
    const std::vector<Case> cases = {
        {"plain offsets", [](Control& c) { c.set_offsets(10, 20, 110, 70); }, {10, 20, 100, 50}},
        {"full rect with margin", [](Control& c) { c.set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, 10); },
         {10, 10, 780, 580}},
        {"centred minimum",
         [](Control& c) {
             c.set_custom_minimum_size({100, 50});
             c.set_anchors_and_offsets_preset(LayoutPreset::CENTER);
         },
         {350, 275, 100, 50}},
        {"bottom right with margin",
         [](Control& c) {
             c.set_custom_minimum_size({40, 30});
             // Both far edges are pulled in by the margin: x = 800 - 5 - 40 = 755, y = 600 - 5 -
             // 30 = 565.
             c.set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_RIGHT, 5);
         },
         {755, 565, 40, 30}},
        {"right half, stretched",
         [](Control& c) {
             c.set_anchor(Side::LEFT, 0.5f);
             c.set_anchor(Side::RIGHT, 1.0f);
             c.set_anchor(Side::BOTTOM, 1.0f);
             // Offsets are added to the anchored edges: left is 0.5 * 800 = 400, right is 800 - 20
             // = 780, so the width is 380. The top anchor stays at 0 and the bottom one reaches
             // 600.
             c.set_offsets(0, 0, -20, 0);
         },
         {400, 0, 380, 600}},
    };
    for (const Case& k : cases) {
        auto* c = add<Control>(k.what);
        k.setup(*c);
        layout();
        EXPECT_EQ(c->rect(), k.expected) << k.what;
        // Freed at once, so the next case starts without this control in the tree.
        c->free_now();
    }
}

TEST_F(Layout, GrowDirectionDecidesWhichEdgeMovesForTheMinimum) {
    // Both side anchors sit at x = 400 with zero width, so the 100 px minimum has to push an edge
    // outwards. END keeps the left edge at 400, BEGIN keeps the right edge there and gives 300,
    // BOTH moves each by 50 and gives 350.
    const std::pair<GrowDirection, float> cases[] = {
        {GrowDirection::END, 400.0f}, {GrowDirection::BEGIN, 300.0f}, {GrowDirection::BOTH, 350.0f}};
    for (const auto& [grow, x] : cases) {
        auto* c = add<Control>();
        c->set_anchors_preset(LayoutPreset::CENTER);  // offsets 0: no width of its own
        c->set_custom_minimum_size({100, 10});
        c->set_grow_horizontal(grow);
        layout();
        EXPECT_EQ(c->position().x, x);
        EXPECT_EQ(c->size().x, 100.0f);
        c->free_now();
    }
}

TEST_F(Layout, NestedContainersAddMarginsSeparationsAndBoxes) {
    auto* panel = add<PanelContainer>();
    auto box = std::make_shared<StyleBoxFlat>();
    box->set_content_margins(5, 6, 7, 8);
    panel->add_theme_stylebox_override("panel", box);
    auto* margin = panel->make_child<MarginContainer>();
    margin->set_margins(10, 10, 10, 10);
    auto* column = margin->make_child<VBoxContainer>();
    Control* a = sized(column, {100, 20}, "A");
    auto* row = column->make_child<HBoxContainer>();
    Control* b1 = sized(row, {30, 10}, "B1");
    Control* b2 = sized(row, {50, 15}, "B2");
    layout();

    // Width is the wider of A (100) and the row (30 + 4 + 50 = 84). Height is 20 + 4 + 15 = 39,
    // with the default separation of 4.
    EXPECT_EQ(column->combined_minimum_size(), Vector2(100, 39));
    // The sizes add up outwards: 100 + 20 + 12 = 132 wide and 39 + 20 + 14 = 73 high, from the
    // margins of 10 and the box's 5 + 7 and 6 + 8.
    EXPECT_EQ(panel->rect(), Rect2(0, 0, 132, 73));
    EXPECT_EQ(margin->rect(), Rect2(5, 6, 120, 59));
    EXPECT_EQ(column->rect(), Rect2(10, 10, 100, 39));
    EXPECT_EQ(a->rect(), Rect2(0, 0, 100, 20));
    EXPECT_EQ(row->rect(), Rect2(0, 24, 100, 15));
    EXPECT_EQ(b1->rect(), Rect2(0, 0, 30, 15));  // fills the row's height
    EXPECT_EQ(b2->rect(), Rect2(34, 0, 50, 15));
    // Each rect is relative to its parent, so the global position is the sum down the tree: x = 5
    // + 10 + 0 + 34 = 49, y = 6 + 10 + 24 + 0 = 40.
    EXPECT_EQ(b2->global_position(), Vector2(49, 40));
}

TEST_F(Layout, BoxSharesSpaceByStretchRatioNeverBelowAMinimum) {
    auto* row = add<HBoxContainer>();
    row->add_theme_constant_override("separation", 0);
    row->set_offsets(0, 0, 300, 20);
    Control* a = sized(row, {50, 0}, "A");
    Control* b = sized(row, {0, 0}, "B");
    Control* c = sized(row, {0, 0}, "C");
    b->set_h_size_flags(SizeFlags::EXPAND_FILL);
    c->set_h_size_flags(SizeFlags::EXPAND_FILL);
    // A does not expand and takes its 50, which leaves 250 to split 1 to 2. B's share is 83.33,
    // which puts the edge between B and C at 133.33.
    c->set_stretch_ratio(2.0f);
    layout();
    EXPECT_EQ(a->rect(), Rect2(0, 0, 50, 20));
    EXPECT_EQ(b->rect(), Rect2(50, 0, 83, 20));  // slot edges rounded: 133.33 -> 133
    // The width is taken between rounded edges, 300 - 133 = 167, so B and C meet without a gap and
    // still fill the row.
    EXPECT_EQ(c->rect(), Rect2(133, 0, 167, 20));

    // An expanding child whose share is under its minimum keeps the minimum.
    a->hide();
    b->set_custom_minimum_size({200, 0});
    c->set_stretch_ratio(1.0f);
    // The hidden A takes no room. Equal shares would be 150 each, but B needs 200, so C is left
    // with 100.
    layout();
    EXPECT_EQ(b->rect(), Rect2(0, 0, 200, 20));
    EXPECT_EQ(c->rect(), Rect2(200, 0, 100, 20));
}

TEST_F(Layout, BoxAlignmentPlacesTheGroupWhenNothingExpands) {
    // The group is 20 + 10 + 30 = 60 px wide in a 100 px row, so 40 px are spare: none, half or
    // all of it goes in front.
    const std::pair<BoxAlignment, float> cases[] = {
        {BoxAlignment::BEGIN, 0}, {BoxAlignment::CENTER, 20}, {BoxAlignment::END, 40}};
    for (const auto& [alignment, first_x] : cases) {
        auto* row = add<HBoxContainer>();
        row->add_theme_constant_override("separation", 10);
        row->set_offsets(0, 0, 100, 10);
        row->set_alignment(alignment);
        Control* a = sized(row, {20, 5});
        Control* b = sized(row, {30, 5});
        layout();
        EXPECT_EQ(a->position().x, first_x);
        // A's width of 20 plus the separation of 10.
        EXPECT_EQ(b->position().x, first_x + 30);
        row->free_now();
    }
}

TEST_F(Layout, SizeFlagsPlaceAChildInsideItsSlot) {
    const std::pair<int, Rect2> cases[] = {
        {SizeFlags::FILL, {0, 0, 100, 50}},
        {SizeFlags::SHRINK_BEGIN, {0, 0, 20, 50}},
        {SizeFlags::SHRINK_CENTER, {40, 0, 20, 50}},
        {SizeFlags::SHRINK_END, {80, 0, 20, 50}},
    };
    for (const auto& [flags, expected] : cases) {
        auto* c = add<Control>();
        c->set_custom_minimum_size({20, 10});
        c->set_h_size_flags(flags);
        // Called directly on a control outside a container, so no layout pass is needed. Only the
        // horizontal flags change, so the height fills the 50 px slot in each case; centring gives
        // x = (100 - 20) / 2 = 40.
        Container::fit_child_in_rect(*c, {0, 0, 100, 50});
        EXPECT_EQ(c->rect(), expected) << flags;
        c->free_now();
    }
}

TEST_F(Layout, GridSizesColumnsAndRowsAndExpandsMarkedColumns) {
    auto* grid = add<GridContainer>();
    grid->set_columns(3);
    const Vector2 mins[] = {{10, 10}, {20, 5}, {30, 8}, {15, 12}, {5, 5}};
    std::vector<Control*> cells;
    for (Vector2 m : mins) cells.push_back(sized(grid, m));
    layout();
    // Columns are as wide as their widest cell, 15, 20 and 30, and rows as high as their tallest,
    // 10 and 12. With gaps of 4 that is 65 + 8 = 73 by 22 + 4 = 26.
    EXPECT_EQ(grid->combined_minimum_size(), Vector2(73, 26));
    // Fifth cell, so second row and second column: x = 15 + 4 = 19, y = 10 + 4 = 14. It fills the
    // 20 by 12 slot although its own minimum is 5 by 5.
    EXPECT_EQ(cells[4]->rect(), Rect2(19, 14, 20, 12));
    EXPECT_EQ(cells[2]->rect(), Rect2(43, 0, 30, 10));

    // One expanding cell marks its whole column. The 100 - 73 = 27 spare pixels widen it from 20
    // to 47, which moves the third column to 19 + 47 + 4 = 70.
    cells[1]->set_h_size_flags(SizeFlags::EXPAND_FILL);
    grid->set_offsets(0, 0, 100, 0);
    layout();
    EXPECT_EQ(cells[1]->rect(), Rect2(19, 0, 47, 10));
    EXPECT_EQ(cells[2]->position().x, 70.0f);

    grid->set_columns(0);  // refused below one column
    EXPECT_EQ(grid->columns(), 1);
}

TEST_F(Layout, CenterContainerKeepsTheChildAtItsMinimumInTheMiddle) {
    auto* centre = add<CenterContainer>();
    centre->set_offsets(0, 0, 200, 100);
    Control* c = sized(centre, {50, 20});
    layout();
    // x = (200 - 50) / 2 = 75 and y = (100 - 20) / 2 = 40; the child is not stretched.
    EXPECT_EQ(c->rect(), Rect2(75, 40, 50, 20));
}

TEST_F(Layout, FlowWrapsAndItsHeightFollowsTheWidth) {
    auto* flow = add<FlowContainer>();
    flow->set_offsets(0, 0, 100, 0);
    sized(flow, {40, 10});
    sized(flow, {40, 20});
    Control* third = sized(flow, {40, 10});
    layout();
    // Two children with a gap need 84 px; a third would need 128 and wraps at 100. It starts below
    // the taller child of the first line, at 20 + 4 = 24, which makes the flow 34 high.
    EXPECT_EQ(flow->line_count(), 2);
    EXPECT_EQ(third->rect(), Rect2(0, 24, 40, 10));
    EXPECT_EQ(flow->size(), Vector2(100, 34));

    flow->set_offsets(0, 0, 200, 0);
    layout();
    // 128 px fit into 200, so the height drops to that of the tallest child.
    EXPECT_EQ(flow->line_count(), 1);
    EXPECT_EQ(flow->size(), Vector2(200, 20));
}

TEST_F(Layout, ScrollContainerOffsetsClipsAndReservesTheBar) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_offsets(0, 0, 200, 100);
    auto* list = scroll->make_child<VBoxContainer>();
    list->add_theme_constant_override("separation", 0);
    std::vector<Control*> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(sized(list, {0, 20}, "Row"));
    layout();
    // The content's height is not passed on as a minimum; otherwise the area would grow to 200 and
    // have nothing to scroll.
    EXPECT_EQ(scroll->combined_minimum_size().y, 0.0f);
    EXPECT_TRUE(scroll->scrollbar_visible());
    // The bar takes 10 of the 200 px. Ten rows of 20 make 200 px, so the largest scroll is 200 -
    // 100 = 100.
    EXPECT_EQ(list->rect(), Rect2(0, 0, 190, 200));
    EXPECT_EQ(scroll->max_scroll(), 100.0f);

    scroll->set_scroll_vertical(50);
    EXPECT_EQ(list->position().y, -50.0f);
    ASSERT_TRUE(list->clip_rect());
    // The clip is in the list's own coordinates, so moving the list up by 50 moves the visible
    // window down by 50 within it.
    EXPECT_EQ(*list->clip_rect(), Rect2(0, 50, 200, 100));
    // Row 0 is scrolled out: the point over it now hits row 2.
    EXPECT_EQ(vp->control_at({20, 5}), rows[2]);
    EXPECT_EQ(vp->control_at({20, 150}), nullptr);

    scroll->set_scroll_vertical(500);
    // A request past the end is clamped to max_scroll.
    EXPECT_EQ(scroll->scroll_vertical(), 100.0f);

    // Rows that all fit: no bar, the list takes the full width.
    for (int i = 5; i < 10; ++i) rows[static_cast<std::size_t>(i)]->hide();
    // Five rows make exactly 100 px, so content equal to the view already counts as fitting. The
    // old offset of 100 is brought back to 0.
    layout();
    EXPECT_FALSE(scroll->scrollbar_visible());
    EXPECT_EQ(scroll->scroll_vertical(), 0.0f);
    EXPECT_EQ(list->size().x, 200.0f);
}

TEST_F(Layout, ScrollBarDragsAndPages) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_offsets(0, 0, 200, 100);
    sized(scroll, {0, 400});  // content 400: grabber 25 px tall, 75 px of travel for 300 of scroll
    layout();
    press({195, 10});
    move({195, 35});  // 25 px of travel
    release({195, 35});
    // 25 px of the 75 px travel is a third, so a third of the 300 px scroll range.
    EXPECT_EQ(scroll->scroll_vertical(), 100.0f);
    click({195, 95});  // below the grabber: a page down
    // A page is the visible height of 100. The grabber now spans 50..75, so the next click at y =
    // 5 lies above it.
    EXPECT_EQ(scroll->scroll_vertical(), 200.0f);
    click({195, 5});  // above it: a page up
    EXPECT_EQ(scroll->scroll_vertical(), 100.0f);
}

TEST_F(Layout, MinimumSizeChangesReachTheContainersAbove) {
    auto* column = add<VBoxContainer>();
    auto* label = column->make_child<Label>("abc");
    Control* below = sized(column, {10, 10});
    layout();
    // Three characters of 6 px give the width of 18; the height is 10 for the text, 4 for the gap
    // and 10 for the box.
    EXPECT_EQ(column->size(), Vector2(18, 24));
    label->set_text("abcdef");
    layout();
    EXPECT_EQ(column->size(), Vector2(36, 24));
    label->hide();
    layout();
    // A hidden child takes its separation with it, so the box moves to the very top and the column
    // shrinks to that box.
    EXPECT_EQ(below->position().y, 0.0f);
    EXPECT_EQ(column->size(), Vector2(10, 10));
}

TEST_F(Layout, ViewportResizeReflowsAnchoredControls) {
    auto* c = add<Control>();
    c->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, 10);
    Vector2 told;
    vp->size_changed.connect([&](Vector2 s) { told = s; });
    vp->push_event(UiEvent::resized({1024, 768}));
    layout();
    EXPECT_EQ(told, Vector2(1024, 768));
    // The offsets are kept and the anchors follow the new size: 1024 - 20 = 1004 and 768 - 20 =
    // 748.
    EXPECT_EQ(c->rect(), Rect2(10, 10, 1004, 748));
}

}  // namespace
}  // namespace qel::test
