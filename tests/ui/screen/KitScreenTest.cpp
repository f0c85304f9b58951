// A reference menu screen built from the kit and drawn by the GL renderer:
// the colour sky and an arena backdrop, squared and rounded cards, both
// button kinds in four states, fields, an open option list, a tooltip,
// classic buttons on, lit and off at zoom 1 and 2, chevrons, and the presets
// dialog. Pixels are checked at points taken from the laid-out controls; the
// pictures are kept as test-output/ui/kit_*.png.

#include <gtest/gtest.h>

#include "platform/gl/WindowFixture.h"

#include <filesystem>

#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/image/ImageIO.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/MarginContainer.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/TooltipPanel.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/VBoxContainer.h"
#include "platform/ui/backend/FontLibraryTextMeasurer.h"
#include "presentation/MenuScaler.h"
#include "ui/Chevron.h"
#include "ui/ClassicButton.h"
#include "ui/PresetsDialog.h"
#include "ui/UiKitFixture.h"

namespace qel::test {
namespace {

using test::shared_window;

::testing::AssertionResult pixel_near(const Image& img, Vector2 at, Color8 want, int tolerance) {
    // The cast drops the fraction, so a point anywhere inside a pixel picks that pixel: x = 959.6
    // reads column 959. Callers pass window pixels, not logical units.
    const Color8 p = img.get_pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    // Each channel is compared on its own and the tolerance itself still passes. Alpha is left
    // out.
    if (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
        std::abs(p.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << at.x << ", " << at.y << ") is " << int(p.r) << ", "
                                         << int(p.g) << ", " << int(p.b) << "; wanted " << int(want.r) << ", "
                                         << int(want.g) << ", " << int(want.b);
}

// Hands a kit-made control to its parent and gives back a borrowed pointer of the concrete type,
// so that the caller can go on setting it up after ownership has moved to the tree.
template <typename T>
T* adopt(Node* parent, std::unique_ptr<T> child) {
    // Taken before the move, which leaves child empty.
    T* raw = child.get();
    parent->add_child(std::move(child));
    return raw;
}

// Borrowed pointers into the tree that build() fills. The SceneTree owns the controls, so a Screen
// must not be used once its tree is gone.
struct Screen {
    Control* root = nullptr;
    Control* stars = nullptr;
    PanelContainer* squared = nullptr;
    PanelContainer* rounded = nullptr;
    // Both lists follow the order normal, hover, pressed, disabled, so gold[0] is the normal gold
    // button.
    std::vector<Button*> gold, ghost;
    LineEdit* focused = nullptr;
    OptionButton* option = nullptr;
    std::vector<ClassicButton*> classic;  // on, lit, off at zoom 1, then at zoom 2
    Chevron* open = nullptr;
};

// Sets up the renderer, the text measurer and a picture pack for each test. A test then installs a
// viewport, calls build(), lays the tree out and calls shoot(), in that order, since the sampled
// points come from the laid-out rectangles.
class KitScreen : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        // The skip returns from SetUp at once, leaving the renderer null, and the test body does
        // not run. TearDown still does, so the base SetUp has to come first and TearDown must cope
        // with steps that were not reached.
        if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
        FontLibraryTextMeasurer::install_shared();
        renderer = std::make_unique<GlCanvasRenderer>();
        ASSERT_TRUE(renderer->init());
        // An arena picture of our own for the arena backdrop.
        const auto pack = dir / "pack";
        // The folders must exist before the picture is written into them.
        std::filesystem::create_directories(pack / "Map Assets/Maps/Map Backgrounds");
        Image arena(480, 240);
        // Rows 151 to 239 are opaque green land and the rows above are fully transparent, so the
        // sky stays visible there. The arena test looks for this same green, 60, 90, 60.
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 480; ++x)
                arena.set_pixel(x, y, y > 150 ? Color8{60, 90, 60, 255} : Color8{0, 0, 0, 0});
        ImageIO::save_png((pack / "Map Assets/Maps/Map Backgrounds/GraveyardMapBackground.png").string(), arena);
        UserPaths::set_override_pack(pack);
        UiKit::set_ui_theme("amethyst");
    }
    void TearDown() override {
        // The measurer and the pack override outlive a single test, so they are cleared here
        // before the base fixture takes down its own state.
        TextMeasurer::install(nullptr);
        UserPaths::set_override_pack({});
        UiKitFixture::TearDown();
    }

