// Buttons, option lists and popup menus, ranges, texture and colour rects,
// rich text and modal dialogs.

#include "UiFixture.h"

#include <cmath>

#include "platform/gfx/TextureRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/HSlider.h"
#include "platform/ui/LinkButton.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/TextureRect.h"
#include "platform/ui/VBoxContainer.h"

namespace qel::test {
namespace {

using Widgets = UiFixture;

// A flat, square box per state so the fill colour tells which one was drawn.
std::shared_ptr<StyleBoxFlat> state_box(float shade) {
    auto box = std::make_shared<StyleBoxFlat>();
    // All three channels are equal, so reading red alone is enough to tell the boxes apart.
    box->bg_color = {shade, shade, shade};
    box->set_content_margin_all(2);
    return box;
}

TEST_F(Widgets, ButtonDrawsTheBoxAndColourOfItsState) {
    auto* button = add<Button>("Go");
    button->set_offsets(0, 0, 100, 30);
    button->set_toggle_mode(true);
    const char* boxes[] = {"normal", "hover", "pressed", "disabled"};
    const char* colours[] = {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color",
                             "font_disabled_color", "font_focus_color"};
    // Box i gets shade 0.1 * (i + 1), and font colour i gets the same in red, so each expected
    // number below names its entry: a fill of 0.3 is "pressed", a text of 0.6 is
    // "font_focus_color". Inserting a name into either list shifts the numbers after it.
    for (int i = 0; i < 4; ++i) button->add_theme_stylebox_override(boxes[i], state_box(0.1f * static_cast<float>(i + 1)));
    for (int i = 0; i < 6; ++i) button->add_theme_color_override(colours[i], Color(0.1f * static_cast<float>(i + 1), 0, 0));
    layout();
    // Both lambdas draw the button again on each call, so they see its state at that moment.
    // front() needs at least one command of the kind: these square boxes supply a RectShape, while
    // the default box comes out as a Polygon.
    const auto fill = [&] { return drawn(*button).of_kind<canvas::RectShape>().front()->color.r; };
    const auto text = [&] { return drawn(*button).of_kind<canvas::Text>().front()->color.r; };

    EXPECT_FLOAT_EQ(fill(), 0.1f);  // normal
    EXPECT_FLOAT_EQ(text(), 0.1f);
    move({10, 10});
    EXPECT_FLOAT_EQ(fill(), 0.2f);  // hover
    EXPECT_FLOAT_EQ(text(), 0.2f);
    press({10, 10});
    EXPECT_FLOAT_EQ(fill(), 0.3f);  // held
    EXPECT_FLOAT_EQ(text(), 0.3f);
    release({10, 10});
    EXPECT_TRUE(button->is_pressed());
    EXPECT_FLOAT_EQ(fill(), 0.3f);  // toggled and hovered: no hover_pressed box, so pressed
    EXPECT_FLOAT_EQ(text(), 0.4f);
    // The pointer leaves first, or the hover colours would still apply. With toggle and focus both
    // on, the pressed colour wins; the focus colour shows only once the toggle is off.
    move({500, 500});
    button->grab_focus();
    EXPECT_FLOAT_EQ(text(), 0.3f);  // toggled on
    button->set_pressed(false);
    EXPECT_FLOAT_EQ(text(), 0.6f);  // focused
    // Disabling overrides the focus colour and also takes the focus away.
    button->set_disabled(true);
    EXPECT_FLOAT_EQ(fill(), 0.4f);
    EXPECT_FLOAT_EQ(text(), 0.5f);
    EXPECT_FALSE(button->has_focus());
}

TEST_F(Widgets, ButtonSignalsFromPointerAndKeys) {
    auto* button = add<Button>("Go");
    button->set_offsets(0, 0, 100, 30);
    int presses = 0;
    std::vector<bool> toggles;
    button->pressed.connect([&] { ++presses; });
    button->toggled.connect([&](bool on) { toggles.push_back(on); });
    layout();
    click({10, 10});
    button->grab_focus();
    key(UiKey::ENTER);
    key(UiKey::SPACE);
    EXPECT_EQ(presses, 3);
    // Toggle mode adds the toggled signal without replacing pressed: the two clicks report true
    // and then false, and also raise the count from 3 to 5.
    button->set_toggle_mode(true);
    click({10, 10});
    click({10, 10});
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    button->set_disabled(true);
    EXPECT_TRUE(click({10, 10}));  // used, but nothing fires
    EXPECT_EQ(presses, 5);
}

TEST_F(Widgets, ButtonSizeAndFlatLook) {
    auto* button = add<Button>("Go");
    // Default box: content margins 8 and 4 around 12 x 10 of text.
    EXPECT_EQ(button->combined_minimum_size(), Vector2(28, 18));
    button->set_offsets(0, 0, 100, 30);
    layout();
    EXPECT_FALSE(drawn(*button).of_kind<canvas::Polygon>().empty());
    button->set_flat(true);
    const auto& flat = drawn(*button);
    EXPECT_TRUE(flat.of_kind<canvas::Polygon>().empty());
    ASSERT_EQ(flat.of_kind<canvas::Text>().size(), 1u);
    // Centring gives x = (100 - 12) / 2 = 44. Text is placed by its baseline, so y is the top of
    // the line, (30 - 10) / 2 = 10, plus 8.
    EXPECT_EQ(flat.of_kind<canvas::Text>().front()->position, Vector2(44, 18));  // centred text
    button->set_text_overrun(OverrunBehavior::ELLIPSIS);
    // Text that may be shortened asks for no width, which leaves the side margins, 8 + 8. They
    // still count although the flat button draws no box.
    EXPECT_EQ(button->combined_minimum_size().x, 16.0f);
}

TEST_F(Widgets, LinkButtonUnderlinesOnHover) {
    auto* link = add<LinkButton>("Delete");
    // Six letters of 6 units make the link exactly as wide as its text, so the underline spans the
    // whole control.
    link->set_offsets(0, 0, 36, 10);
    layout();
    EXPECT_TRUE(drawn(*link).of_kind<canvas::RectShape>().empty());
    move({5, 5});
    const auto rects = drawn(*link).of_kind<canvas::RectShape>();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->rect, Rect2(0, 10, 36, 1));  // baseline 8 + spacing 2
}

// Separators take an index like any item: 0 Fire, 1 Frost, 2 the separator, 3 Stone, 4 Storm. The
// ids differ from the indices, so mixing up the two fails a test.
class OptionList : public UiFixture {
protected:
    OptionList() {
        option = add<OptionButton>();
        option->add_item("Fire", 10);
        option->add_item("Frost", 20);
        option->add_separator();
        option->add_item("Stone", 30);
        option->add_item("Storm", 40);
        option->set_item_disabled(3, true);
        option->set_offsets(0, 0, 120, 24);
        option->item_selected.connect([this](int i) { chosen.push_back(i); });
        // Gives the button its rectangle before a test clicks on it.
        layout();
    }
    OptionButton* option = nullptr;
    // Holds the indices sent by item_selected, not the ids: choosing Storm adds 4, not 40.
    std::vector<int> chosen;
};

TEST_F(OptionList, PointerOpensTheListUnderTheButtonAndChooses) {
    EXPECT_EQ(option->selected(), 0);
    EXPECT_EQ(option->text(), "Fire");
    click({10, 10});
    PopupMenu* menu = option->popup();
    ASSERT_TRUE(menu->is_open());
    // The list starts at the bottom edge of the 24 high button and takes over its width of 120,
    // which leaves 112 for a row between the two margins of 4.
    EXPECT_EQ(menu->global_position(), Vector2(0, 24));
    EXPECT_EQ(menu->size().x, 120.0f);
    EXPECT_EQ(menu->focused_item(), 0);
    // Rows of 14 (10 text + 4), separator 4, panel margin 4: Storm at 50..64.
    EXPECT_EQ(menu->item_rect(4), Rect2(4, 50, 112, 14));
    // The pointer position is global, so the menu's top of 24 is added to a y inside the row.
    move({20, 24 + 55});
    EXPECT_EQ(menu->focused_item(), 4);
    click({20, 24 + 55});
    EXPECT_FALSE(menu->is_open());
    EXPECT_EQ(chosen, (std::vector<int>{4}));
    EXPECT_EQ(option->selected_id(), 40);
    EXPECT_EQ(option->text(), "Storm");
    // A disabled row does nothing.
    click({10, 10});
    // Local y 40 falls in Stone's 36 to 50. The list stays open, so another row can still be
    // chosen.
    click({20, 24 + 40});  // Stone
    EXPECT_TRUE(menu->is_open());
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(OptionList, KeysMovePastSeparatorsAndDisabledItems) {
    option->grab_focus();
    // ENTER opens the list with row 0 focused, so the first DOWN lands on 1.
    key(UiKey::ENTER);
    PopupMenu* menu = option->popup();
    ASSERT_TRUE(menu->is_open());
    key(UiKey::DOWN);
    EXPECT_EQ(menu->focused_item(), 1);
    key(UiKey::DOWN);
    EXPECT_EQ(menu->focused_item(), 4);  // past the separator and disabled Stone
    key(UiKey::DOWN);
    EXPECT_EQ(menu->focused_item(), 0);  // wraps
    // UP wraps the other way, from 0 back to 4, and ENTER then chooses that row.
    key(UiKey::UP);
    key(UiKey::ENTER);
    EXPECT_EQ(chosen, (std::vector<int>{4}));
    // After the choice the same key opens the list again without a new grab_focus(). ESCAPE then
    // closes it and leaves Storm selected.
    key(UiKey::ENTER);
    EXPECT_TRUE(menu->is_open());
    EXPECT_TRUE(key(UiKey::ESCAPE));
    EXPECT_FALSE(menu->is_open());
    EXPECT_EQ(option->selected(), 4);
}

TEST_F(OptionList, HidingOrFreeingTheButtonClosesItsList) {
    int hidden = 0;
    option->popup()->popup_hidden.connect([&] { ++hidden; });
    option->show_popup();
    option->hide();
    EXPECT_FALSE(option->popup()->is_open());
    // The viewport keeps its own count of open popups, so it is checked apart from the menu's
    // state.
    EXPECT_EQ(vp->open_popup_count(), 0u);
    EXPECT_EQ(hidden, 1);
    option->show();
    option->show_popup();
    ASSERT_EQ(vp->open_popup_count(), 1u);
    // The list is open here, so freeing the button also has to take its menu off the viewport's
    // open popups. The option pointer must not be used after this line.
    option->free_now();
    EXPECT_EQ(vp->open_popup_count(), 0u);
    EXPECT_FALSE(click({10, 10}));  // nothing left to take it
}

TEST_F(OptionList, MinimumWidthFitsTheLongestItem) {
    const float short_min = option->combined_minimum_size().x;
    // The first width was taken with the four letters of "Fire" showing. If only the shown text
    // were measured, "Frost" would add a letter; the equal width proves that the whole list counts
    // and that the button keeps its width when the choice changes.
    option->select(1);  // "Frost": as long as the longest
    EXPECT_EQ(option->combined_minimum_size().x, short_min);
    option->select(2);  // a separator cannot be selected
    EXPECT_EQ(option->selected(), 1);
}

TEST_F(Widgets, PopupMenuCheckItemsToggleAndReportIds) {
    auto* menu = add<PopupMenu>();
    menu->add_item("Plain");
    menu->add_check_item("Mute", 7);
    std::vector<int> ids;
    menu->id_pressed.connect([&](int id) { ids.push_back(id); });
    menu->popup({100, 100});
    layout();
    menu->activate_item(1);
    EXPECT_TRUE(menu->is_item_checked(1));
    menu->popup({100, 100});
    menu->activate_item(0);
    // The 7 comes from the check item; "Plain" was added without an id and reports 0.
    EXPECT_EQ(ids, (std::vector<int>{7, 0}));
    EXPECT_EQ(menu->index_of_id(7), 1);
    EXPECT_EQ(menu->item_text(99), "");

    // A labelled separator is a row of its own; a plain one is thin.
    menu->add_separator("Books");
    menu->add_separator();
    menu->add_item("Last");
    EXPECT_EQ(menu->item_rect(2).size.y, 14.0f);
    EXPECT_EQ(menu->item_rect(3).size.y, 4.0f);
    // A label does not turn the row into an item: looking up its middle gives -1.
    EXPECT_EQ(menu->item_at(menu->item_rect(2).center().y), -1);
    menu->popup({100, 100});
    // Starting from false makes the test fail both when the label is missing and when it is drawn
    // in another font.
    bool label_drawn = false;
    for (const canvas::Text* t : drawn(*menu).of_kind<canvas::Text>())
        if (t->text == "Books") label_drawn = t->font == menu->get_theme_font("font_separator");
    EXPECT_TRUE(label_drawn);
}

TEST(RangeValues, ClampAndSnapToTheStep) {
    Range range;
    range.set_step(5);
    int signals = 0;
    range.value_changed.connect([&](double) { ++signals; });
    // The order matters, because a signal depends on the value before it. Starting at 0, four
    // inputs change the value: 12 is 2.4 steps and goes to 10, 13 is 2.6 steps and goes to 15,
    // then -3 and 200 stop at the ends. NAN leaves the 100 in place and a second 100 changes
    // nothing, so neither signals.
    const std::pair<double, double> cases[] = {{12, 10}, {13, 15}, {-3, 0}, {200, 100}, {NAN, 100}, {100, 100}};
    for (const auto& [in, out] : cases) {
        range.set_value(in);
        EXPECT_EQ(range.value(), out) << in;
    }
    EXPECT_EQ(signals, 4);
    range.set_max(-10);  // below the minimum: raised to it
    EXPECT_EQ(range.max_value(), 0.0);
    EXPECT_EQ(range.value(), 0.0);
    // With both ends at 0 the span is empty; the ratio is then 0 rather than the result of 0 / 0.
    EXPECT_EQ(range.ratio(), 0.0);
}

TEST_F(Widgets, ProgressBarFillsByRatioAndShowsThePercentage) {
    auto* bar = add<ProgressBar>();
    bar->set_offsets(0, 0, 200, 20);
    layout();
    EXPECT_FALSE(bar->fill_rect().has_area());
    // At value 0 the fill has no area and adds no polygon.
    EXPECT_EQ(drawn(*bar).of_kind<canvas::Polygon>().size(), 1u);  // the background alone
    bar->set_value(25);
    EXPECT_EQ(bar->fill_rect(), Rect2(0, 0, 50, 20));
    EXPECT_EQ(bar->percentage_text(), "25%");
    const auto texts = drawn(*bar).of_kind<canvas::Text>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "25%");
    // The percentage is cut, not rounded: 99.99 would round to 100% before the bar is full.
    bar->set_value(99.99);
    EXPECT_EQ(bar->percentage_text(), "99%");
    bar->set_show_percentage(false);
    EXPECT_TRUE(drawn(*bar).of_kind<canvas::Text>().empty());
}

TEST_F(Widgets, SliderFollowsPointerKeysAndWheel) {
    auto* slider = add<HSlider>();
    slider->set_offsets(0, 0, 110, 20);  // grabber 10 wide: 100 px of travel
    layout();
    // The grabber's centre travels from 5 to 105, so the value is the pointer's x minus 5: 60
    // gives 55.
    click({60, 10});
    EXPECT_EQ(slider->value(), 55.0);
    EXPECT_TRUE(slider->has_focus());
    // The drag ends far outside the slider and still moves it, with the value stopping at 100.
    press({60, 10});
    move({300, 10});
    release({300, 10});
    EXPECT_EQ(slider->value(), 100.0);
    key(UiKey::LEFT);
    EXPECT_EQ(slider->value(), 99.0);
    key(UiKey::HOME);
    EXPECT_EQ(slider->value(), 0.0);
    vp->push_event(UiEvent::wheel_event({50, 10}, 1.0f));
    EXPECT_EQ(slider->value(), 1.0);
    // Half the grabber's width plus the value: 5 + 1.
    EXPECT_EQ(slider->grabber_center_x(), 6.0f);

    // A slider without keyboard focus still takes the pointer.
    slider->set_focus_mode(FocusMode::NONE);
    EXPECT_FALSE(slider->has_focus());
    click({15, 10});
    EXPECT_FALSE(slider->has_focus());
    EXPECT_EQ(slider->value(), 10.0);
    EXPECT_FALSE(key(UiKey::RIGHT));
    EXPECT_EQ(slider->value(), 10.0);
}

TEST_F(Widgets, TextureRectPlacesThePictureByStretchMode) {
    const TextureHandle tex = TextureRegistry::shared().create_blank(40, 20);
    auto* rect = add<TextureRect>();
    rect->set_texture(tex);
    EXPECT_EQ(rect->combined_minimum_size(), Vector2(40, 20));
    // By default the picture's size is the control's minimum; ignoring it lets the control shrink
    // below its picture.
    rect->set_expand_mode(TextureExpand::IGNORE_SIZE);
    EXPECT_EQ(rect->combined_minimum_size(), Vector2(0, 0));
    rect->set_offsets(0, 0, 100, 100);
    layout();
    // The member where is the target area in the control's own space, source the part of the
    // picture that is shown there.
    struct Case {
        TextureStretch mode;
        Rect2 where, source;
    };
    // A 40 x 20 picture in a 100 x 100 control. Centred unscaled, it starts at (100 - 40) / 2 = 30
    // and (100 - 20) / 2 = 40. Keeping the aspect takes the smaller scale, 100 / 40 = 2.5, for 100
    // x 50, centred at y 25. Covering takes the larger, 100 / 20 = 5, so only 20 of the 40 columns
    // fit, starting at (40 - 20) / 2 = 10.
    const Case cases[] = {
        {TextureStretch::SCALE, {0, 0, 100, 100}, {0, 0, 40, 20}},
        {TextureStretch::KEEP, {0, 0, 40, 20}, {0, 0, 40, 20}},
        {TextureStretch::KEEP_CENTERED, {30, 40, 40, 20}, {0, 0, 40, 20}},
        {TextureStretch::KEEP_ASPECT, {0, 0, 100, 50}, {0, 0, 40, 20}},
        {TextureStretch::KEEP_ASPECT_CENTERED, {0, 25, 100, 50}, {0, 0, 40, 20}},
        {TextureStretch::KEEP_ASPECT_COVERED, {0, 0, 100, 100}, {10, 0, 20, 20}},
    };
    for (const Case& c : cases) {
        rect->set_stretch_mode(c.mode);
        // canvas::TextureRect is the recorded draw command, not the widget of the same name.
        const auto cmds = drawn(*rect).of_kind<canvas::TextureRect>();
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0]->rect, c.where);
        EXPECT_EQ(cmds[0]->source, c.source);
    }
    rect->set_stretch_mode(TextureStretch::TILE);
    EXPECT_TRUE(drawn(*rect).of_kind<canvas::TextureRect>().front()->tile);
    // The widget still holds the handle after this release, and must then draw nothing.
    TextureRegistry::shared().release(tex);
    EXPECT_TRUE(drawn(*rect).empty());
}

