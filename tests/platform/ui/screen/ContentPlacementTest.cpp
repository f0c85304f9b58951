// A window whose shape differs from the interface's base size, drawn and
// clicked through the real frame loop: with KEEP the base size shows whole
// between black bars, with EXPAND the logical size widens instead. Pointer
// presses are injected through SDL and must land where their targets were
// drawn. The pictures are kept under test-output/ui.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/input/InputRouter.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/backend/GlWindowHooks.h"
#include "platform/ui/backend/UiInputBridge.h"

namespace qel::test {
namespace {

::testing::AssertionResult pixel_is(const Image& img, Vector2 at, Color8 want) {
    // The conversion drops the fraction, so 159.5 reads column 159 and 160.5 reads column 160. The
    // edge checks further down rely on this.
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    // Checked before get_pixel, so a misplaced point gives a readable failure instead of a read
    // outside the picture.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is outside the picture";
    const Color8 p = img.get_pixel(x, y);
    // Three levels of tolerance per channel absorb rounding: a channel of 0.5 is 127.5 and may be
    // stored as 127 or 128. Alpha is not compared.
    if (std::abs(p.r - want.r) <= 3 && std::abs(p.g - want.g) <= 3 && std::abs(p.b - want.b) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p.r) << ", " << int(p.g)
                                         << ", " << int(p.b) << "; wanted " << int(want.r) << ", " << int(want.g)
                                         << ", " << int(want.b);
}

// Only queues the press and the release; they take effect when the loop runs its next frame.
// Positions are in window units, not picture pixels. The function returns void because ASSERT_EQ
// needs that, and a failure there leaves only this function.
void push_click(const GlWindow& window, Vector2 at) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window.sdl_window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
}

TEST(ContentPlacement, KeepShowsTheBaseSizeBetweenBarsAndClicksLandWhereDrawn) {
    struct Case {
        std::string name;
        StretchAspect aspect;
        Vector2 window;
        float scale;
        Vector2 offset;
        Vector2 logical;
    };
    // KEEP takes the smaller of the two scales. 640 / 160 = 4 and 240 / 120 = 2 give 2, so the
    // content is 320 wide and each bar (640 - 320) / 2 = 160. For 240 x 480 the scale is 1.5, the
    // content 180 high and each bar 150. EXPAND also scales by 2 but widens the logical size to
    // 640 / 2 = 320.
    const std::vector<Case> cases = {
        {"keep_pillarbox", StretchAspect::KEEP, {640, 240}, 2.0f, {160, 0}, {160, 120}},
        {"keep_letterbox", StretchAspect::KEEP, {240, 480}, 1.5f, {0, 150}, {160, 120}},
        {"expand", StretchAspect::EXPAND, {640, 240}, 2.0f, {0, 0}, {320, 120}},
    };
    const Color8 black{0, 0, 0, 255}, teal{0, 128, 128, 255}, red{255, 0, 0, 255}, yellow{255, 255, 0, 255};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneTree tree;
        GlFrameLoop loop(tree);
        WindowSettings s;
        s.width = static_cast<int>(k.window.x);
        s.height = static_cast<int>(k.window.y);
        s.hidden = true;
        s.vsync = false;
        // The skip leaves the whole test, so the remaining cases do not run either.
        if (!loop.open(s)) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
        // All coordinates below are worked out from the requested size, so a window of another
        // size ends the test here.
        ASSERT_EQ(loop.window().width(), s.width);
        ASSERT_EQ(loop.window().height(), s.height);
        loop.set_clear_color(Color(0, 0, 1));  // must not show in the bars
        auto* router = tree.root()->make_child<InputRouter>();
        loop.set_router(router);

        // The 1 x 1 size is replaced once GlWindowHooks is installed, which is why the mapping is
        // checked only after that.
        UiViewport* vp = UiViewport::install(tree, {1, 1});
        ContentScale scale;
        scale.mode = StretchMode::CANVAS_ITEMS;
        scale.aspect = k.aspect;
        scale.base_size = {160, 120};
        vp->set_content_scale(scale);
        GlWindowHooks::install(*vp, loop);
        UiInputBridge::connect(*router, *vp);
        ASSERT_EQ(vp->logical_size(), k.logical);
        ASSERT_FLOAT_EQ(vp->mapping().scale, k.scale);
        ASSERT_EQ(vp->mapping().offset, k.offset);

        // A backdrop spilling 40 units past every edge, a pad that records
        // where it is pressed, and a square held to the top right corner.
        auto* backdrop = tree.root()->make_child<ColorRect>(Color(0, 0.5f, 0.5f));
        backdrop->set_anchors_preset(LayoutPreset::FULL_RECT);
        backdrop->set_offsets(-40, -40, 40, 40);
        // Must stay 0 in every case: the press on the pad belongs to the pad, which was added
        // later and lies on top, and the press in a bar belongs to nobody.
        int backdrop_presses = 0;
        backdrop->gui_input.connect([&](const UiEvent& e) {
            if (e.kind == UiEvent::Kind::POINTER_BUTTON && e.pressed) ++backdrop_presses;
        });
        auto* pad = tree.root()->make_child<ColorRect>(Color(1, 0, 0));
        pad->set_offsets(20, 20, 60, 50);
        std::vector<Vector2> pad_presses;
        pad->gui_input.connect([&](const UiEvent& e) {
            if (e.kind == UiEvent::Kind::POINTER_BUTTON && e.pressed) pad_presses.push_back(e.position);
        });
        auto* corner = tree.root()->make_child<ColorRect>(Color(1, 1, 0));
        corner->set_anchors_preset(LayoutPreset::TOP_RIGHT);
        // The offsets count from the right edge, so the square covers x 140 to 160 with KEEP and
        // 300 to 320 with EXPAND.
        corner->set_offsets(-20, 0, 0, 20);
        loop.frame(1.0 / 60);  // lays the controls out

        // Maps a logical point to the window: with offset 160 and scale 2, (30, 40) becomes (220,
        // 80).
        const auto window_at = [&](Vector2 logical) { return k.offset + logical * k.scale; };
        push_click(loop.window(), window_at({30, 40}));
        // In a bar, where the backdrop spills (but is not drawn).
        const bool bars = k.offset.x > 0 || k.offset.y > 0;
        // Three quarters into the bar is still within the spill, so a missing check would let the
        // backdrop take the press. In the pillarbox the point is x 120 and the spill begins at 160
        // - 40 * 2 = 80; in the letterbox it is y 112.5 and the spill begins at 150 - 40 * 1.5 =
        // 90.
        const Vector2 in_bar = k.offset.x > 0 ? Vector2{k.offset.x * 0.75f, k.window.y * 0.5f}
                                              : Vector2{k.window.x * 0.5f, k.offset.y * 0.75f};
        if (bars) push_click(loop.window(), in_bar);
        // Requested before the frame, which then handles the queued clicks and also draws the
        // picture.
        loop.capture_next_frame();
        loop.frame(1.0 / 60);

        ASSERT_EQ(pad_presses.size(), 1u);
        EXPECT_EQ(pad_presses[0], Vector2(10, 20));  // logical (30, 40), in the pad's own space
        EXPECT_EQ(backdrop_presses, 0) << "a press in a bar reached what spills into it";

        const Image& shot = loop.captured();
        const auto dir = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "ui";
        std::filesystem::create_directories(dir);
        ImageIO::save_png((dir / ("content_" + k.name + ".png")).string(), shot);
        // On a high density display the picture has more pixels than the window has units, so
        // window positions are multiplied before they are looked up.
        const float density = loop.window().pixel_density();
        ASSERT_EQ(shot.width(), static_cast<int>(k.window.x * density));
        const auto pixel_at = [&](Vector2 window) { return window * density; };

        // The three points are the middle of the pad, the middle of the corner square, and a spot
        // near the bottom edge where only the backdrop lies.
        EXPECT_TRUE(pixel_is(shot, pixel_at(window_at({40, 35})), red));
        EXPECT_TRUE(pixel_is(shot, pixel_at(window_at({k.logical.x - 10, 10})), yellow));
        EXPECT_TRUE(pixel_is(shot, pixel_at(window_at({k.logical.x * 0.5f, k.logical.y - 5})), teal));
        // Each edge of the content: its last unit is backdrop, what lies
        // beyond is bar, black whatever spills or the clear colour.
        const Vector2 end = window_at(k.logical);
        const Vector2 mid = window_at(k.logical * 0.5f);
        const float mid_x = mid.x, mid_y = mid.y;
        // Half a unit to either side of an edge picks neighbouring pixels: in the pillarbox at
        // density 1, column 160 is the first of the content and 159 the last of the bar.
        EXPECT_TRUE(pixel_is(shot, pixel_at({k.offset.x + 0.5f, mid_y}), teal));
        EXPECT_TRUE(pixel_is(shot, pixel_at({end.x - 0.5f, mid_y}), teal));
        EXPECT_TRUE(pixel_is(shot, pixel_at({mid_x, k.offset.y + 0.5f}), teal));
        EXPECT_TRUE(pixel_is(shot, pixel_at({mid_x, end.y - 0.5f}), teal));
        if (k.offset.x > 0) {
            EXPECT_TRUE(pixel_is(shot, pixel_at({k.offset.x - 0.5f, mid_y}), black));
            EXPECT_TRUE(pixel_is(shot, pixel_at({end.x + 0.5f, mid_y}), black));
            EXPECT_TRUE(pixel_is(shot, pixel_at({k.offset.x * 0.5f, 5}), black));
        }
        if (k.offset.y > 0) {
            EXPECT_TRUE(pixel_is(shot, pixel_at({mid_x, k.offset.y - 0.5f}), black));
            EXPECT_TRUE(pixel_is(shot, pixel_at({mid_x, end.y + 0.5f}), black));
            // In the letterbox this is y 75, above the spill that begins at 90, so here it is the
            // blue clear colour that must not show.
            EXPECT_TRUE(pixel_is(shot, pixel_at({5, k.offset.y * 0.5f}), black));
        }
        if (!bars) {
            EXPECT_EQ(end, k.window);  // the logical size fills the window
            // The bottom left pixel, a corner that none of the checks above touches.
            EXPECT_TRUE(pixel_is(shot, pixel_at({0, k.window.y - 1}), teal));
        }
    }
}