    // Expects the viewport to be installed in the tree already and the backdrop chosen, because
    // the background is made here. Nothing has a usable rectangle until the caller runs
    // update_layout().
    Screen build(SceneTree& tree) {
        Screen s;
        s.root = tree.root()->make_child<Control>("Menu");
        s.root->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        s.root->set_theme(UiThemeBuilder::menu_theme());
        tree.root()->make_child<MenuScaler>();
        s.stars = UiKit::background(s.root);

        auto* row = s.root->make_child<HBoxContainer>("Cards");
        row->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, 60);
        row->add_theme_constant_override("separation", 40);

        s.squared = row->make_child<PanelContainer>("Squared");
        s.squared->add_theme_stylebox_override("panel", UiKit::card_style());
        s.squared->set_v_size_flags(SizeFlags::SHRINK_BEGIN);
        auto* col = s.squared->make_child<VBoxContainer>();
        col->add_theme_constant_override("separation", 10);
        adopt(col, UiKit::label("Spellbook", 26, UiKit::GOLD, true));
        adopt(col, UiKit::label("buttons", 13, UiKit::MUTED, true));
        // The first pass makes the gold row, the second the ghost row.
        for (bool primary : {true, false}) {
            auto* line = col->make_child<HBoxContainer>();
            for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
                Button* b = adopt(line, UiKit::button(state, 26, primary));
                // The frame of each state is put in the "normal" slot, so the hover and pressed
                // looks show up without any pointer input and all four can stand side by side in
                // one picture.
                b->add_theme_stylebox_override("normal", UiFrames::button(primary, state, UiFrames::radius(12)));
                // This one is also disabled for real, whereas hover and pressed are looks alone.
                if (std::string(state) == "disabled") b->set_disabled(true);
                (primary ? s.gold : s.ghost).push_back(b);
            }
        }
        adopt(col, UiKit::field("A name for it"));
        s.focused = adopt(col, UiKit::field(""));
        s.focused->set_text("Fireball");
        s.focused->set_focus_mode(FocusMode::CLICK);
        s.option = adopt(col, UiKit::option({"Arcane", "Flame", "Stone", "Storm"}, 1));
        // Keeps the option button at its own width at the left instead of stretching it across the
        // column, so the minimum size below counts.
        s.option->set_h_size_flags(SizeFlags::SHRINK_BEGIN);
        s.option->set_custom_minimum_size({220, 38});

        s.rounded = row->make_child<PanelContainer>("Rounded");
        // Asks for the rounded frame directly instead of through card_style(), so this card has
        // its corners of 14 whichever frame style is in force.
        s.rounded->add_theme_stylebox_override("panel", UiFrames::panel(UiKit::CARD, 14));
        s.rounded->set_v_size_flags(SizeFlags::SHRINK_BEGIN);
        auto* col2 = s.rounded->make_child<VBoxContainer>();
        col2->add_theme_constant_override("separation", 12);
        adopt(col2, UiKit::label("Classic", 26, UiKit::GOLD, true));
        for (float zoom : {1.0f, 2.0f}) {
            for (int k = 0; k < 3; ++k) {
                // The width grows with the zoom, 220 at zoom 1 and 440 at zoom 2, to leave the
                // larger lettering the same room in proportion.
                auto* c = col2->make_child<ClassicButton>(k == 0 ? "Resume" : k == 1 ? "Options" : "Quit", 220 * static_cast<int>(zoom));
                c->set_zoom(zoom);
                c->set_h_size_flags(SizeFlags::SHRINK_BEGIN);
                if (k == 1) {
                    // The lit look comes from a toggle that stays pressed, so it does not depend
                    // on where the pointer is.
                    c->set_toggle_mode(true);
                    c->set_pressed(true);
                }
                if (k == 2) c->set_disabled(true);
                s.classic.push_back(c);
            }
        }
        auto* chevrons = col2->make_child<HBoxContainer>();
        s.open = chevrons->make_child<Chevron>(true, 12);
        chevrons->make_child<Chevron>(false, 12);
        adopt(chevrons, UiKit::link("Friends", 15));
        return s;
    }

    // Draws the tree into an off-screen target of the window's size, saves the picture and returns
    // it. Points sampled from the result are therefore window pixels, whatever the logical size
    // is.
    Image shoot(SceneTree& tree, UiViewport* vp, const std::string& name) {
        const Vector2 win = vp->window_size();
        const TextureHandle target = renderer->create_render_target(static_cast<int>(win.x), static_cast<int>(win.y));
        // Glyphs first met while a frame draws reach the GPU with the next
        // frame, as in a running game: the second frame is the one kept.
        const CanvasFrame frame = CanvasFrameBuilder::build(tree, vp->logical_size());
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(renderer->begin_target(target, Color::black()));
            // The frame was built in logical units, and this view transform takes them to window
            // pixels. Without it the picture would be right only at scale 1.
            renderer->set_view(vp->mapping().transform());
            renderer->draw_frame(frame);
        }
        // Has to happen before the target is released, as the pixels live in it.
        Image shot = renderer->read_pixels();
        renderer->release_render_target(target);
        const auto out = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "ui";
        std::filesystem::create_directories(out);
        ImageIO::save_png((out / ("kit_" + name + ".png")).string(), shot);
        return shot;
    }
    // A logical point to window pixels.
    static Vector2 px(UiViewport* vp, Vector2 logical) { return vp->mapping().to_window(logical); }

    // Made in SetUp once a window is known to exist, and null in a skipped test.
    std::unique_ptr<GlCanvasRenderer> renderer;
};