TEST_F(Widgets, ColorRectDrawsItsColourUnderItsMaterial) {
    auto* rect = add<ColorRect>(Color(0.2f, 0.4f, 0.6f));
    rect->set_offsets(0, 0, 30, 20);
    ShaderMaterial material;
    material.set_param("amount", 0.5f);
    rect->set_material(material);
    layout();
    const auto rects = drawn(*rect).of_kind<canvas::RectShape>();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->rect, Rect2(0, 0, 30, 20));
    EXPECT_EQ(rects[0]->color, Color(0.2f, 0.4f, 0.6f));
    ASSERT_TRUE(rect->material());
    EXPECT_EQ(rect->material()->params.size(), 1u);
}

TEST(RichTextMarkupParse, ReadsTagsAndShowsEverythingElseAsText) {
    const Color red{1, 0, 0};
    struct Case {
        std::string markup;
        std::vector<RichTextRun> runs;
    };
    // Each run lists text, bold, italic and colour. Unknown or stray tags stay as text and join
    // neighbouring text of the same style into one run. In the last case [/b] arrives while [i] is
    // innermost and becomes text, [/i] closes the italic, and the bold stays open to the end.
    const std::vector<Case> cases = {
        {"plain", {{"plain", false, false, std::nullopt}}},
        {"[b]bold[/b] x", {{"bold", true, false, std::nullopt}, {" x", false, false, std::nullopt}}},
        {"[i][b]bi[/b][/i]", {{"bi", true, true, std::nullopt}}},
        {"[color=#ff0000]r[/color]", {{"r", false, false, red}}},
        {"[color=red]r[/color]", {{"r", false, false, red}}},
        {"[lb]b[rb]", {{"[b]", false, false, std::nullopt}}},
        {"[b]unclosed", {{"unclosed", true, false, std::nullopt}}},
        {"[/b]stray", {{"[/b]stray", false, false, std::nullopt}}},
        {"[u]x[/u]", {{"[u]x[/u]", false, false, std::nullopt}}},
        {"a[b", {{"a[b", false, false, std::nullopt}}},
        {"[[b]x", {{"[", false, false, std::nullopt}, {"x", true, false, std::nullopt}}},
        {"[color=nope]x[/color]", {{"[color=nope]x[/color]", false, false, std::nullopt}}},
        {"[b][i]x[/b][/i]", {{"x[/b]", true, true, std::nullopt}}},  // closes must match the innermost
    };
    for (const Case& c : cases) EXPECT_EQ(RichTextMarkup::parse(c.markup), c.runs) << c.markup;

    // The first MAX_DEPTH tags open a level each; the others show as text in front of the x, in
    // the same style and so in the same run. The 40 must stay above MAX_DEPTH, or the variable
    // beyond is empty and the limit goes untested.
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "[b]";
    const auto runs = RichTextMarkup::parse(deep + "x");
    ASSERT_EQ(runs.size(), 1u);
    std::string beyond;
    for (int i = RichTextMarkup::MAX_DEPTH; i < 40; ++i) beyond += "[b]";
    EXPECT_EQ(runs[0].text, beyond + "x");
}