TEST(ContentPlacement, TheViewportFollowsTheWindowsSize) {
    SceneTree tree;
    GlFrameLoop loop(tree);
    WindowSettings s;
    s.width = 320;
    s.height = 240;
    s.hidden = true;
    s.vsync = false;
    if (!loop.open(s)) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
    UiViewport* vp = UiViewport::install(tree, {1, 1});
    ContentScale scale;
    scale.mode = StretchMode::CANVAS_ITEMS;
    scale.aspect = StretchAspect::KEEP;
    scale.base_size = {160, 120};
    vp->set_content_scale(scale);
    GlWindowHooks::install(*vp, loop);
    // Installing the hooks already hands the window's real size to the viewport, before any frame
    // has run.
    EXPECT_EQ(vp->window_size(), Vector2(320, 240));

    // The event is made by hand and no resize is requested, so the viewport has to take the size
    // from the event passed through the loop.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = SDL_GetWindowID(loop.window().sdl_window());
    e.window.data1 = 480;
    e.window.data2 = 240;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    loop.frame(1.0 / 60);
    EXPECT_EQ(vp->window_size(), Vector2(480, 240));
    // The scale stays at the smaller of 480 / 160 = 3 and 240 / 120 = 2, so the content is 320
    // wide and each side bar (480 - 320) / 2 = 80.
    EXPECT_EQ(vp->mapping().offset, Vector2(80, 0));
}

}  // namespace
}  // namespace qel::test
