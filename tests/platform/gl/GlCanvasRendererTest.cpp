/*
 * Draws small command lists through the GL renderer and reads pixels back to check batching,
 * uploads, render targets, shaders, view and layering. A test records a CanvasCommandList, opens a
 * target with begin or the window with begin_screen, draws, then calls read_pixels on whatever is
 * current. Textures and shaders live in registries that the renderer reads by handle, so a list
 * can be recorded before its texture has its final content. Expected colours are compared with
 * pixel_near because blending and filtering round.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RenderFixture.h"
#include "platform/gfx/Camera2D.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/Node2D.h"
#include "platform/gfx/gl/ShaderFile.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

using test::pixel_near;

// The fixture supplies the renderer and the texture and shader registries, plus begin, which opens
// a fresh offscreen target and returns its handle.
class GlCanvasRendererTest : public test::RenderTest {};

TEST_F(GlCanvasRendererTest, QuadsSharingStateGoOutInOneDrawCallAndStateChangesSplit) {
    const TextureHandle tex = textures.create(Image(4, 4, {255, 255, 255, 255}));
    CanvasCommandList same;
    for (int i = 0; i < 100; ++i) same.draw_texture_rect(tex, {float(i), 0, 4, 4});
    begin(128, 16);
    renderer->draw_list(same, Transform2D{});
    // Sends the batch still being gathered, so that the counters below include it.
    renderer->flush();
    EXPECT_EQ(renderer->stats().draw_calls, 1);
    // Each quad is two triangles with no shared vertices: 100 * 6 = 600.
    EXPECT_EQ(renderer->stats().vertices, 600u);

    CanvasCommandList alternating;
    for (int i = 0; i < 10; ++i) {
        alternating.set_blend_mode(i % 2 ? BlendMode::ADD : BlendMode::MIX);
        alternating.draw_texture_rect(tex, {float(i), 0, 4, 4});
    }
    // Starting a new target also restarts the counters, otherwise the total below would include
    // the earlier call.
    begin(128, 16);
    renderer->draw_list(alternating, Transform2D{});
    renderer->flush();
    // Every item differs in blend mode from the one before, so none can join its neighbour's batch
    // even though they share a texture.
    EXPECT_EQ(renderer->stats().draw_calls, 10);
}

TEST_F(GlCanvasRendererTest, ChangedTilesAreUploadedAloneAndShowOnTheNextFrame) {
    const TextureHandle terrain = textures.create(Image(512, 256, {0, 0, 0, 255}));
    CanvasCommandList list;
    TextureDrawOptions nearest;
    nearest.filter = TextureFilter::NEAREST;
    list.draw_texture_rect(terrain, {0, 0, 512, 256}, nearest);
    begin(512, 256);
    renderer->draw_list(list, Transform2D{});
    EXPECT_TRUE(pixel_near(renderer->read_pixels(), 200, 50, 0, 0, 0));

    // The tile covers x 128 to 255 and y 0 to 127. Of the points checked below, (200, 50) is
    // inside, (300, 50) to its right and (200, 200) beneath it.
    ASSERT_TRUE(textures.update_region(terrain, 128, 0, Image(128, 128, {0, 200, 0, 255})));
    const TextureHandle target = begin(512, 256);
    // Read before anything is drawn, so the upload has to happen in begin. The whole picture would
    // be 512 * 256 * 4 = 524288 bytes instead of 65536.
    EXPECT_EQ(renderer->stats().uploaded_bytes, 128u * 128u * 4u);  // one tile, not the whole picture
    renderer->draw_list(list, Transform2D{});
    const Image shot = renderer->read_pixels();
    EXPECT_TRUE(pixel_near(shot, 200, 50, 0, 200, 0));
    EXPECT_TRUE(pixel_near(shot, 300, 50, 0, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 200, 200, 0, 0, 0));
    renderer->release_render_target(target);
    // A target is also an entry in the texture registry, so releasing it must end that handle too.
    EXPECT_FALSE(textures.is_valid(target));
}

TEST_F(GlCanvasRendererTest, RenderTargetIsDrawnLikeATexture) {
    const TextureHandle inner = begin(16, 16, Color(0, 0, 1));
    CanvasCommandList red_half;
    red_half.draw_rect({0, 0, 16, 8}, Color(1, 0, 0));
    renderer->draw_list(red_half, Transform2D{});
    const Image direct = renderer->read_pixels();
    EXPECT_TRUE(pixel_near(direct, 8, 2, 255, 0, 0));
    EXPECT_TRUE(pixel_near(direct, 8, 14, 0, 0, 255));

    // Moves drawing to another target; inner can now be used as a texture. It is drawn four times
    // larger, so y 8 shows its row 2 and y 56 its row 14.
    begin(64, 64);
    CanvasCommandList use;
    TextureDrawOptions nearest;
    nearest.filter = TextureFilter::NEAREST;
    use.draw_texture_rect(inner, {0, 0, 64, 64}, nearest);
    renderer->draw_list(use, Transform2D{});
    const Image shot = renderer->read_pixels();
    // The target's top row stays on top when drawn.
    EXPECT_TRUE(pixel_near(shot, 32, 8, 255, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 32, 56, 0, 0, 255));
    EXPECT_FALSE(renderer->create_render_target(0, 10).valid());
    EXPECT_FALSE(renderer->create_render_target(GlCanvasRenderer::MAX_TARGET_SIDE + 1, 10).valid());
    // An ordinary texture has a valid handle but can't be drawn into.
    EXPECT_FALSE(renderer->begin_target(textures.create(Image(2, 2))));
}

TEST_F(GlCanvasRendererTest, ScreenSoFarCopiedIntoATargetKeepsItsOrientation) {
    const TextureHandle copy = renderer->create_render_target(32, 32);
    CanvasCommandList top_red;
    top_red.draw_rect({0, 0, 64, 16}, Color(1, 0, 0));
    TextureDrawOptions nearest;
    nearest.filter = TextureFilter::NEAREST;
    CanvasCommandList show;
    // Recorded before the copy holds anything; the list names the texture, and its content is read
    // when the list is drawn.
    show.draw_texture_rect(copy, {0, 0, 64, 64}, nearest);
    // The window and an offscreen target are separate sources that may store their rows in
    // different orders, so both must give an upright copy.
    for (bool to_screen : {true, false}) {
        if (to_screen)
            renderer->begin_screen(64, 64, Color(0, 0, 1));
        else
            begin(64, 64, Color(0, 0, 1));
        renderer->draw_list(top_red, Transform2D{});
        ASSERT_TRUE(renderer->copy_to_target(copy));
        CanvasCommandList wipe;
        // Covers the whole picture in green, so any red or blue read later can only come from the
        // copy.
        wipe.draw_rect({0, 0, 64, 64}, Color(0, 1, 0));
        renderer->draw_list(wipe, Transform2D{});
        renderer->draw_list(show, Transform2D{});
        const Image shot = renderer->read_pixels();
        EXPECT_TRUE(pixel_near(shot, 32, 4, 255, 0, 0)) << (to_screen ? "from the window" : "from a target");
        EXPECT_TRUE(pixel_near(shot, 32, 50, 0, 0, 255)) << (to_screen ? "from the window" : "from a target");
    }
    EXPECT_FALSE(renderer->copy_to_target(textures.create(Image(2, 2))));
    // With the copy as the current target, source and destination would be the same texture, which
    // is refused.
    renderer->begin_target(copy);
    EXPECT_FALSE(renderer->copy_to_target(copy));
}

TEST_F(GlCanvasRendererTest, BrokenShaderLogsOnceAndItsItemsDrawPlain) {
    std::vector<std::string> lines;
    // The sink writes to a local vector by reference, so it has to be removed before the test
    // ends.
    const int sink = Log::add_sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    ShaderMaterial broken;
    broken.shader = shaders.add("broken", "void fragment() { COLOR = nonsense; }");
    CanvasCommandList list;
    list.set_material(broken);
    list.draw_rect({0, 0, 8, 8}, Color(0, 1, 0));
    list.draw_rect({8, 0, 8, 8}, Color(0, 0, 1));
    begin(16, 8);
    renderer->draw_list(list, Transform2D{});
    // Two items drawn twice use the broken shader four times, yet the log may name it only once:
    // the failure has to be remembered, not compiled again and reported for every use.
    renderer->draw_list(list, Transform2D{});
    const Image shot = renderer->read_pixels();
    Log::remove_sink(sink);
    // Both items keep their own colours, as if no material had been set.
    EXPECT_TRUE(pixel_near(shot, 4, 4, 0, 255, 0));
    EXPECT_TRUE(pixel_near(shot, 12, 4, 0, 0, 255));
    int mentions = 0;
    for (const auto& l : lines) mentions += l.find("broken") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST_F(GlCanvasRendererTest, ShadersFromContentFilesTakeTextureParameters) {
    const auto path = artefact("mix_texture.glsl");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the load below reads it.
    std::ofstream(path) << "uniform sampler2D overlay;\n"
                           "uniform float weight;\n"
                           "void fragment() { COLOR = mix(COLOR, texture(overlay, UV), weight); }\n";
    ShaderMaterial m;
    m.shader = ShaderFile::load(path.string(), shaders);
    ASSERT_TRUE(m.shader.valid());
    // The shader takes its name from the file name without the extension.
    EXPECT_EQ(shaders.source(m.shader)->name, "mix_texture");
    m.set_param("overlay", textures.create(Image(2, 2, {0, 0, 255, 255}))).set_param("weight", 0.5f);
    CanvasCommandList list;
    list.set_material(m);
    list.draw_rect({0, 0, 8, 8}, Color(1, 0, 0));
    begin(8, 8);
    renderer->draw_list(list, Transform2D{});
    // Half red and half blue: 0.5 * 255 = 127.5 in each channel, so 128 within the tolerance.
    EXPECT_TRUE(pixel_near(renderer->read_pixels(), 4, 4, 128, 0, 128));
    EXPECT_FALSE(ShaderFile::load(artefact("none.glsl").string(), shaders).valid());
}

TEST_F(GlCanvasRendererTest, FilteringIsChosenPerItem) {
    Image two(2, 1);
    two.set_pixel(0, 0, {0, 0, 0, 255});
    two.set_pixel(1, 0, {255, 255, 255, 255});
    const TextureHandle tex = textures.create(two);
    CanvasCommandList list;
    TextureDrawOptions nearest, linear;
    nearest.filter = TextureFilter::NEAREST;
    linear.filter = TextureFilter::LINEAR;
    list.draw_texture_rect(tex, {0, 0, 100, 10}, nearest);
    list.draw_texture_rect(tex, {0, 10, 100, 10}, linear);
    begin(100, 20);
    renderer->draw_list(list, Transform2D{});
    const Image shot = renderer->read_pixels();
    // Two texels over 100 pixels put the border at x = 50, so nearest filtering still shows pure
    // black at 40.
    EXPECT_TRUE(pixel_near(shot, 40, 5, 0, 0, 0));
    // The texel centres lie at x 25 and 75, so linear filtering is about 31% of the way to white
    // here, near 79. The wide range leaves room for differences between drivers.
    const int mid = shot.get_pixel(40, 15).r;
    EXPECT_GT(mid, 60);
    EXPECT_LT(mid, 200);
}

TEST_F(GlCanvasRendererTest, ItemModulateTintsAndTransformPlaces) {
    CanvasCommandList list;
    list.draw_rect({0, 0, 10, 10}, Color(1, 1, 1));
    begin(64, 64);
    // The 10-pixel square doubles to 20 and starts at (20, 30), so it covers x 20 to 39 and y 30
    // to 49. The checks sit on both sides of those edges.
    renderer->draw_list(list, Transform2D::from_parts({20, 30}, 0.0f, {2, 2}), Color(1, 0.5f, 0));
    const Image shot = renderer->read_pixels();
    EXPECT_TRUE(pixel_near(shot, 30, 40, 255, 128, 0));
    EXPECT_TRUE(pixel_near(shot, 19, 40, 0, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 39, 49, 255, 128, 0));
    EXPECT_TRUE(pixel_near(shot, 41, 40, 0, 0, 0));
}

TEST_F(GlCanvasRendererTest, ContentScaleMultipliesEverything) {
    CanvasCommandList list;
    list.draw_rect({10, 10, 10, 10}, Color(1, 1, 1));
    renderer->set_content_scale(2.0f);
    begin(64, 64);
    renderer->draw_list(list, Transform2D{});
    const Image shot = renderer->read_pixels();
    // The square at 10 to 20 lands on 20 to 40, so (15, 15), inside it without the scale, must
    // stay empty.
    EXPECT_TRUE(pixel_near(shot, 25, 25, 255, 255, 255));
    EXPECT_TRUE(pixel_near(shot, 39, 39, 255, 255, 255));
    EXPECT_TRUE(pixel_near(shot, 15, 15, 0, 0, 0));
}

TEST_F(GlCanvasRendererTest, LetterboxedScreenKeepsItsBarsBlackUnderOverflowAndClips) {
    // A 80 x 120 canvas at twice its size, centred on the 320 x 240 window.
    renderer->set_view(Transform2D{{2, 0}, {0, 2}, {80, 0}});
    CanvasCommandList list;
    list.draw_rect({-100, -100, 400, 400}, Color(1, 0, 0));  // spills over both bars
    list.set_clip_rect({-20, 10, 60, 20});                    // reaches into the left bar
    list.draw_rect({-100, -100, 400, 400}, Color(0, 1, 0));
    list.clear_clip_rect();
    list.draw_rect({70, 100, 100, 10}, Color(1, 1, 1));  // from the content into the right bar
    // The last rectangle is in window pixels, not canvas units. Drawing is confined to it, and
    // outside it the window is black, not the blue clear colour.
    renderer->begin_screen(320, 240, Color(0, 0, 1), Rect2{80, 0, 160, 240});
    renderer->draw_list(list, Transform2D{});
    Image shot = renderer->read_pixels();
    EXPECT_TRUE(pixel_near(shot, 40, 120, 0, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 79, 120, 0, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 80, 120, 255, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 239, 120, 255, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 240, 120, 0, 0, 0));
    // The clip maps to window x 40 to 160 and y 20 to 60. Its part left of 80 must be cut by the
    // content rectangle, so a clip may narrow that limit but never replace it.
    EXPECT_TRUE(pixel_near(shot, 120, 40, 0, 255, 0));  // the clip, inside the content
    EXPECT_TRUE(pixel_near(shot, 60, 40, 0, 0, 0));     // the clip, in the bar
    EXPECT_TRUE(pixel_near(shot, 170, 40, 255, 0, 0));  // beside the clip
    EXPECT_TRUE(pixel_near(shot, 230, 205, 255, 255, 255));
    EXPECT_TRUE(pixel_near(shot, 250, 205, 0, 0, 0));
    // A copy of the screen holds the content alone, at the canvas's size.
    const TextureHandle copy = renderer->create_render_target(80, 120);
    ASSERT_TRUE(renderer->copy_to_target(copy));
    // Passing no clear colour keeps the copied pixels; clearing here would wipe what is about to
    // be read.
    renderer->begin_target(copy, std::nullopt);
    const Image copied = renderer->read_pixels();
    EXPECT_TRUE(pixel_near(copied, 0, 60, 255, 0, 0));
    EXPECT_TRUE(pixel_near(copied, 79, 60, 255, 0, 0));
    // Copy pixel (10, 20) matches window pixel (80 + 20, 40), which is inside the green clip.
    EXPECT_TRUE(pixel_near(copied, 10, 20, 0, 255, 0));
    EXPECT_TRUE(pixel_near(copied, 75, 102, 255, 255, 255));

    // Without a content rectangle the next frame fills the window again.
    renderer->begin_screen(320, 240, Color(0, 0, 1));
    renderer->draw_list(list, Transform2D{});
    shot = renderer->read_pixels();
    EXPECT_TRUE(pixel_near(shot, 40, 120, 255, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 60, 40, 0, 255, 0));
}

// Draws from its own origin, so a node's position is the top left corner of its box, not the
// centre.
struct Box : Node2D {
    Color color;
    Vector2 size;
    Box(Color c, Vector2 s) : color(c), size(s) {}
    void on_draw(CanvasCommandList& canvas) override { canvas.draw_rect({{}, size}, color); }
};

TEST_F(GlCanvasRendererTest, FrameFollowsCameraLayersAndDrawingOrder) {
    SceneTree tree;
    auto* camera = tree.root()->make_child<Camera2D>();
    camera->set_position({100, 100});
    // With a 64 by 64 view the camera maps world x to 32 + (x - 100) * 2, and y likewise. The red
    // box thus covers 32 to 51, the green one 32 to 41 and the blue one 32 to 35.
    camera->set_zoom({2, 2});
    camera->make_current();
    // Two world boxes at the camera's centre; the later one in tree order wins...
    auto* below = tree.root()->make_child<Box>(Color(1, 0, 0), Vector2{10, 10});
    below->set_position({100, 100});
    auto* above = tree.root()->make_child<Box>(Color(0, 1, 0), Vector2{5, 5});
    above->set_position({100, 100});
    // ...unless z says otherwise.
    auto* raised = tree.root()->make_child<Box>(Color(0, 0, 1), Vector2{2, 2});
    raised->set_position({100, 100});
    raised->set_z_index(1);
    auto* lower = tree.root()->make_child<Box>(Color(1, 1, 1), Vector2{10, 10});
    lower->set_position({100, 100});
    // It comes last in the tree and is as large as the red box, so if z were ignored it would
    // cover all the others in white.
    lower->set_z_index(-1);
    // A screen-space layer ignores the camera.
    auto* hud = tree.root()->make_child<CanvasLayer>(5);
    auto* badge = hud->make_child<Box>(Color(1, 1, 0), Vector2{4, 4});
    badge->set_position({2, 2});

    // Gathers the tree's drawing into a frame first; the renderer then works from that frame and
    // not from the nodes.
    const CanvasFrame frame = CanvasFrameBuilder::build(tree, {64, 64});
    begin(64, 64);
    renderer->draw_frame(frame);
    const Image shot = renderer->read_pixels();
    EXPECT_TRUE(pixel_near(shot, 33, 33, 0, 0, 255));  // world (100,100) is the centre, zoomed twice
    EXPECT_TRUE(pixel_near(shot, 38, 38, 0, 255, 0));
    EXPECT_TRUE(pixel_near(shot, 48, 48, 255, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 3, 3, 255, 255, 0));
    // Just up and left of the centre, where no box reaches.
    EXPECT_TRUE(pixel_near(shot, 30, 30, 0, 0, 0));
}

TEST_F(GlCanvasRendererTest, WindowFramebufferScreenshotHasTheTopRowFirst) {
    CanvasCommandList list;
    list.draw_rect({0, 0, 320, 20}, Color(1, 0, 0));
    renderer->begin_screen(320, 240, Color(0, 0, 1));
    renderer->draw_list(list, Transform2D{});
    // OpenGL returns the bottom row first, so the rows have to be turned over for y 5 to show the
    // red strip at the top.
    const Image shot = renderer->read_pixels();
    // Stops the test here if the size is wrong, since the pixel positions below rely on it.
    ASSERT_EQ(shot.width(), 320);
    EXPECT_TRUE(pixel_near(shot, 100, 5, 255, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 100, 200, 0, 0, 255));
}

}  // namespace
}  // namespace qel
