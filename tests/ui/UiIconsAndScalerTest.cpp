// Icon cuts, the menu scaler's factor and the touch rule.

#include "platform/gfx/TextureRegistry.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/UiViewport.h"
#include "presentation/MenuScaler.h"
#include "presentation/TouchControls.h"
#include "ui/UiKitFixture.h"

namespace qel::test {
namespace {

// Checks which region of a sheet an icon shows, how large menus are drawn for a window, and when
// touch controls are wanted. Icons are compared by region and texture, so sharing a sheet is part
// of what is tested. The scaler is tested first as plain arithmetic, then as a node that follows a
// UiViewport inside a SceneTree. Settings reach the code through write_settings, which also
// empties the kit's caches.
class UiIconsTest : public UiKitFixture {};
class MenuScalerTest : public UiKitFixture {};

TEST_F(UiIconsTest, CutsAreSquaresKeptOnTheSheet) {
    struct Case {
        UiIcon icon;
        Rect2 want;
    } cases[] = {
        {UiIcons::element(0), {{17.5f, 11.5f}, {100, 100}}},
        {UiIcons::element(12), {{0, 442}, {120, 120}}},
        {UiIcons::element(99), {{0, 442}, {120, 120}}},
        {UiIcons::element(-4), {{17.5f, 11.5f}, {100, 100}}},
        {UiIcons::outfit("body"), {{3.5f, 4}, {58, 58}}},
    };
    // Indexes outside 0 to 12 are clamped: 99 gives the cut of 12 and -4 that of 0.
    for (const Case& c : cases) {
        ASSERT_TRUE(c.icon.valid());
        EXPECT_EQ(c.icon.region.position, c.want.position);
        EXPECT_EQ(c.icon.region.size, c.want.size);
    }
    EXPECT_EQ(UiIcons::element(3).texture, UiIcons::element(4).texture);  // a region, not a copy
    const std::size_t textures = TextureRegistry::shared().count();
    UiIcons::element(0);
    // Asking again for an icon already cut must not register another texture.
    EXPECT_EQ(TextureRegistry::shared().count(), textures);
    EXPECT_FALSE(UiIcons::outfit("tail").valid());
}

TEST_F(UiIconsTest, ASheetSmallerThanTheSquareCutsAtItsCorner) {
    // The square is centred on the given rectangle: 22 + 91 / 2 - 50 = 17.5 across and 19 + 85 / 2
    // - 50 = 11.5 down. This sheet is 60 wide, so x moves to 0 and the width shrinks to 60, while
    // the height of 100 still fits.
    const Rect2 r = UiIcons::square_on_sheet({22, 19, 91, 85}, 100, 60, 400);
    EXPECT_EQ(r.position, Vector2(0, 11.5f));
    EXPECT_EQ(r.size, Vector2(60, 100));
    // A sheet without any area gives an empty region.
    const Rect2 tiny = UiIcons::square_on_sheet({0, 0, 10, 10}, 58, 0, 0);
    EXPECT_EQ(tiny.size, Vector2(0, 0));
}

TEST_F(UiIconsTest, FramesOfBooksAndArenaIcons) {
    struct Case {
        int book, frame;
    } cases[] = {{-1, 10}, {0, 0}, {9, 9}, {10, 11}, {11, 12}};
    // Book -1, which book_of_spell returns for a spell without a book, takes frame 10, so books 10
    // and 11 sit one frame further on. Books 0 and 9 keep their own number.
    for (const Case& c : cases) EXPECT_EQ(UiIcons::element_frame(c.book), c.frame);
    const UiIcon random = UiIcons::map_icon("Random");
    EXPECT_EQ(random.region.position, UiIcons::outfit("random").region.position);
    EXPECT_EQ(UiIcons::map_icon("Dodozazoz").texture, UiIcons::map_icon("Ashen Shrines").texture);
    EXPECT_TRUE(UiIcons::map_icon("Graveyard").valid());
    EXPECT_FALSE(UiIcons::map_icon("Nowhere").valid());
    UserPaths::set_content_root(dir);
    // Without this reset the icons could still come from sheets cached before the content root
    // moved.
    reset_kit();
    EXPECT_FALSE(UiIcons::map_icon("Graveyard").valid());
    EXPECT_FALSE(UiIcons::element(0).valid());
}

TEST_F(MenuScalerTest, FactorTable) {
    struct Case {
        double h, w, size;
        bool touch;
        double want;
    } cases[] = {
        {1080, 1920, 1.0, false, 1.0},  {1440, 2560, 1.0, false, 1.35}, {720, 1280, 1.0, false, 0.8},
        {1440, 2560, 1.25, false, 1.65}, {1080, 2560, 1.0, true, 1.5},  {1200, 1600, 1.0, true, 1.25},
        {300, 400, 1.0, true, 0.8},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MenuScaler::factor_for(c.h, c.w, c.size, c.touch), c.want, 1e-9) << c.h << " x " << c.w;
}

TEST_F(MenuScalerTest, MenuSizeIsClampedAndReadEveryTime) {
    EXPECT_DOUBLE_EQ(MenuScaler::menu_size(), 1.0);
    write_settings("[ui]\nmenu_size=3\n");
    // Sizes are held between 0.8 and 1.25, both when read from the file and after the setter.
    EXPECT_DOUBLE_EQ(MenuScaler::menu_size(), 1.25);
    MenuScaler::set_menu_size(0.5);
    EXPECT_DOUBLE_EQ(MenuScaler::menu_size(), 0.8);
    MenuScaler::set_menu_size(std::nan(""));
    // NaN leaves the size at 0.8, whereas text in place of a number, below, gives the default of
    // 1.0.
    EXPECT_DOUBLE_EQ(MenuScaler::menu_size(), 0.8);
    write_settings("[ui]\nmenu_size=\"large\"\n");
    EXPECT_DOUBLE_EQ(MenuScaler::menu_size(), 1.0);
}

TEST_F(MenuScalerTest, EnteringFitsAndLeavingRestores) {
    use_theme("amethyst");
    SceneTree tree;
    UiViewport* vp = UiViewport::install(tree, {2560, 1440});
    auto* scaler = tree.root()->make_child<MenuScaler>();
    // Adding the node to the tree is enough to apply the factor; nothing else is called.
    EXPECT_NEAR(vp->content_scale().factor, 1.35f, 1e-6);
    vp->set_window_size({1920, 1080});
    EXPECT_NEAR(vp->content_scale().factor, 1.0f, 1e-6);
    EXPECT_EQ(UiThemeBuilder::menu_theme()->meta("_ui_theme"), "amethyst");
    EXPECT_TRUE(UiThemeBuilder::menu_theme()->meta("_base_sizes").is_object());
    vp->set_window_size({2560, 1440});
    scaler->free_now();
    // The window is 2560 by 1440 again, which gave 1.35 while the scaler lived, so 1.0 shows that
    // removal restores the plain scale.
    EXPECT_EQ(vp->content_scale().factor, 1.0f);
    vp->set_window_size({1920, 1440});
    EXPECT_EQ(vp->content_scale().factor, 1.0f);
}

TEST_F(MenuScalerTest, TouchRule) {
    EXPECT_FALSE(TouchControls::wanted());
    struct Case {
        const char* env;
        const char* setting;
        bool want;
    } cases[] = {{"1", "off", true}, {"0", "on", false}, {"yes", "", true}, {nullptr, "on", true},
                 {nullptr, "off", false}, {nullptr, "auto", false}, {nullptr, "sometimes", false}, {"", "on", true}};
    // A non-empty environment value decides, with "0" meaning no. When it is unset or empty the
    // setting decides, and among those tried just "on" turns touch on.
    for (const Case& c : cases) {
        // setenv needs a real string, so a null case removes the variable instead.
        if (c.env) ::setenv("QEL_TOUCH", c.env, 1);
        else ::unsetenv("QEL_TOUCH");
        write_settings(std::string("[ui]\ntouch=\"") + c.setting + "\"\n");
        EXPECT_EQ(TouchControls::wanted(), c.want) << (c.env ? c.env : "unset") << " / " << c.setting;
    }
}

}  // namespace
}  // namespace qel::test
