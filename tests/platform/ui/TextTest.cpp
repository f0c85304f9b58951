// Line breaking, cutting and labels, measured with the fixed monospace
// metric (6 px per character at size 10).

#include "UiFixture.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/VBoxContainer.h"

namespace qel::test {
namespace {

const TextFont FONT{{}, 10};

TEST(TextLayout, BreaksLinesAtWordsAndCutsWordsWiderThanALine) {
    struct Case {
        std::string text;
        float width;
        AutowrapMode mode;
        std::vector<std::string> lines;
    };
    // At 6 px per character, 60 px hold ten. "the quick" takes 54, and " brown" would make it 90,
    // so the line breaks there and the space at the break is dropped. A word wider than the line
    // starts on a line of its own and is cut into pieces of five at 30 px. Spaces inside a line
    // are kept, and empty text still gives one empty line.
    const std::vector<Case> cases = {
        {"the quick brown fox", 60, AutowrapMode::WORD, {"the quick", "brown fox"}},
        {"abcdefghijkl", 30, AutowrapMode::WORD, {"abcde", "fghij", "kl"}},
        {"go abcdefghijkl", 30, AutowrapMode::WORD, {"go", "abcde", "fghij", "kl"}},
        {"abcdefg", 18, AutowrapMode::ARBITRARY, {"abc", "def", "g"}},
        {"a  b", 100, AutowrapMode::WORD, {"a  b"}},
        {"one\n\ntwo", 100, AutowrapMode::WORD, {"one", "", "two"}},
        {"the quick brown fox", 60, AutowrapMode::OFF, {"the quick brown fox"}},
        {"the quick", 0, AutowrapMode::WORD, {"the quick"}},  // no width yet: no wrapping
        {"", 50, AutowrapMode::WORD, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLayout::break_lines(FONT, c.text, c.width, c.mode), c.lines) << c.text << " @" << c.width;
}

TEST(TextLayout, FitsALineByClippingOrEllipsis) {
    struct Case {
        std::string line;
        float width;
        OverrunBehavior mode;
        std::string shown;
    };
    // The dots are one character of 6 px. At 36 px five letters and the dots fit. At 42 the sixth
    // character would be the space, which is trimmed. At 3 not even the dots fit, so nothing is
    // shown. CLIP at 40 px keeps the six whole characters that fit, space included. The last row
    // has two bytes per letter and must be cut between letters, never inside one.
    const std::vector<Case> cases = {
        {"Hello world", 66, OverrunBehavior::ELLIPSIS, "Hello world"},
        {"Hello world", 36, OverrunBehavior::ELLIPSIS, "Hello\xE2\x80\xA6"},
        {"Hello world", 42, OverrunBehavior::ELLIPSIS, "Hello\xE2\x80\xA6"},  // no space before the dots
        {"Hello world", 3, OverrunBehavior::ELLIPSIS, ""},
        {"Hello world", 40, OverrunBehavior::CLIP, "Hello "},
        {"Hello world", 40, OverrunBehavior::NONE, "Hello world"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 18, OverrunBehavior::ELLIPSIS, "\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLayout::fit_line(FONT, c.line, c.width, c.mode), c.shown) << c.line << " @" << c.width;
}

TEST(Utf8, CountsCodePointsAndSurvivesMalformedBytes) {
    // Characters of one, two, three and four bytes: ten bytes that count as four.
    EXPECT_EQ(Utf8::length("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 4u);
    // Start and count are in characters, not bytes. The literal is split because a hex escape runs
    // on over every hex digit after it and would swallow the "b".
    EXPECT_EQ(Utf8::substr("a\xC3\xA9\xE2\x82\xAC" "b", 1, 2), "\xC3\xA9\xE2\x82\xAC");
    std::size_t n = 0;
    EXPECT_EQ(Utf8::decode("\xC3", 0, &n), Utf8::REPLACEMENT);
    // A cut-off sequence still consumes one byte. With 0 here, a loop that moves on by n would
    // never end.
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(Utf8::decode("\xC0\xAF", 0, &n), Utf8::REPLACEMENT);  // overlong
    EXPECT_EQ(Utf8::decode("\xED\xA0\x80", 0, &n), Utf8::REPLACEMENT);  // surrogate
    // Each byte that cannot start a character counts as one, so two bad bytes and the "a" make
    // three.
    EXPECT_EQ(Utf8::length("\xFF\xFE" "a"), 3u);
}

TEST(Utf8, UpperCasesLatinGreekAndCyrillic) {
    EXPECT_EQ(Utf8::to_upper("save the current spellbook"), "SAVE THE CURRENT SPELLBOOK");
    EXPECT_EQ(Utf8::to_upper("stra\xC3\x9F" "e \xC3\xA7" "a"), "STRA\xC3\x9F" "E \xC3\x87" "A");  // sharp s stays
    // The second letter goes from D1 80 to D0 A0, so its first byte changes too. The mapping has
    // to work on code points and not on single bytes.
    EXPECT_EQ(Utf8::to_upper("\xD0\xBF\xD1\x80\xD0\xB8"), "\xD0\x9F\xD0\xA0\xD0\x98");                // при
    EXPECT_EQ(Utf8::to_upper("\xC5\x82\xC5\x91"), "\xC5\x81\xC5\x90");                              // łő
    EXPECT_EQ(Utf8::to_upper("\xCE\xB1\xCF\x82"), "\xCE\x91\xCF\x82");                              // α, final sigma stays
}

using LabelLayout = UiFixture;

TEST_F(LabelLayout, MinimumSizeFollowsLinesAndOverrun) {
    auto* label = add<Label>("ab\nabcd");
    // The widest line has four characters, 4 * 6 = 24, and two lines of 10 make 20.
    EXPECT_EQ(label->combined_minimum_size(), Vector2(24, 20));
    label->set_overrun(OverrunBehavior::ELLIPSIS);
    // With an ellipsis the label can shrink to the dots alone, one character wide. With clipping
    // it can shrink to nothing. The height stays that of both lines in either case.
    EXPECT_EQ(label->combined_minimum_size(), Vector2(6, 20));
    label->set_overrun(OverrunBehavior::CLIP);
    EXPECT_EQ(label->combined_minimum_size(), Vector2(0, 20));
    label->set_overrun(OverrunBehavior::NONE);
    label->add_theme_constant_override("line_spacing", 3);
    // Spacing goes between lines only, so two lines add 3 once.
    EXPECT_EQ(label->combined_minimum_size(), Vector2(24, 23));
    label->set_text("mage");
    label->set_uppercase(true);
    // Upper case applies to what is shown. The stored text keeps its case, so turning the option
    // off can bring it back.
    EXPECT_EQ(label->displayed_text(), "MAGE");
    EXPECT_EQ(label->text(), "mage");
}

TEST_F(LabelLayout, AutowrapLabelGrowsToTheLinesOfItsWidth) {
    auto* column = add<VBoxContainer>();
    // Top and bottom are both 0, so the column's height comes wholly from what the label needs at
    // this width.
    column->set_offsets(0, 0, 60, 0);
    auto* label = column->make_child<Label>("the quick brown fox");
    label->set_autowrap(AutowrapMode::WORD);
    layout();
    EXPECT_EQ(label->size(), Vector2(60, 20));
    EXPECT_EQ(label->visible_lines(), (std::vector<std::string>{"the quick", "brown fox"}));
    EXPECT_EQ(column->size().y, 20.0f);

    column->set_offsets(0, 0, 30, 0);
    // Five characters fit in 30 px, so no two words share a line. The height must be worked out
    // again from the new width: 4 * 10 = 40.
    layout();
    EXPECT_EQ(label->line_count(), 4);  // the / quick / brown / fox
    EXPECT_EQ(column->size().y, 40.0f);
}

TEST_F(LabelLayout, EllipsisLabelShowsTheCutText) {
    auto* label = add<Label>("Hello world");
    label->set_overrun(OverrunBehavior::ELLIPSIS);
    label->set_offsets(0, 0, 36, 10);
    layout();
    // Checks the recorded drawing and not just the layout: 36 px hold six characters, five letters
    // and the dots.
    const auto texts = drawn(*label).of_kind<canvas::Text>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "Hello\xE2\x80\xA6");
}

TEST_F(LabelLayout, DrawsAlignedOnTheBaselineWithOutlineAndShadow) {
    auto* label = add<Label>("abc");
    label->set_offsets(0, 0, 100, 30);
    label->set_horizontal_alignment(HAlign::CENTER);
    label->set_vertical_alignment(VAlign::CENTER);
    label->add_theme_constant_override("outline_size", 2);
    label->add_theme_color_override("font_shadow_color", Color(0, 0, 0, 0.5f));
    label->add_theme_color_override("font_color", Color(1, 0, 0));
    layout();
    auto texts = drawn(*label).of_kind<canvas::Text>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->position, Vector2(41, 18));  // (100-18)/2, (30-10)/2 + ascent 8
    EXPECT_EQ(texts[0]->size, 10);
    EXPECT_EQ(texts[0]->color, Color(1, 0, 0));
    EXPECT_EQ(texts[0]->outline_size, 2);
    // Only the shadow's colour was set, so this is the default offset.
    EXPECT_EQ(texts[0]->shadow_offset, Vector2(1, 1));

    // No layout is needed after this, since the label's rectangle stays the same and drawn()
    // records it afresh. Right is 100 - 18 = 82, and the baseline is 30 - 10 + 8 = 28.
    label->set_horizontal_alignment(HAlign::RIGHT);
    label->set_vertical_alignment(VAlign::BOTTOM);
    texts = drawn(*label).of_kind<canvas::Text>();
    EXPECT_EQ(texts[0]->position, Vector2(82, 28));
}

}  // namespace
}  // namespace qel::test