TEST(RichTextMarkupParse, EscapedTextComesBackVerbatim) {
    const std::string typed = "[b]hi[/b] [color=red]x";
    // Only opening brackets are replaced, since a closing one alone is plain text to the parser.
    EXPECT_EQ(RichTextMarkup::escape(typed), "[lb]b]hi[lb]/b] [lb]color=red]x");
    const auto runs = RichTextMarkup::parse(RichTextMarkup::escape(typed));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, typed);
    EXPECT_FALSE(runs[0].bold);
}

TEST_F(Widgets, RichTextReadsMarkupOnlyWhereAsked) {
    auto* rich = add<RichTextLabel>();
    rich->set_text("[b]x[/b]");
    EXPECT_EQ(rich->parsed_text(), "[b]x[/b]");  // markup is off by default
    // Switching markup on also applies to the text set earlier.
    rich->set_bbcode_enabled(true);
    EXPECT_EQ(rich->parsed_text(), "x");
    rich->add_text(" [b]y");  // plain, whatever it holds
    rich->append_text("[i]z[/i]");
    EXPECT_EQ(rich->parsed_text(), "x [b]yz");
    // The runs are bold "x", plain " [b]y" and italic "z": the tag inside the added text opens
    // nothing that could reach the appended part.
    ASSERT_EQ(rich->runs().size(), 3u);
    EXPECT_TRUE(rich->runs()[0].bold);
    EXPECT_FALSE(rich->runs()[1].bold);
    EXPECT_TRUE(rich->runs()[2].italic);
}

