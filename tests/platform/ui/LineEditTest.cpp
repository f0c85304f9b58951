// Editing keys, limits, secret text, clipboard, IME and what a line edit
// draws, on a 200 px field (content 188 px from x = 6) with 6 px characters.

#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/LineEdit.h"

namespace qel::test {
namespace {

// Gives each test a focused field, since typed text and keys go to the focus owner. Each
// text_changed signal adds one entry to changes, which lets a test tell reported edits from silent
// ones.
class LineEditing : public UiFixture {
protected:
    LineEditing() {
        edit = add<LineEdit>();
        edit->set_offsets(0, 0, 200, 24);
        edit->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
        layout();
        edit->grab_focus();
    }
    // Returns what key() returns: whether anything used the key.
    bool press_key(UiKey k, bool with_ctrl = false, bool with_shift = false) {
        KeyModifiers m;
        m.ctrl = with_ctrl;
        m.shift = with_shift;
        return key(k, m);
    }
    LineEdit* edit = nullptr;
    std::vector<std::string> changes;
};

TEST_F(LineEditing, TypingAndCaretKeysEditAtTheCaret) {
    type("hello");
    EXPECT_EQ(edit->caret_column(), 5);
    press_key(UiKey::LEFT);
    press_key(UiKey::LEFT);
    type("X");
    press_key(UiKey::HOME);
    type("A");
    press_key(UiKey::END);
    press_key(UiKey::BACKSPACE);
    press_key(UiKey::HOME);
    press_key(UiKey::DELETE);
    EXPECT_EQ(edit->text(), "helXl");
    // One entry per edit, not per character: the five letters typed in one go are reported once,
    // and caret moves are not reported.
    EXPECT_EQ(changes, (std::vector<std::string>{"hello", "helXlo", "AhelXlo", "AhelXl", "helXl"}));
    // Caret at the ends: nothing to delete, nothing reported.
    press_key(UiKey::HOME);
    press_key(UiKey::BACKSPACE);
    press_key(UiKey::END);
    press_key(UiKey::DELETE);
    EXPECT_EQ(changes.size(), 5u);
    edit->set_text("set by code");
    // Text set by code is not reported as a change.
    EXPECT_EQ(changes.size(), 5u);
}

TEST_F(LineEditing, WordKeysJumpAndDeleteByWord) {
    struct Case {
        int caret;
        UiKey key;
        std::string text;
        int new_caret;
    };
    // Words start at 0, 5 and 10 and end at 4, 9 and 14. Left stops at a word's start and Right at
    // its end, crossing any space first, so 4 goes to 9. The deleting keys remove just what the
    // same jump would cross: Backspace at 12 removes 10..12, Delete at 4 removes " fire".
    const Case cases[] = {
        {14, UiKey::LEFT, "cast fire bolt", 10},
        {10, UiKey::LEFT, "cast fire bolt", 5},
        {5, UiKey::RIGHT, "cast fire bolt", 9},
        {4, UiKey::RIGHT, "cast fire bolt", 9},
        {14, UiKey::BACKSPACE, "cast fire ", 10},
        {12, UiKey::BACKSPACE, "cast fire lt", 10},
        {0, UiKey::DELETE, " fire bolt", 0},
        {4, UiKey::DELETE, "cast bolt", 4},
    };
    for (const Case& c : cases) {
        edit->set_text("cast fire bolt");
        edit->set_caret_column(c.caret);
        press_key(c.key, true);
        EXPECT_EQ(edit->text(), c.text) << c.caret;
        EXPECT_EQ(edit->caret_column(), c.new_caret) << c.caret;
    }
}

TEST_F(LineEditing, SelectionExtendsCollapsesAndIsReplaced) {
    type("hello");
    press_key(UiKey::LEFT, false, true);
    press_key(UiKey::LEFT, false, true);
    press_key(UiKey::LEFT, false, true);
    EXPECT_EQ(edit->selected_text(), "llo");
    // The selection is replaced by the typed letter, which leaves the caret at column 3.
    type("p");
    EXPECT_EQ(edit->text(), "hep");
    press_key(UiKey::HOME, false, true);
    EXPECT_EQ(edit->selected_text(), "hep");
    // Shift+Home left the caret at column 0, so this shows that Right goes to the selection's far
    // end and not one step on from the caret.
    press_key(UiKey::RIGHT);
    EXPECT_EQ(edit->caret_column(), 3);  // collapsed to the selection's end
    EXPECT_FALSE(edit->has_selection());
    press_key(UiKey::A, true);
    press_key(UiKey::BACKSPACE);
    EXPECT_EQ(edit->text(), "");
}

TEST_F(LineEditing, MaximumLengthCutsWhatWouldPassIt) {
    std::vector<std::string> rejected;
    edit->text_change_rejected.connect([&](const std::string& r) { rejected.push_back(r); });
    edit->set_max_length(5);
    type("abcdefg");
    EXPECT_EQ(edit->text(), "abcde");
    type("h");
    EXPECT_EQ(edit->text(), "abcde");
    // Only the part that did not fit is handed over. The lone h changes nothing, so changes gains
    // no entry for it.
    EXPECT_EQ(rejected, (std::vector<std::string>{"fg", "h"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"abcde"}));
    // Typing over a selection frees its room first.
    edit->select(1, 4);
    // Columns 1 to 4 hold bcd; dropping them leaves 2 of 5 characters, so xyz fits and the 1 does
    // not.
    type("xyz1");
    EXPECT_EQ(edit->text(), "axyze");
    edit->set_text("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");  // six euro signs
    // The limit counts characters, not bytes: each sign takes three bytes, and the cut falls
    // between signs. Lowering the limit afterwards shortens text already present.
    EXPECT_EQ(edit->length(), 5u);
    edit->set_max_length(3);
    EXPECT_EQ(edit->text(), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
}

TEST_F(LineEditing, SecretTextIsMaskedAndNeverCopied) {
    // A known value first, so that a copy or cut that wrote anything at all would show.
    vp->set_clipboard("keep");
    edit->set_secret(true);
    type("pw\xE2\x82\xAC");
    // One dot per character: three for five bytes of text.
    EXPECT_EQ(edit->displayed_text(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(edit->text(), "pw\xE2\x82\xAC");
    vp->push_event(UiEvent::text_editing("ab", 2));  // a composition is masked too
    std::string five_dots;
    for (int i = 0; i < 5; ++i) five_dots += "\xE2\x80\xA2";
    EXPECT_EQ(edit->displayed_text(), five_dots);
    // An empty composition ends the one above, so the shortcuts below act on the text alone.
    vp->push_event(UiEvent::text_editing("", 0));
    press_key(UiKey::A, true);
    press_key(UiKey::C, true);
    EXPECT_EQ(vp->clipboard(), "keep");
    press_key(UiKey::X, true);
    EXPECT_EQ(vp->clipboard(), "keep");
    // Cutting still deletes the selected text, although the clipboard keeps its old value.
    EXPECT_EQ(edit->text(), "");
    for (const canvas::Text* t : drawn(*edit).of_kind<canvas::Text>()) EXPECT_EQ(t->text.find("pw"), std::string::npos);
}

TEST_F(LineEditing, ClipboardCopiesAndPastesThroughTheWindowHooks) {
    std::string system_clipboard;
    // The hooks use a local string, so the test sees just what the field hands to the window and
    // can feed text back.
    vp->hooks().set_clipboard = [&](const std::string& t) { system_clipboard = t; };
    vp->hooks().get_clipboard = [&] { return system_clipboard; };
    type("hello world");
    edit->select(6, 11);
    press_key(UiKey::C, true);
    EXPECT_EQ(system_clipboard, "world");
    // Drops the selection too, so the paste is appended and does not replace the copied word.
    press_key(UiKey::END);
    press_key(UiKey::V, true);
    EXPECT_EQ(edit->text(), "hello worldworld");
    system_clipboard = "a\nb\r\tc\x01";
    press_key(UiKey::V, true);
    // Line feed, carriage return and tab each become one space, hence the two between b and c, and
    // the last control character is dropped.
    EXPECT_EQ(edit->text(), "hello worldworlda b  c");
}

TEST_F(LineEditing, EnterSubmitsAndControlCharactersAreDropped) {
    std::vector<std::string> submitted;
    edit->text_submitted.connect([&](const std::string& t) { submitted.push_back(t); });
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape before it.
    type("a\x01" "b\x7F\x1B");
    EXPECT_EQ(edit->text(), "ab");
    press_key(UiKey::ENTER);
    press_key(UiKey::KP_ENTER);
    EXPECT_EQ(submitted, (std::vector<std::string>{"ab", "ab"}));
}

TEST_F(LineEditing, GameKeysAreUsedUpButNavigationKeysAreNot) {
    // The key press is used up although it inserts nothing by itself; text arrives as a separate
    // event through type().
    EXPECT_TRUE(press_key(UiKey::A));
    EXPECT_TRUE(press_key(UiKey::SPACE));
    EXPECT_FALSE(press_key(UiKey::ESCAPE));
    EXPECT_FALSE(press_key(UiKey::UP));
    auto* next = add<Button>("Next");
    layout();
    // Tab does count as used, because it moves the focus on to the button.
    EXPECT_TRUE(press_key(UiKey::TAB));
    EXPECT_TRUE(next->has_focus());
}

TEST_F(LineEditing, ImeCompositionShowsAtTheCaretUntilItCommits) {
    std::vector<Rect2> started;
    int stopped = 0;
    vp->hooks().start_text_input = [&](Rect2 r) { started.push_back(r); };
    vp->hooks().stop_text_input = [&] { ++stopped; };
    // The field was focused before the hooks were set, so it has to lose and regain focus for the
    // start hook to run.
    edit->release_focus();
    edit->grab_focus();
    // The release above also ran the stop hook, so the count starts afresh for the final check.
    stopped = 0;
    ASSERT_FALSE(started.empty());
    // The text is 10 px high in a 24 px field, so its top is at (24 - 10) / 2 = 7.
    EXPECT_EQ(started.back().position, Vector2(6, 7));  // content left, text top
    type("ab");
    vp->push_event(UiEvent::text_editing("\xE3\x81\xAB\xE3\x81\xBB", 2));
    EXPECT_EQ(edit->displayed_text(), "ab\xE3\x81\xAB\xE3\x81\xBB");
    EXPECT_EQ(edit->text(), "ab");
    // Committed text replaces the composition. The caret counts characters, so two on top of ab
    // make 4.
    type("\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(edit->text(), "ab\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(edit->ime_text(), "");
    EXPECT_EQ(edit->caret_column(), 4);
    edit->release_focus();
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(vp->text_input_active());
}

TEST_F(LineEditing, PointerPlacesTheCaretAndDragsASelection) {
    type("hello");
    click({6 + 13, 10});  // between columns 2 (12 px) and 3 (18 px), nearer 2
    EXPECT_EQ(edit->caret_column(), 2);
    // Pressed at column 1 (6 px) and released at column 4 (24 px), which covers ell.
    press({6 + 6, 10});
    move({6 + 24, 10});
    release({6 + 24, 10});
    EXPECT_EQ(edit->selected_text(), "ell");
}

TEST_F(LineEditing, DoubleClickSelectsAWord) {
    type("cast fire bolt");
    // Built by hand because the double_click flag has to be set on the press. 36 px into the text
    // is column 6, and fire covers 5 to 9.
    UiEvent down = UiEvent::button_event({6 + 6 * 6, 10}, true);  // inside "fire"
    down.double_click = true;
    vp->push_event(down);
    release({6 + 6 * 6, 10});
    EXPECT_EQ(edit->selected_text(), "fire");
}

TEST_F(LineEditing, LongTextScrollsToKeepTheCaretInView) {
    type(std::string(40, 'x'));  // 240 px in a 188 px area
    EXPECT_EQ(edit->scroll_offset(), 53.0f);  // 240 - (188 - caret width 1)
    auto texts = drawn(*edit).of_kind<canvas::Text>();
    ASSERT_EQ(texts.size(), 1u);
    // The view shows 53..241 of the text. The first whole character starts at 9 * 6 = 54 and the
    // last ends at 240, so 40 - 9 = 31 are drawn, the first at x = 6 + 54 - 53 = 7.
    EXPECT_EQ(texts[0]->text.size(), 31u);  // only whole characters inside the box
    EXPECT_EQ(texts[0]->position.x, 7.0f);
    press_key(UiKey::HOME);
    EXPECT_EQ(edit->scroll_offset(), 0.0f);
}

TEST_F(LineEditing, PlaceholderAndCaretDrawing) {
    edit->set_placeholder("A name for it");
    edit->release_focus();
    auto& commands = drawn(*edit);
    auto texts = commands.of_kind<canvas::Text>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "A name for it");
    EXPECT_EQ(texts[0]->color, edit->get_theme_color("font_placeholder_color"));
    // Counted before focus returns, because commands is a reference and need not hold the same
    // list after the next drawing.
    const std::size_t rects_unfocused = commands.of_kind<canvas::RectShape>().size();
    edit->grab_focus();
    const auto rects = drawn(*edit).of_kind<canvas::RectShape>();
    ASSERT_GT(rects.size(), rects_unfocused);
    // The caret is the last rectangle drawn, so no later one covers it. With no text it stands at
    // the content's left edge.
    EXPECT_EQ(rects.back()->rect, Rect2(6, 7, 1, 10));  // the caret
    EXPECT_EQ(rects.back()->color, edit->get_theme_color("caret_color"));
}

TEST_F(LineEditing, ReadOnlyTakesNoEdits) {
    edit->set_text("fixed");
    edit->set_editable(false);
    type("x");
    press_key(UiKey::BACKSPACE);
    EXPECT_EQ(edit->text(), "fixed");
    // Neither the text set by code nor the refused edits are reported.
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace qel::test