TEST_F(KitScreen, ReferenceMenuOnTheColourSky) {
    for (Vector2 size : {Vector2{1920, 1080}, Vector2{1280, 720}}) {
        // Chosen before build(), which creates the background.
        UiKit::set_backdrop("classic");
        SceneTree tree;
        UiViewport* vp = UiViewport::install(tree, size);
        Screen s = build(tree);
        // The rectangles used from here on, first for the pointer position, exist only after this
        // layout.
        vp->update_layout();
        s.focused->grab_focus();
        s.option->show_popup();
        ClassicButton* hovered = s.classic[0];
        hovered->set_tooltip_text("Back to the match");
        // Events arrive in window pixels while global_rect() is logical, so the centre is
        // converted first. At scale 0.8 the raw value would miss the button's centre.
        vp->push_event(UiEvent::motion(px(vp, hovered->global_rect().center())));
        // Six ticks of 0.1 make 0.6 seconds with the pointer at rest, enough for the tooltip to
        // open. The layout after them gives it its place.
        for (int i = 0; i < 6; ++i) tree.run_frame_ticks(0, 0.1);
        vp->update_layout();
        // A hard stop, because the tooltip's rectangle is read further down.
        ASSERT_TRUE(vp->tooltip_visible());
        const std::string tag = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
        const Image shot = shoot(tree, vp, "sky_" + tag);
        const float f = vp->mapping().scale;
        // The factor at 720 is 0.8 and not 720 / 1080 = 0.67, so the menu shrinks less than the
        // window does.
        EXPECT_NEAR(f, size.y >= 1080 ? 1.0f : 0.8f, 1e-6);

        // The classic bars: white outer outline, black inner one, at zoom 2
        // every bar pixel two window pixels (times the menu factor).
        for (ClassicButton* c : {s.classic[2], s.classic[5]}) {
            // These are the two disabled buttons, at zoom 1 and zoom 2. The half steps aim at the
            // middle of a bar row: at zoom 2 the points lie 1 and 3 units below the bar's top,
            // inside the first and the second row.
            const Rect2 r = c->global_rect();
            const float z = c->zoom_in_force();
            const Vector2 top = px(vp, {r.position.x + r.size.x / 2, r.position.y + c->bar_offset().y + 0.5f * z});
            EXPECT_TRUE(pixel_near(shot, top, {255, 255, 255, 255}, 40)) << tag << " zoom " << z;
            const Vector2 inner = px(vp, {r.position.x + r.size.x / 2, r.position.y + c->bar_offset().y + 1.5f * z});
            EXPECT_TRUE(pixel_near(shot, inner, {0, 0, 0, 255}, 40)) << tag << " zoom " << z;
        }
        // A gold rim on the normal gold button, left of its text (checked
        // where the painted box lands pixel for pixel).
        if (f == 1.0f) {
            // At scale 1 logical units equal window pixels, so the rectangle is used without px().
            // The sample lies 2 pixels in from the left edge at mid-height, away from the corners.
            const Rect2 g = s.gold[0]->global_rect();
            const Color8 rim = shot.get_pixel(static_cast<int>(g.position.x) + 2, static_cast<int>(g.center().y));
            EXPECT_GT(rim.r, 180) << tag;
            EXPECT_GT(rim.g, 110) << tag;
            EXPECT_LT(rim.b, rim.g) << tag;
        }
        // The vignette darkens the corner over the flat sky and star veil.
        const Color8 corner = shot.get_pixel(1, 1);
        const Color8 middle = shot.get_pixel(static_cast<int>(size.x) / 2, 3);
        // Both samples are near the top edge, so the gradient from top to bottom hardly counts and
        // the difference comes from the vignette. Blue has to drop by more than 8.
        EXPECT_LT(corner.b + 8, middle.b) << tag;
        EXPECT_TRUE(pixel_near(shot, {1, 1}, {29, 2, 43, 255}, 16)) << tag;
        // The tooltip is drawn over everything, in its ring frame: the
        // amethyst palette's dark outer ring, then mid darkened by 0.2.
        if (f == 1.0f) {
            const Rect2 tip = vp->tooltip_panel()->global_rect();
            // Mid-height keeps the samples on the straight part of the left edge, clear of the
            // corners.
            const int y = static_cast<int>(tip.center().y);
            EXPECT_TRUE(pixel_near(shot, {tip.position.x, float(y)}, {20, 4, 30, 255}, 6)) << tag;
            EXPECT_TRUE(pixel_near(shot, {tip.position.x + 1, float(y)}, {112, 56, 152, 255}, 6)) << tag;
        }
    }
}