TEST_F(Widgets, RichTextWrapsWordsAcrossRunsAndFitsItsContent) {
    auto* column = add<VBoxContainer>();
    // At 6 units a letter, 60 holds ten: "the quick" takes 54 and "brown" must wrap. The height
    // given is 0, yet the label gets 20 for its two lines of 10.
    column->set_offsets(0, 0, 60, 0);
    auto* rich = column->make_child<RichTextLabel>();
    rich->set_fit_content(true);
    rich->set_bbcode_enabled(true);
    rich->set_text("[b]the quick[/b] brown [color=red]fo[/color]x");
    layout();
    EXPECT_EQ(rich->size(), Vector2(60, 20));
    const auto lines = rich->layout_lines();
    ASSERT_EQ(lines.size(), 2u);
    // The space at the break starts the plain run; it is dropped, so this line holds the bold
    // segment alone.
    ASSERT_EQ(lines[0].segments.size(), 1u);
    EXPECT_EQ(lines[0].segments[0].text, "the quick");
    ASSERT_EQ(lines[1].segments.size(), 3u);
    EXPECT_EQ(lines[1].segments[0].text, "brown ");
    EXPECT_EQ(lines[1].segments[1].text, "fo");
    // "brown " is 6 letters wide, 36, and "fo" adds 12, which puts the "x" at 48. The colour
    // changes inside the word without allowing a break there.
    EXPECT_EQ(lines[1].segments[1].x, 36.0f);
    EXPECT_EQ(lines[1].segments[2].x, 48.0f);

    const auto texts = drawn(*rich).of_kind<canvas::Text>();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0]->font, rich->get_theme_font("bold_font"));
    EXPECT_EQ(texts[0]->position, Vector2(0, 8));
    EXPECT_EQ(texts[2]->color, Color(1, 0, 0));
    // The second line starts at 10 and its baseline lies 8 below.
    EXPECT_EQ(texts[2]->position, Vector2(36, 18));
    EXPECT_NE(texts[0]->font, texts[1]->font);
}

