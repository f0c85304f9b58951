/*
 * Checks the frame that CanvasFrameBuilder makes from a scene tree: which items it lists, in what
 * order, and with what transform, tint and z. A build gives the current camera the viewport size,
 * has visible items record their drawing if needed, and lists those with something recorded.
 * Expected orders and positions are worked by hand, except in the last test, which compares the
 * builder's results with what the items compute for themselves. Frame entries point at nodes of
 * the tree, so the tree must outlive the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/Camera2D.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/Node2D.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

// Counts how often it is asked to draw. With empty set it is still asked but records no command,
// which separates being drawn from being listed.
class Box : public Node2D {
public:
    explicit Box(std::string name, int z = 0) : Node2D(std::move(name)) { set_z_index(z); }
    int draws = 0;
    bool empty = false;

protected:
    void on_draw(CanvasCommandList& canvas) override {
        ++draws;
        if (!empty) canvas.draw_rect({0, 0, 4, 4}, Color::white());
    }
};

std::vector<std::string> names(const CanvasFrame& frame) {
    std::vector<std::string> out;
    for (const auto& d : frame.items) out.push_back(d.item->name());
    return out;
}

TEST(CanvasFrameBuilder, OrdersByLayerThenZThenTreeOrder) {
    SceneTree tree;
    Node* root = tree.root();
    auto* hud = root->make_child<CanvasLayer>(2, "Hud");
    hud->make_child<Box>("HudIcon");
    auto* back = root->make_child<CanvasLayer>(-1, "Back");
    back->make_child<Box>("Sky");
    auto* a = root->make_child<Box>("A", 1);
    a->make_child<Box>("AChild");  // relative z: 1
    root->make_child<Box>("B");
    root->make_child<Box>("Low", -5);
    auto* empty = root->make_child<Box>("Empty");
    empty->empty = true;

    const CanvasFrame frame = CanvasFrameBuilder::build(tree, {640, 480});
    // Layers go first: -1, then 0 for items outside any CanvasLayer, then 2, although Hud was
    // created first. Within layer 0 the z values are Low -5, B 0, A 1 and AChild 0 + 1 = 1; the
    // tie leaves A before its child.
    EXPECT_EQ(names(frame), (std::vector<std::string>{"Sky", "Low", "B", "A", "AChild", "HudIcon"}));
    EXPECT_EQ(frame.items.front().layer, -1);
    EXPECT_EQ(frame.items.back().layer, 2);
    EXPECT_EQ(empty->draws, 1);  // asked, drew nothing, not listed
}

TEST(CanvasFrameBuilder, HiddenItemsAreNeitherListedNorDrawn) {
    SceneTree tree;
    auto* parent = tree.root()->make_child<Box>("Parent");
    auto* child = parent->make_child<Box>("Child");
    parent->hide();
    EXPECT_TRUE(CanvasFrameBuilder::build(tree, {100, 100}).items.empty());
    EXPECT_EQ(child->draws, 0);

    parent->show();
    EXPECT_EQ(CanvasFrameBuilder::build(tree, {100, 100}).items.size(), 2u);
    // The second build finds nothing to redraw but must list both boxes again from their stored
    // commands.
    EXPECT_EQ(CanvasFrameBuilder::build(tree, {100, 100}).items.size(), 2u);
    EXPECT_EQ(child->draws, 1);  // recorded once, listed every frame
}

TEST(CanvasFrameBuilder, WorldItemsGoThroughTheCameraLayersDoNotUnlessTheyFollow) {
    SceneTree tree;
    auto* cam = tree.root()->make_child<Camera2D>("Cam");
    cam->set_position({1000, 1000});
    cam->set_zoom({2, 2});
    auto* unit = tree.root()->make_child<Box>("Unit");
    unit->set_position({1010, 1000});
    unit->set_modulate({1, 1, 1, 0.5f});
    unit->set_self_modulate({1, 0, 0, 1});
    auto* hud = tree.root()->make_child<CanvasLayer>(1, "Hud");
    hud->set_offset({5, 5});
    auto* icon = hud->make_child<Box>("Icon");
    icon->set_position({10, 10});
    auto* parallax = tree.root()->make_child<CanvasLayer>(-1, "Parallax");
    parallax->set_follow_viewport(true);
    auto* sky = parallax->make_child<Box>("Sky");
    sky->set_position({1000, 1000});

    const CanvasFrame frame = CanvasFrameBuilder::build(tree, {800, 600});
    // Nothing here sets the camera's viewport size, so it can only have come from the build.
    EXPECT_EQ(cam->viewport_size(), Vector2(800, 600));
    ASSERT_EQ(frame.items.size(), 3u);
    const auto& sky_item = frame.items[0];
    const auto& unit_item = frame.items[1];
    const auto& icon_item = frame.items[2];
    EXPECT_EQ(sky_item.item, sky);
    // The layer follows the viewport, so the camera applies: a point at its position lands in the
    // middle of 800 by 600.
    EXPECT_EQ(sky_item.transform.xform({}), Vector2(400, 300));
    // The unit is 10 to the right of the camera, which zoom 2 turns into 20: 400 + 20 = 420.
    EXPECT_EQ(unit_item.transform.xform({}), Vector2(420, 300));
    // Both tints are multiplied per channel, alpha included.
    EXPECT_EQ(unit_item.modulate, Color(1, 0, 0, 0.5f));
    // The layer offset 5 plus the position 10 gives 15; camera position and zoom play no part.
    EXPECT_EQ(icon_item.transform.xform({}), Vector2(15, 15));
}

TEST(CanvasFrameBuilder, InheritedStateMatchesWhatEachItemReports) {
    SceneTree tree;
    auto* a = tree.root()->make_child<Box>("A", 3);
    a->set_position({10, 20});
    a->set_rotation(0.3f);
    a->set_scale({2, 1});
    a->set_modulate({0.5f, 1, 1, 1});
    auto* b = a->make_child<Box>("B", 2);
    b->set_position({-4, 7});
    b->set_modulate({1, 0.5f, 1, 1});
    auto* c = b->make_child<Box>("C", -9);
    c->set_z_as_relative(false);
    c->set_rotation(-1.1f);
    auto* d = c->make_child<Box>("D", CanvasItem::Z_MAX);
    // From here the chain is broken in two ways: a top-level item drops its parent's transform,
    // and the plain Node below it cuts off inheritance for E.
    d->set_top_level(true);
    d->set_position({1, 1});
    Node* plain = d->make_child<Node>("Plain");
    auto* e = plain->make_child<Box>("E", 1);
    e->set_position({5, 5});
    auto* hud = tree.root()->make_child<CanvasLayer>(1, "Hud");
    auto* f = hud->make_child<Box>("F");
    f->make_child<Box>("G")->set_position({3, 0});

    const CanvasFrame frame = CanvasFrameBuilder::build(tree, {640, 480});
    // A to G are listed; the plain Node and the layer are not canvas items.
    ASSERT_EQ(frame.items.size(), 7u);
    for (const auto& item : frame.items) {
        const CanvasItem* ci = item.item;
        SCOPED_TRACE(ci->name());
        // An item's global transform stops at its layer or the world, so the last step to the
        // screen is added here. Using the layer's transform alone is right because Hud does not
        // follow the viewport.
        const Transform2D base = ci->canvas_layer() ? ci->canvas_layer()->transform() : frame.world_view;
        const Transform2D want = base * ci->global_transform();
        // A point off the origin is used so that errors in rotation and scale show, not just in
        // translation.
        EXPECT_NEAR(item.transform.xform({1, 2}).x, want.xform({1, 2}).x, 1e-4f);
        EXPECT_NEAR(item.transform.xform({1, 2}).y, want.xform({1, 2}).y, 1e-4f);
        EXPECT_EQ(item.modulate, ci->draw_modulate());
        EXPECT_EQ(item.z, ci->effective_z());
    }
}

}  // namespace
}  // namespace qel
