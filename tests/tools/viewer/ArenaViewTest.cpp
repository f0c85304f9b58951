// The viewer on a generated arena: a click digs through the terrain and the
// changed tiles reach the screen. The picture is kept as
// test-output/gl/viewer_dug_arena.png.
#include <gtest/gtest.h>

#include "ArenaView.h"
#include "RenderFixture.h"
#include "core/PixelTerrain.h"
#include "platform/input/MouseButton.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

using test::pixel_near;

class ArenaViewTest : public test::RenderTest {};

constexpr Vector2 VIEW{640, 320};

TEST_F(ArenaViewTest, ClickDigsADiscThatShowsOnTheNextFrame) {
    SceneTree tree;
    auto* view = tree.root()->make_child<ArenaView>(textures);
    ASSERT_TRUE(view->load_map(0, 12345, "/nonexistent-qel-content"));
    view->fit_to(VIEW);
    const Vector2 ground{400, 600};
    ASSERT_TRUE(view->terrain()->is_solid(400, 600));
    const Vector2 at = view->camera()->world_to_screen(ground);

    const TextureHandle target = begin(640, 320, Color(0.31f, 0.47f, 0.47f));
    renderer->draw_frame(CanvasFrameBuilder::build(tree, VIEW));
    EXPECT_TRUE(pixel_near(renderer->read_pixels(), int(at.x), int(at.y), 255, 255, 255));

    const int uploads = view->tile_uploads();
    view->handle(InputEvent::mouse_button(MouseButton::LEFT, true, at));
    EXPECT_FALSE(view->terrain()->is_solid(400, 600));
    EXPECT_EQ(view->tile_uploads(), uploads) << "the dig only marks its tiles";

    // As the frame loop does: build (which packs the marked tiles), then
    // begin (which uploads the changed textures), then draw.
    const CanvasFrame frame = CanvasFrameBuilder::build(tree, VIEW);
    EXPECT_GT(view->tile_uploads(), uploads);
    EXPECT_LE(view->tile_uploads() - uploads, 4);  // a 24-pixel disc touches at most four tiles
    renderer->begin_target(target, Color(0.31f, 0.47f, 0.47f));
    renderer->draw_frame(frame);
    EXPECT_LE(renderer->stats().uploaded_bytes, 4u * 128 * 128 * 4);
    const Image shot = renderer->read_pixels();
    ImageIO::save_png(artefact("viewer_dug_arena.png").string(), shot);
    EXPECT_TRUE(pixel_near(shot, int(at.x), int(at.y), 79, 120, 120));  // sky through the hole
    const Vector2 beside = view->camera()->world_to_screen({400, 700});
    EXPECT_TRUE(pixel_near(shot, int(beside.x), int(beside.y), 255, 255, 255));
}

TEST_F(ArenaViewTest, WheelZoomKeepsThePointUnderThePointer) {
    SceneTree tree;
    auto* view = tree.root()->make_child<ArenaView>(textures);
    Image flat(512, 256, {255, 255, 255, 255});
    ASSERT_TRUE(view->load_image(flat));
    view->fit_to(VIEW);
    const Vector2 pointer{100, 80};
    const Vector2 before = view->camera()->screen_to_world(pointer);
    const float zoom = view->camera()->zoom().x;
    view->handle(InputEvent::mouse_button(MouseButton::WHEEL_UP, true, pointer));
    EXPECT_FLOAT_EQ(view->camera()->zoom().x, zoom * 1.25f);
    const Vector2 after = view->camera()->screen_to_world(pointer);
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
    EXPECT_FALSE(view->load_png("/nowhere/arena.png"));
    EXPECT_FALSE(view->load_map(11, 1, "/nowhere"));
}

}  // namespace
}  // namespace qel
