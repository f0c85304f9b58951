/*
 * Drives a spellbook panel through setups, charge changes and button presses, and reads back its
 * counts and selection. A count of -1 means unlimited and 0 means spent. Counts belong to the
 * spell record and not to its place in the list, and they outlast a new setup; panels of one seat
 * share them through a common ChargeBook.
 */
#include <gtest/gtest.h>

#include "match/SpellbookPanel.h"

namespace qel {

namespace {

// Each call makes a new record, so two spells with equal ids still count separately.
SpellPtr spell(int id, int charges) {
    auto s = std::make_shared<Spell>();
    s->spell_id = id;
    s->charges = charges;
    return s;
}

}  // namespace

TEST(SpellbookPanel, UsedChargesSurviveTheNextSetup) {
    auto book = std::make_shared<ChargeBook>();
    SpellbookPanel panel(0, book);
    SpellPtr two = spell(3, 2), free = spell(4, -1);
    panel.setup({two, free});
    EXPECT_EQ(panel.charges_remaining, (std::vector<int>{2, -1}));
    panel.use_charge(two.get());
    panel.use_charge(two.get());
    panel.use_charge(free.get());
    EXPECT_EQ(panel.charges_remaining, (std::vector<int>{0, -1}));
    int picked = 0;
    panel.spell_selected.connect([&](const SpellPtr&) { ++picked; });
    // Slot 0 is spent, so the press sends no signal and selects nothing.
    panel._on_button_pressed(0);
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(panel.selected_index, -1);
    // The same spells in the other order: the counts move with them, to -1 and 0.
    panel.setup({free, two});
    EXPECT_EQ(panel.charges_remaining, (std::vector<int>{-1, 0}));
    // A new panel of the same seat shares the counts.
    SpellbookPanel again(0, book);
    again.setup({two});
    EXPECT_EQ(again.charges_remaining, (std::vector<int>{0}));
}

TEST(SpellbookPanel, RefundExhaustAndReset) {
    SpellbookPanel panel(1);
    SpellPtr two = spell(3, 2), free = spell(4, -1);
    panel.setup({two, free});
    // Nothing was used, so the refund stops at the spell's own 2 charges.
    panel.refund_charge(two.get());
    EXPECT_EQ(panel.charges_remaining[0], 2);
    panel.refund_charge(free.get());
    EXPECT_EQ(panel.charges_remaining[1], -1);
    // Exhausting sets even an unlimited spell to 0, and the next setup keeps it there until the
    // reset.
    panel.exhaust_spell(free.get());
    EXPECT_EQ(panel.charges_remaining[1], 0);
    panel.setup({two, free});
    EXPECT_EQ(panel.charges_remaining[1], 0);
    panel.reset_charges();
    EXPECT_EQ(panel.charges_remaining, (std::vector<int>{2, -1}));
    // Records are told apart by identity, not by id.
    SpellPtr twin = spell(3, 2);
    panel.use_charge(two.get());
    panel.setup({twin, two});
    // `two` went from 2 to 1, while its twin with the same id still has 2.
    EXPECT_EQ(panel.charges_remaining, (std::vector<int>{2, 1}));
}

TEST(SpellbookPanel, PicksInsideTheListOnly) {
    SpellbookPanel panel(0);
    SpellPtr a = spell(1, -1);
    panel.setup({a});
    SpellPtr got;
    panel.spell_selected.connect([&](const SpellPtr& s) { got = s; });
    // The list has one entry, so both 5 and -1 lie outside it and are ignored.
    panel._on_button_pressed(5);
    panel._on_button_pressed(-1);
    EXPECT_EQ(got, nullptr);
    panel._on_button_pressed(0);
    EXPECT_EQ(got, a);
    EXPECT_EQ(panel.selected_index, 0);
    panel.deselect();
    EXPECT_EQ(panel.selected_index, -1);
}

}  // namespace qel
