// The spell bar panel's number keys and its counts as the view shows them.

#include <gtest/gtest.h>

#include "match/SpellbookPanel.h"
#include "platform/input/Key.h"
#include "presentation/SpellbookPanelView.h"

namespace qel {
namespace {

// Builds n separate spells whose id is also their position in the list, so a picked id can be
// compared directly with a slot number. The default of -1 charges means unlimited.
SpellList spells(int n, int charges = -1) {
    SpellList out;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<Spell>();
        s->spell_id = i;
        s->spell_name = "Spell " + std::to_string(i);
        s->charges = charges;
        out.push_back(s);
    }
    return out;
}

// The character gives the key its digit meaning and `physical` only its place on the keyboard. The
// place defaults to 0, so the tests that leave it out show that the meaning alone is enough.
InputEvent digit(char32_t c, int physical = 0, bool echo = false) {
    return InputEvent::key(physical, true, Key::layout_char(c), echo);
}

TEST(PanelKeys, DigitsPickByTheirMeaningAndPassBeyondTheList) {
    SpellbookPanel panel(0);
    panel.setup(spells(10));
    std::vector<int> picked;
    panel.spell_selected.connect([&](const SpellPtr& s) { picked.push_back(s->spell_id); });
    struct Case {
        InputEvent e;
        bool consumed;
        int slot;
    };
    // Slots count from 0, so 1 picks slot 0 and 0, the last key of the row, picks slot 9. A slot
    // of -1 means no pick is expected.
    Case cases[] = {
        {digit(U'1', Key::DIGIT_1), true, 0},
        {digit(U'0', Key::DIGIT_0), true, 9},
        // Another layout: the digit 3 on the place of Q.
        {digit(U'3', Key::Q), true, 2},
        // The digit row's place without a digit meaning (a shifted layout).
        {InputEvent::key(Key::DIGIT_4, true, Key::layout_char(U'\'')), false, -1},
        // The number pad is not a digit key.
        {InputEvent::key(Key::KP_5, true, Key::layout_special(Key::KP_5)), false, -1},
        {digit(U'5', Key::DIGIT_5, true), false, -1},  // a repeat
    };
    // The loop takes each case by reference because handle_key marks the event itself as consumed.
    // One panel serves every case, so the list of picks is emptied first.
    for (Case& c : cases) {
        picked.clear();
        EXPECT_EQ(SpellbookPanelView::handle_key(panel, true, c.e), c.consumed);
        EXPECT_EQ(c.e.is_consumed(), c.consumed);
        EXPECT_EQ(picked.empty() ? -1 : picked.front(), c.slot);
    }
    InputEvent hidden = digit(U'1', Key::DIGIT_1);
    EXPECT_FALSE(SpellbookPanelView::handle_key(panel, false, hidden)) << "a hidden panel ignores keys";
}

TEST(PanelKeys, WithSixSpellsSevenToZeroPassOn) {
    SpellbookPanel panel(0);
    panel.setup(spells(6));
    // Six spells fill slots 0 to 5, while these digits stand for slots 6, 7, 8 and 9. The event
    // must stay unconsumed so that something else can use the key.
    for (char32_t c : {U'7', U'8', U'9', U'0'}) {
        InputEvent e = digit(c);
        EXPECT_FALSE(SpellbookPanelView::handle_key(panel, true, e));
    }
    InputEvent six = digit(U'6');
    EXPECT_TRUE(SpellbookPanelView::handle_key(panel, true, six));
    EXPECT_EQ(panel.selected_index, 5);
}

TEST(PanelKeys, AnExhaustedSlotTakesItsKeyButRefusesThePick) {
    SpellbookPanel panel(0);
    // Two charges each, so the two uses below bring slot 1 to exactly 0. The same list goes into
    // both setups, which lets the second one find what was spent.
    const SpellList list = spells(3, 2);
    panel.setup(list);
    panel.use_charge(list[1].get());
    panel.use_charge(list[1].get());
    panel.setup(list);  // the next turn start
    EXPECT_EQ(panel.charges_remaining[1], 0) << "restored from the memory, not 2";
    EXPECT_EQ(SpellbookPanelView::tooltip(*list[1], 0).substr(0, 7), "Spell 1");
    EXPECT_NE(SpellbookPanelView::tooltip(*list[1], 0).find("\nNo charges remaining"), std::string::npos);
    EXPECT_NE(SpellbookPanelView::tooltip(*list[0], 2).find("\nCharges: 2"), std::string::npos);
    int events = 0;
    panel.spell_selected.connect([&](const SpellPtr&) { ++events; });
    InputEvent two = digit(U'2');
    // This differs from a digit beyond the list: the slot exists, so the key is consumed, yet no
    // signal goes out and the selection stays at -1.
    EXPECT_TRUE(SpellbookPanelView::handle_key(panel, true, two));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(panel.selected_index, -1);
    // An unlimited spell exhausted by a behaviour stays at 0.
    SpellbookPanel other(1);
    const SpellList free = spells(2);
    other.setup(free);
    other.exhaust_spell(free[0].get());
    other.setup(free);
    EXPECT_EQ(other.charges_remaining[0], 0);
}

}  // namespace
}  // namespace qel