TEST_F(Widgets, ModalDialogCentresItsPanelOverAVeil) {
    auto* dialog = add<ModalDialog>();
    auto* body = dialog->panel()->make_child<Control>();
    body->set_custom_minimum_size({200, 100});
    dialog->open();
    layout();
    EXPECT_EQ(dialog->rect(), Rect2(0, 0, 800, 600));
    // The panel's size is read back because it need not equal the body's 200 x 100; only the
    // centring is checked.
    const Vector2 panel_size = dialog->panel()->size();
    EXPECT_EQ(dialog->panel()->position(), ((Vector2(800, 600) - panel_size) * 0.5f));
    const auto veil = drawn(*dialog).of_kind<canvas::RectShape>();
    ASSERT_EQ(veil.size(), 1u);
    EXPECT_EQ(veil[0]->color, Color(0, 0, 0, 0.55f));
    EXPECT_EQ(vp->top_modal(), dialog);

    dialog->set_free_on_close(true);
    // The reference turns empty once the node is freed, so it can be tested after the frame, when
    // the dialog pointer itself must no longer be followed.
    NodeRef<ModalDialog> ref = dialog;
    dialog->close();
    frames(1);
    EXPECT_FALSE(ref.get());
    EXPECT_EQ(vp->top_modal(), nullptr);
}

TEST_F(Widgets, ChildrenOfAScrollAreaRecordTheirClip) {
    auto* scroll = add<ScrollContainer>();
    scroll->set_offsets(10, 10, 110, 60);
    auto* panel = scroll->make_child<PanelContainer>();
    panel->set_custom_minimum_size({0, 200});
    layout();
    scroll->set_scroll_vertical(30);
    const auto clips = drawn(*panel).of_kind<canvas::SetClip>();
    ASSERT_EQ(clips.size(), 1u);
    // The clip is in the panel's own space: the scroll area is 100 x 50, and scrolled by 30 it
    // shows the panel from y 30 to 80.
    EXPECT_EQ(clips[0]->rect, Rect2(0, 30, 100, 50));
}

}  // namespace
}  // namespace qel::test
