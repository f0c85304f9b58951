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
    EXPECT_EQ(cam->viewport_size(), Vector2(800, 600));
    ASSERT_EQ(frame.items.size(), 3u);
    const auto& sky_item = frame.items[0];
    const auto& unit_item = frame.items[1];
    const auto& icon_item = frame.items[2];
    EXPECT_EQ(sky_item.item, sky);
    EXPECT_EQ(sky_item.transform.xform({}), Vector2(400, 300));
    EXPECT_EQ(unit_item.transform.xform({}), Vector2(420, 300));
    EXPECT_EQ(unit_item.modulate, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(icon_item.transform.xform({}), Vector2(15, 15));
}

}  // namespace
}  // namespace qel
