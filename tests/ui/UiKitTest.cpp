// The kit's golden facts: text sizes and scales, theme rescaling, books,
// version texts, the interface colour, the backdrop choice and the star
// drift.

#include <cmath>

#include "platform/io/ConfigFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextureRect.h"
#include "platform/scene/SceneTree.h"
#include "ui/UiKitFixture.h"
#include "ui/UiColour.h"

namespace qel::test {
namespace {

// Pins down what UiKit promises the screens: text sizes, stored settings, colours, version texts,
// the animated background and the widget factories. Many tests follow one path: a setting is
// written to the file or through a setter, cached by the kit, and read back through a getter or a
// finished widget. The caches outlive a single call, so write_settings and reset_kit mark the
// points where the file is read again. Tests of exact colours choose a theme first, because the
// default "iron" tints violets.
class UiKitTest : public UiKitFixture {};

TEST_F(UiKitTest, DisplaySizesAreTwoAndNeverScaled) {
    // Display text has two sizes, and the switch lies at 40: 39 and below give 26, 40 gives 53.
    EXPECT_EQ(UiKit::display_size(39), 26);
    EXPECT_EQ(UiKit::display_size(40), 53);
    EXPECT_EQ(UiKit::display_size(12), 26);
    write_settings("[ui]\ntext_size=1.5\n");
    auto l = UiKit::label("Spellbook", 26, UiKit::GOLD, true);
    // Scaling by 1.5 would have made this 39; display text stays at 26 whatever the reader's text
    // size.
    EXPECT_EQ(l->get_theme_font_size("font_size"), 26);
    EXPECT_EQ(l->get_theme_font("font"), UiKit::display_font());
}

TEST_F(UiKitTest, ScaledSizesRoundHalvesAwayFromZero) {
    struct Case {
        double scale;
        int px;
        int want;
    } cases[] = {{0.9, 15, 14}, {1.15, 13, 15}, {1.3, 16, 21}, {1.0, 17, 17}, {1.5, 15, 23}, {0.75, 2, 2}};
    for (const Case& c : cases) {
        UiKit::set_text_scale(c.scale);
        EXPECT_EQ(UiKit::fs(c.px), c.want) << c.px << " at " << c.scale;
        UiKit::set_chat_scale(c.scale);
        EXPECT_EQ(UiKit::chat_fs(c.px), c.want) << c.px << " at " << c.scale;
    }
}

TEST_F(UiKitTest, ScalesAreReadOnceAndClampedOnRead) {
    struct Case {
        const char* stored;
        double want;
    } cases[] = {{"3", 2.0}, {"0.1", 0.75}, {"1.3", 1.3}, {"\"big\"", 1.0}, {"nan", 1.0}, {"1e999", 1.0}};
    // Numbers are clamped to 0.75 to 2.0. Text, nan and a number too large for a double fall back
    // to 1.0, so an overflow is not taken for a very large size.
    for (const Case& c : cases) {
        write_settings(std::string("[ui]\ntext_size=") + c.stored + "\nchat_text_size=" + c.stored + "\n");
        EXPECT_DOUBLE_EQ(UiKit::text_scale(), c.want) << c.stored;
        EXPECT_DOUBLE_EQ(UiKit::chat_scale(), c.want) << c.stored;
    }
    // Read once: a later change of the file is not seen.
    write_settings("[ui]\ntext_size=1.5\n");
    EXPECT_DOUBLE_EQ(UiKit::text_scale(), 1.5);
    // Written directly rather than with write_settings, which would empty the caches and so hide
    // what is tested. The temporary stream closes at the end of the statement, so the new text is
    // in the file before the next read.
    std::ofstream(dir / "settings.cfg") << "[ui]\ntext_size=0.9\n";
    EXPECT_DOUBLE_EQ(UiKit::text_scale(), 1.5);
}

TEST_F(UiKitTest, SettersCacheUnclampedAndKeepOtherKeys) {
    write_settings("[audio]\nmusic=0.4\n[ui]\nbackdrop=\"candy\"\n");
    UiKit::set_text_scale(2.5);
    // The setter keeps 2.5 as given, in the cache and in the file; the limit of 2.0 applies when
    // the value is read back after a reset.
    EXPECT_DOUBLE_EQ(UiKit::text_scale(), 2.5);
    UiKit::set_text_scale(std::nan(""));
    // NaN is ignored and the previous value stays.
    EXPECT_DOUBLE_EQ(UiKit::text_scale(), 2.5);
    const std::string text = settings_text();
    EXPECT_NE(text.find("music=0.4"), std::string::npos);
    EXPECT_NE(text.find("backdrop=\"candy\""), std::string::npos);
    EXPECT_NE(text.find("text_size=2.5"), std::string::npos);
    reset_kit();
    EXPECT_DOUBLE_EQ(UiKit::text_scale(), 2.0);  // clamped when read back
}

TEST_F(UiKitTest, AFileThatCannotBeMovedAsideIsNeverReplacedByOneKey) {
    // A settings path that cannot be read and whose ".bad" place is taken
    // stays as it is: the write is refused rather than losing it.
    const std::string big(ConfigFile::MAX_BYTES + 1, ';');
    std::ofstream(dir / "settings.cfg") << big;
    // A directory with something in it stands where the file would be moved, and a file cannot be
    // renamed onto a directory.
    std::filesystem::create_directories(dir / "settings.cfg.bad" / "taken");
    UiKit::set_text_scale(1.3);
    EXPECT_EQ(std::filesystem::file_size(dir / "settings.cfg"), big.size());
    // The refused write does not undo the choice; it holds from the cache for this run.
    EXPECT_DOUBLE_EQ(UiKit::text_scale(), 1.3);
}

TEST_F(UiKitTest, RescalingAThemeNeverCompounds) {
    Theme theme;
    theme.set_default_font_size(16);
    theme.set_font_size("font_size", "Label", 16);
    theme.set_font_size("font_size", "Heading", 26);
    theme.set_font_size("font_size", "Title", 53);
    UiKit::set_text_scale(1.3);
    UiKit::scale_theme(&theme);
    EXPECT_EQ(*theme.font_size("font_size", "Label"), 21);
    // Sizes 26 and 53 are display sizes and are passed over, while 16 becomes 20.8 and so 21.
    EXPECT_EQ(*theme.font_size("font_size", "Heading"), 26);
    EXPECT_EQ(*theme.font_size("font_size", "Title"), 53);
    EXPECT_EQ(theme.default_font_size(), 21);
    UiKit::set_text_scale(1.0);
    UiKit::scale_theme(&theme);
    // The second pass starts from the sizes remembered in "_base_sizes". Working from the current
    // 21 at scale 1.0 would leave it at 21.
    EXPECT_EQ(*theme.font_size("font_size", "Label"), 16);
    EXPECT_EQ(theme.default_font_size(), 16);
    EXPECT_EQ(theme.meta("_base_sizes")["Label/font_size"], 16);
    // A null theme is accepted and does nothing.
    UiKit::scale_theme(nullptr);
}

TEST_F(UiKitTest, BooksComeFromTheOneTable) {
    struct Case {
        int id;
        int book;
    } cases[] = {{100, 8}, {170, 10}, {204, 11}, {160, -1}, {0, 0}, {139, 0}, {-1, -1}};
    for (const Case& c : cases) EXPECT_EQ(UiKit::book_of_spell(c.id), c.book) << c.id;
    // Compares addresses: both names must refer to one table, so that two copies cannot drift
    // apart.
    EXPECT_EQ(&UiKit::BOOK_COLOURS, &BookColours::BOOK_COLOURS);
    EXPECT_EQ(UiKit::element_colour(12), Color::from_rgba8(255, 90, 42));
    // Spell 160 has no book, so its colour is the fallback: a built-in one here, the caller's in
    // the next line.
    EXPECT_EQ(UiKit::element_colour(160), Color::from_rgba8(208, 190, 128));
    EXPECT_EQ(UiKit::element_colour(160, UiKit::BAD), UiKit::BAD);
}

TEST_F(UiKitTest, VersionTexts) {
    EXPECT_EQ(UiKit::version(), "dev");
    EXPECT_EQ(UiKit::version_text(), "Qel - development build");
    EXPECT_EQ(UiKit::version_mismatch(),
              "That game is on a different version of Qel - everyone needs the same version to play together.");
    EXPECT_EQ(UiKit::version_text_for("1.4.2"), "Qel 1.4.2");
    EXPECT_EQ(UiKit::version_mismatch_for("1.4.2"),
              "That game is on a different version of Qel - everyone needs the same version to play together. "
              "You have Qel 1.4.2.");
    // An empty version leaves out the number together with the space before it.
    EXPECT_EQ(UiKit::version_text_for(""), "Qel");
    EXPECT_EQ(UiKit::version_mismatch_for("").back(), '.');
    struct Case {
        std::string stamp;
        // A numeric version is turned into text. A stamp without the key, one that is not an
        // object, broken JSON and a text over the size limit give an empty string, not an error.
        std::string want;
    } stamps[] = {{R"({"version": "1.4.2", "build_id": "x"})", "1.4.2"},
                  {R"({"version": 7})", "7"},
                  {R"({"build_id": "x"})", ""},
                  {"[1, 2]", ""},
                  {"not json", ""},
                  {std::string(UiKit::MAX_STAMP_BYTES + 1, ' '), ""}};
    for (const Case& c : stamps) EXPECT_EQ(UiKit::version_from_stamp(c.stamp), c.want);
}

TEST_F(UiKitTest, ColourOperations) {
    const Color c{0.2f, 0.4f, 0.6f, 0.5f};
    // Darkening scales red, green and blue and leaves alpha alone. Halving a float is exact, so
    // plain equality holds here.
    EXPECT_EQ(UiKit::darken(c, 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
    const Color l = UiKit::lighten(c, 0.5f);
    // 0.2 + (1 - 0.2) * 0.5 = 0.6: lightening moves towards white by a share of what is left.
    EXPECT_FLOAT_EQ(l.r, 0.6f);
    EXPECT_FLOAT_EQ(l.a, 0.5f);
    const Color b = UiKit::blend(c, Color{1, 1, 1, 1}, 0.5f);
    EXPECT_FLOAT_EQ(b.a, 0.75f);  // blending includes alpha
    // Alpha plays no part: red at 0.1 opacity still counts with its full weight.
    EXPECT_NEAR(UiKit::luminance({1, 0, 0, 0.1f}), 0.2126, 1e-9);
}

TEST_F(UiKitTest, IronTurnsVioletsAndLeavesGold) {
    use_theme("iron");
    const Hsv ink = UiColour::to_hsv(UiKit::tint(UiKit::INK));
    // The tint changes hue and saturation but keeps brightness and alpha, so contrast between
    // tinted surfaces survives.
    EXPECT_NEAR(ink.h, 0.691, 0.002);
    EXPECT_NEAR(ink.s, 0.135, 0.001);
    EXPECT_NEAR(ink.v, UiColour::to_hsv(UiKit::INK).v, 1e-6);
    EXPECT_FLOAT_EQ(UiKit::tint(UiKit::INK).a, UiKit::INK.a);
    EXPECT_EQ(UiKit::tint(UiKit::GOLD), UiKit::GOLD);
    // Its saturation is 0.02 / 0.52, about 0.04, which is too near grey to be turned.
    EXPECT_EQ(UiKit::tint({0.5f, 0.5f, 0.52f}), Color(0.5f, 0.5f, 0.52f));  // grey
    use_theme("amethyst");
    EXPECT_EQ(UiKit::tint(UiKit::INK), UiKit::INK);
    EXPECT_EQ(UiKit::tint(UiKit::CARD), UiKit::CARD);
}

TEST_F(UiKitTest, ThemeAndBackdropChoices) {
    // With no settings file the defaults are "iron" and "grassy_hills". An unknown stored backdrop
    // gives "classic" instead, as seen further down.
    EXPECT_EQ(UiKit::ui_theme(), "iron");
    EXPECT_EQ(UiKit::backdrop(), "grassy_hills");
    write_settings("[ui]\nui_theme=\"match\"\nbackdrop=\"graveyard\"\n");
    EXPECT_EQ(UiKit::ui_theme(), "iron");
    UiKit::set_backdrop("candy");
    // With "match" the colour comes from the backdrop and changes with it. The file keeps the word
    // "match", not the colour it led to.
    EXPECT_EQ(UiKit::ui_theme(), "rose");
    EXPECT_EQ(UiKit::ui_theme_choice(), "match");
    EXPECT_NE(settings_text().find("ui_theme=\"match\""), std::string::npos);
    write_settings("[ui]\nui_theme=\"teal\"\nbackdrop=\"nowhere\"\n");
    // An unknown theme counts as "match", which over the "classic" backdrop gives "amethyst".
    EXPECT_EQ(UiKit::ui_theme_choice(), "match");
    EXPECT_EQ(UiKit::backdrop(), "classic");
    EXPECT_EQ(UiKit::ui_theme(), "amethyst");
    UiKit::set_ui_theme("teal");
    UiKit::set_backdrop("nowhere");
    EXPECT_EQ(UiKit::ui_theme_choice(), "match");
    EXPECT_EQ(UiKit::backdrop(), "classic");
    write_settings("[ui]\nui_theme=12\nbackdrop=[1]\n");
    // Values of the wrong type are handled like unknown names.
    EXPECT_EQ(UiKit::ui_theme_choice(), "match");
    EXPECT_EQ(UiKit::backdrop(), "classic");
    EXPECT_TRUE(UiKit::is_backdrop("sunset"));
    EXPECT_TRUE(UiKit::is_backdrop("dodozazoz"));
    // Names are compared with their case.
    EXPECT_FALSE(UiKit::is_backdrop("Graveyard"));
}

TEST_F(UiKitTest, StarsDriftAndWrap) {
    Control screen;
    Control* stars = UiKit::background(&screen);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->offset(Side::LEFT), -256.0f);
    UiKit::drift(stars, 0.5);
    // The layer moves 6 pixels a second left and 3 up, and jumps on by 256 once it passes -256.
    // Half a second gives -256 - 3 + 256 = -3 across and -1.5 down.
    EXPECT_FLOAT_EQ(stars->offset(Side::LEFT), -3.0f);
    EXPECT_FLOAT_EQ(stars->offset(Side::TOP), -1.5f);
    // The layer is 512 wider than 2560, one 256-pixel step for either side, so drifting never
    // uncovers an edge.
    EXPECT_FLOAT_EQ(stars->offset(Side::RIGHT) - stars->offset(Side::LEFT), 2560.0f + 512.0f);
    // 1000 steps of 0.37 move the layer 2220 pixels, more than eight wraps.
    for (int i = 0; i < 1000; ++i) UiKit::drift(stars, 0.37);
    EXPECT_GE(stars->offset(Side::LEFT), -256.0f);
    EXPECT_LE(stars->offset(Side::LEFT), 0.0f);
    UiKit::drift(nullptr, 0.5);
    // A NaN step has to be dropped, because once added to the offset it would stay there through
    // later steps.
    UiKit::drift(stars, std::nan(""));
    EXPECT_TRUE(std::isfinite(stars->offset(Side::LEFT)));
}

TEST_F(UiKitTest, BackgroundLayersFollowTheBackdrop) {
    SceneTree tree;
    // The layers are looked up by group through the tree, so this screen has to be part of one.
    auto* screen = tree.root()->make_child<Control>("Screen");
    UiKit::set_backdrop("sunset");
    UiKit::background(screen);
    const auto layers = tree.nodes_in_group(UiKit::BACKDROP_GROUP);
    ASSERT_EQ(layers.size(), 4u);
    std::vector<std::string> roles;
    for (Node* n : layers) roles.push_back(n->get_tag(UiKit::BACKDROP_ROLE).get<std::string>());
    EXPECT_EQ(roles, (std::vector<std::string>{"sky", "picture", "stars", "vignette"}));
    auto role = [&](const char* r) {
        for (Node* n : layers)
            if (n->get_tag(UiKit::BACKDROP_ROLE) == r) return static_cast<Control*>(n);
        return static_cast<Control*>(nullptr);
    };
    EXPECT_FALSE(role("picture")->is_visible());
    EXPECT_TRUE(role("stars")->is_visible());
    const auto& sky = *role("sky")->material();
    EXPECT_EQ(std::get<Color>(*sky.param("color_top")), (Color{0.28f, 0.08f, 0.24f}));
    EXPECT_FLOAT_EQ(role("stars")->modulate().a, 0.55f);
    // Passing the tree restyles the layers already on screen: the nodes collected earlier are
    // checked again, not replaced by new ones.
    UiKit::set_backdrop("arcane_crystals", &tree);
    EXPECT_TRUE(role("picture")->is_visible());
    EXPECT_FALSE(role("stars")->is_visible());
    EXPECT_FALSE(role("vignette")->is_visible());
    EXPECT_EQ(role("picture")->offset(Side::TOP), -300.0f);
    EXPECT_EQ(std::get<Color>(*role("sky")->material()->param("color_bottom")), Color::from_rgba8(202, 136, 254));
    EXPECT_EQ(UiKit::background(nullptr), nullptr);
}

TEST_F(UiKitTest, BlurAmountIsClampedBeforeTheShader) {
    struct Case {
        float in, want;
    } cases[] = {{0.7f, 0.7f}, {-1.0f, 0.0f}, {9.0f, 5.0f}, {std::nanf(""), 0.7f}, {INFINITY, 0.7f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(std::get<float>(*UiKit::blur_material(c.in).param("blur_amount")), c.want) << c.in;
    // The shader weights a sample by its distance in steps: 1 at the centre, 1/2 one step aside,
    // 1/3 one step diagonally.
    EXPECT_NE(std::string(UiKit::MAP_BLUR_SHADER).find("1.0 / (1.0 + abs(float(x)) + abs(float(y)))"),
              std::string::npos);
}

TEST_F(UiKitTest, ThumbnailRowsRunFromSkyTopToSkyBottom) {
    UserPaths::set_content_root(dir);  // no arena pictures: the sky alone
    reset_kit();
    const Image t = UiKit::backdrop_thumbnail("graveyard");
    ASSERT_EQ(t.width(), 72);
    ASSERT_EQ(t.height(), 36);
    // The first and last rows must hit the two sky colours exactly, so the blend runs over height
    // - 1: row 35 of 36 is the full bottom colour.
    EXPECT_EQ(t.get_pixel(5, 0), (Color8{33, 45, 33, 255}));
    EXPECT_EQ(t.get_pixel(5, 35), (Color8{101, 120, 101, 255}));
    EXPECT_TRUE(UiKit::backdrop_thumbnail("classic").empty());
    // A width of zero gives an empty image.
    EXPECT_TRUE(UiKit::backdrop_thumbnail("graveyard", 0, 10).empty());
}

TEST_F(UiKitTest, WindowModeIsANoOpHeadless) {
    UiKit::set_fullscreen(true);
    UiKit::apply_window_mode();
    // Without a display the request is neither kept nor written to the settings file.
    EXPECT_FALSE(UiKit::fullscreen());
    EXPECT_EQ(settings_text().find("fullscreen"), std::string::npos);
}

TEST_F(UiKitTest, LabelsFollowTheLabelRule) {
    UiKit::set_text_scale(1.15);
    auto small = UiKit::label("save as", 13, UiKit::MUTED, true);
    // At size 13 the last argument gives capitals in the bold font, and the size still scales: 13
    // * 1.15 = 14.95, so 15. At 26, in the first test, it gave the display font.
    EXPECT_EQ(small->text(), "SAVE AS");
    EXPECT_EQ(small->get_theme_font("font"), UiKit::bold_font());
    EXPECT_EQ(small->get_theme_font_size("font_size"), 15);
    auto body = UiKit::label("text", 16);
    EXPECT_EQ(body->get_theme_font("font"), UiKit::body_font());
    EXPECT_EQ(body->get_theme_font_size("font_size"), 18);
    EXPECT_EQ(body->get_theme_color("font_color"), UiKit::TEXT);
    // The byte 0xff is never valid UTF-8, and making capitals must cope with it. The literal is
    // split because "b" is a hex digit and would otherwise be read as part of the escape.
    auto broken = UiKit::label(std::string("a\xff" "b"), 13, UiKit::TEXT, true);
    EXPECT_EQ(broken->text().substr(0, 1), "A");
}

TEST_F(UiKitTest, Factories) {
    use_theme("amethyst");
    auto b = UiKit::button("Play", 30, true);
    EXPECT_EQ(b->focus_mode(), FocusMode::NONE);
    // Button text snaps to the display sizes: 30 gives 26, and 60 below gives 53.
    EXPECT_EQ(b->get_theme_font_size("font_size"), 26);
    EXPECT_EQ(b->get_theme_color("font_color"), Color(0.18f, 0.06f, 0.02f));
    EXPECT_EQ(b->get_theme_color("font_disabled_color"), UiKit::darken(UiKit::MUTED, 0.3f));
    auto ghost = UiKit::button("Back", 60);
    EXPECT_EQ(ghost->get_theme_font_size("font_size"), 53);
    EXPECT_EQ(ghost->get_theme_color("font_hover_color"), UiKit::GOLD);
    auto link = UiKit::link("More");
    EXPECT_TRUE(link->is_flat());
    EXPECT_EQ(link->get_theme_color("font_color"), UiKit::MUTED);
    auto f = UiKit::field("Name", true);
    EXPECT_TRUE(f->is_secret());
    EXPECT_EQ(f->custom_minimum_size().y, 42.0f);
    EXPECT_EQ(f->get_theme_font_size("font_size"), 17);
    auto o = UiKit::option({"Arcane", "Flame", "Stone"}, 1);
    EXPECT_EQ(o->selected(), 1);
    EXPECT_EQ(o->item_count(), 3);
    auto bad = UiKit::option({"a"}, 7);
    // An index past the end selects the first entry.
    EXPECT_EQ(bad->selected(), 0);
}

}  // namespace
}  // namespace qel::test
