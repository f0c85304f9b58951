/*
 * Checks the state that canvas items keep and inherit: recorded drawing, tint, z, visibility and
 * placement. The nodes are linked directly to one another without a SceneTree, so the inherited
 * values must come from walking the parent links. Inheritance runs through directly linked items;
 * a plain Node in between cuts it off.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/Node2D.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

class Dot : public Node2D {
public:
    using Node2D::Node2D;
    int draws = 0;

protected:
    void on_draw(CanvasCommandList& canvas) override {
        ++draws;
        canvas.draw_circle({0, 0}, 2.0f, Color::white());
    }
};

// Some tolerance is needed because pi / 2 is not exact as a float, so a quarter turn leaves small
// remainders.
void expect_near(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST(CanvasItem, RecordsOnlyWhenARedrawWasAsked) {
    Dot dot("Dot");
    int extra = 0;
    // The draw signal hands its listeners the same list that on_draw filled, so outside code can
    // add to an item's drawing.
    dot.draw.connect([&](CanvasCommandList& l) {
        ++extra;
        l.draw_line({0, 0}, {1, 1}, Color::white());
    });
    EXPECT_TRUE(dot.update_drawing());  // a new item draws once
    EXPECT_FALSE(dot.update_drawing());
    EXPECT_EQ(dot.draws, 1);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(dot.commands().size(), 2u);  // own drawing, then the signal's

    dot.queue_redraw();
    EXPECT_TRUE(dot.update_drawing());
    EXPECT_EQ(dot.draws, 2);
    EXPECT_EQ(dot.commands().size(), 2u);  // replaced, not appended
}

TEST(CanvasItem, ModulateVisibilityAndZInheritThroughParentItems) {
    Node2D parent("P");
    auto* child = parent.make_child<Node2D>("C");
    auto* grandchild = child->make_child<Node2D>("G");
    parent.set_modulate({0.5f, 1, 1, 1});
    parent.set_self_modulate({1, 0, 1, 1});  // tints the parent only
    child->set_modulate({1, 0.5f, 1, 1});
    // The parent's red 0.5 and the child's green 0.5 multiply through. Had the parent's self tint
    // been passed on, green would be 0.
    EXPECT_EQ(grandchild->draw_modulate(), Color(0.5f, 0.5f, 1, 1));
    EXPECT_EQ(parent.draw_modulate(), Color(0.5f, 0, 1, 1));

    parent.set_z_index(10);
    child->set_z_index(-3);
    grandchild->set_z_index(1);
    // Relative z adds up along the chain: 10 - 3 + 1 = 8.
    EXPECT_EQ(grandchild->effective_z(), 8);
    child->set_z_as_relative(false);
    // The child's -3 now stands by itself, and the grandchild still adds to it: -3 + 1 = -2.
    EXPECT_EQ(grandchild->effective_z(), -2);
    grandchild->set_z_index(CanvasItem::Z_MAX + 50);
    EXPECT_EQ(grandchild->z_index(), CanvasItem::Z_MAX);

    int changes = 0;
    child->visibility_changed.connect([&] { ++changes; });
    child->hide();
    // Hiding an already hidden item changes nothing and must not emit the signal again.
    child->hide();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(grandchild->is_visible_in_tree());
    // The item's own flag is untouched by a hidden ancestor, so showing the child is enough to
    // bring the grandchild back.
    EXPECT_TRUE(grandchild->is_visible());
    child->show();
    EXPECT_TRUE(grandchild->is_visible_in_tree());
}

TEST(CanvasItem, AHiddenLayerHidesItsItems) {
    CanvasLayer layer(5, "Hud");
    auto* item = layer.make_child<Node2D>("Icon");
    EXPECT_EQ(item->canvas_layer(), &layer);
    EXPECT_TRUE(item->is_visible_in_tree());
    layer.set_visible(false);
    EXPECT_FALSE(item->is_visible_in_tree());
}

TEST(Node2D, GlobalPlacementThroughRotatedAndScaledParents) {
    Node2D parent("P");
    parent.set_position({100, 100});
    parent.set_rotation(std::numbers::pi_v<float> / 2);
    parent.set_scale({2, 2});
    auto* child = parent.make_child<Node2D>("C");
    child->set_position({10, 0});
    // Scale comes first, then rotation, then translation: (10, 0) becomes (20, 0), then (0, 20),
    // then (100, 120).
    expect_near(child->global_position(), {100, 120});
    expect_near(child->to_global({5, 0}), {100, 130});
    expect_near(child->to_local({100, 130}), {5, 0});

    child->set_global_position({50, 50});
    expect_near(child->global_position(), {50, 50});
    // Undoing the parent in reverse: (50, 50) - (100, 100) = (-50, -50), turned back a quarter it
    // is (-50, 50), and halved (-25, 25).
    expect_near(child->position(), {-25, 25});

    // A top-level child ignores its parent's transform.
    child->set_top_level(true);
    child->set_global_position({7, 8});
    expect_near(child->position(), {7, 8});
    expect_near(child->global_position(), {7, 8});
}

TEST(Node2D, APlainNodeBetweenItemsStartsANewChain) {
    Node2D top("Top");
    top.set_position({100, 0});
    top.set_modulate({0, 0, 0, 1});
    Node* plain = top.make_child<Node>("Plain");
    auto* inner = plain->make_child<Node2D>("Inner");
    inner->set_position({1, 2});
    EXPECT_EQ(inner->parent_item(), nullptr);
    // Through Top's position this would have been (101, 2), and its black tint would have reached
    // Inner too.
    expect_near(inner->global_position(), {1, 2});
    EXPECT_EQ(inner->inherited_modulate(), Color::white());
}

}  // namespace
}  // namespace qel