TEST_F(KitScreen, ArenaBackdropAndPresetsDialog) {
    UiKit::set_backdrop("graveyard");
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {1920, 1080});
    Screen s = build(tree);
    vp->update_layout();
    tree.run_frame_ticks(0, 0.016);
    // Shot before the dialog is added, because it also serves as the baseline for the veil check
    // below.
    const Image arena = shoot(tree, vp, "arena_1920x1080");
    // The picture's land lies over the sky's gradient; no stars, no vignette.
    EXPECT_TRUE(pixel_near(arena, {960, 1060}, {60, 90, 60, 255}, 12));
    EXPECT_TRUE(pixel_near(arena, {4, 2}, {33, 45, 33, 255}, 10));

    auto d = std::make_unique<PresetsDialog>();
    // The rows come from this function, so the picture does not depend on presets saved on the
    // machine.
    d->list_fn = [] {
        std::vector<PresetEntry> out;
        out.push_back({std::string("Fire and ice"), nullptr});
        out.push_back({std::string("Storm caller"), nullptr});
        return out;
    };
    d->suggested_name = "Fire";
    // add_child() takes ownership and returns the base type. The cast is sound because the node is
    // the dialog just passed in.
    auto* dialog = static_cast<PresetsDialog*>(tree.root()->add_child(std::move(d)));
    // Laid out on both sides of the tick, so that the tick meets a placed dialog and the picture
    // includes whatever the tick changed.
    vp->update_layout();
    tree.run_frame_ticks(0, 0.016);
    vp->update_layout();
    const Image shot = shoot(tree, vp, "presets_1920x1080");
    // Expected 620 wide and centred on 960, the card spans 650 to 1270, which leaves the point at
    // x = 20 below covered by the veil alone.
    const Rect2 card = dialog->panel()->global_rect();
    EXPECT_NEAR(card.size.x, 620.0f, 1.0f);
    EXPECT_NEAR(card.center().x, 960.0f, 1.0f);
    // The veil halves what lies behind it.
    const Color8 behind = arena.get_pixel(20, 540), veiled = shot.get_pixel(20, 540);
    // Half plus some slack: a channel of 60 behind the veil should come out near 30 and has to
    // stay under 39.
    EXPECT_LT(veiled.r, behind.r * 0.6f + 3);
    EXPECT_LT(veiled.g, behind.g * 0.6f + 3);
    (void)s;
}

}  // namespace
}  // namespace qel::test
