// One fixed canvas list with every kind of drawing, rendered and checked
// at chosen pixels. The picture is kept under test-output/gl.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/gfx/CanvasCommandList.h"

namespace qel {
namespace {

using test::pixel_near;

class CanvasScreenshot : public test::RenderTest {};

TEST_F(CanvasScreenshot, FixedListRendersEveryKindOfDrawing) {
    // Textures: a 2x2 checker and an 8x8 box with a 2-pixel yellow frame.
    Image checker(2, 2);
    checker.set_pixel(0, 0, {255, 0, 0, 255});
    checker.set_pixel(1, 0, {0, 255, 0, 255});
    checker.set_pixel(0, 1, {0, 0, 255, 255});
    checker.set_pixel(1, 1, {255, 255, 255, 255});
    const TextureHandle checker_tex = textures.create(checker);
    Image box(8, 8, {255, 255, 0, 255});
    box.fill_rect({2, 2, 4, 4}, {255, 0, 255, 255});
    const TextureHandle box_tex = textures.create(box);
    const ShaderHandle tint = shaders.add("tint", R"(
        uniform vec4 tint;
        uniform float amount;
        void fragment() { COLOR = vec4(tint.rgb * amount, 1.0); })");
    const ShaderHandle invert = shaders.add("invert", R"(
        void fragment() { COLOR = vec4(1.0 - texture(SCREEN_TEXTURE, SCREEN_UV).rgb, 1.0); })");
    const FontHandle font = font_registry.add({FontKind::SYSTEM, "DejaVu Sans"});

    CanvasCommandList list;
    list.draw_rect({10, 10, 50, 50}, Color(1, 0, 0));
    list.draw_line({70, 20}, {150, 20}, Color(0, 1, 0), 4.0f);
    list.draw_line({70, 40}, {150, 40}, Color(1, 1, 1), -1.0f, true);
    list.draw_colored_polygon({{10, 70}, {60, 70}, {60, 90}, {30, 90}, {30, 120}, {10, 120}}, Color(0, 0, 1));
    TextureDrawOptions nearest;
    nearest.filter = TextureFilter::NEAREST;
    list.draw_texture_rect(checker_tex, {70, 70, 40, 40}, nearest);
    list.draw_nine_slice(box_tex, {120, 70, 80, 40}, {0, 0, 8, 8}, 2, 2, 2, 2, true, Color::white(),
                         TextureFilter::NEAREST);
    list.draw_rect({210, 10, 50, 50}, Color(0.4f, 0.4f, 0.4f));
    list.set_blend_mode(BlendMode::ADD);
    list.draw_rect({235, 10, 50, 50}, Color(0.4f, 0, 0));
    list.set_blend_mode(BlendMode::MIX);
    ShaderMaterial tinted;
    tinted.shader = tint;
    tinted.set_param("tint", Color(0, 1, 1)).set_param("amount", 0.5f);
    list.set_material(tinted);
    list.draw_rect({10, 130, 60, 40}, Color::white());
    list.clear_material();
    list.set_clip_rect({80, 130, 20, 40});
    list.draw_rect({70, 130, 60, 40}, Color::white());
    list.clear_clip_rect();
    TextStyle style;
    style.size = 24;
    list.draw_text(font, {140, 160}, "Qel", style);
    list.draw_rect({10, 180, 30, 40}, Color(0, 1, 0));
    ShaderMaterial lens;
    lens.shader = invert;
    list.set_material(lens);
    list.draw_rect({10, 180, 60, 40}, Color::white());
    list.clear_material();
    list.draw_circle({260, 200}, 20, Color(1, 0.5f, 0), true, -1.0f, true);
    list.draw_arc({260, 120}, 30, 0.0f, 3.14159265f, 32, Color(0, 1, 1), 3.0f);

    begin(320, 240);
    renderer->draw_list(list, Transform2D{});
    const Image shot = renderer->read_pixels();
    ImageIO::save_png(artefact("canvas_list.png").string(), shot);

    EXPECT_TRUE(pixel_near(shot, 35, 35, 255, 0, 0));      // filled rectangle
    EXPECT_TRUE(pixel_near(shot, 0, 0, 0, 0, 0));          // cleared
    EXPECT_TRUE(pixel_near(shot, 110, 20, 0, 255, 0));     // wide line
    EXPECT_TRUE(pixel_near(shot, 110, 24, 0, 0, 0));       // ... 4 px wide only
    EXPECT_GT(shot.get_pixel(110, 40).r, 100);             // hairline
    EXPECT_TRUE(pixel_near(shot, 20, 110, 0, 0, 255));     // concave polygon, its leg
    EXPECT_TRUE(pixel_near(shot, 50, 110, 0, 0, 0));       // ... and its notch
    EXPECT_TRUE(pixel_near(shot, 80, 80, 255, 0, 0));      // checker quadrants
    EXPECT_TRUE(pixel_near(shot, 100, 80, 0, 255, 0));
    EXPECT_TRUE(pixel_near(shot, 80, 100, 0, 0, 255));
    EXPECT_TRUE(pixel_near(shot, 100, 100, 255, 255, 255));
    EXPECT_TRUE(pixel_near(shot, 121, 71, 255, 255, 0));   // nine-slice corner
    EXPECT_TRUE(pixel_near(shot, 160, 71, 255, 255, 0));   // top edge keeps 2 px
    EXPECT_TRUE(pixel_near(shot, 160, 74, 255, 0, 255));   // stretched centre
    EXPECT_TRUE(pixel_near(shot, 198, 108, 255, 255, 0));  // far corner
    EXPECT_TRUE(pixel_near(shot, 220, 35, 102, 102, 102)); // base grey
    EXPECT_TRUE(pixel_near(shot, 245, 35, 204, 102, 102)); // additive over grey
    EXPECT_TRUE(pixel_near(shot, 275, 35, 102, 0, 0));     // additive over black
    EXPECT_TRUE(pixel_near(shot, 40, 150, 0, 128, 128));   // shader parameters
    EXPECT_TRUE(pixel_near(shot, 90, 150, 255, 255, 255)); // inside the clip
    EXPECT_TRUE(pixel_near(shot, 75, 150, 0, 0, 0));       // clipped away
    EXPECT_TRUE(pixel_near(shot, 120, 150, 0, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 20, 200, 255, 0, 255));   // inverted green
    EXPECT_TRUE(pixel_near(shot, 55, 200, 255, 255, 255)); // inverted black
    EXPECT_TRUE(pixel_near(shot, 260, 200, 255, 128, 0));  // circle
    EXPECT_TRUE(pixel_near(shot, 285, 200, 0, 0, 0));
    EXPECT_TRUE(pixel_near(shot, 230, 121, 0, 255, 255, 40));  // arc end at angle pi, 3 px wide

    // Text: ink in the box above the baseline, none below the descent.
    int ink = 0, stray = 0;
    for (int y = 136; y < 166; ++y)
        for (int x = 140; x < 200; ++x) ink += shot.get_pixel(x, y).r > 128;
    for (int x = 140; x < 200; ++x) stray += shot.get_pixel(x, 172).r > 128;
    EXPECT_GT(ink, 60);
    EXPECT_EQ(stray, 0);
}

}  // namespace
}  // namespace qel
