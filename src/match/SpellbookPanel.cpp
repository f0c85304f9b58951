/*
 * Holds a seat's pickable spells and their remaining uses in two parallel lists, and writes each
 * spent, refunded or exhausted use through to the seat's ChargeBook. setup rebuilds both lists
 * from that book. A button press only selects and emits; use_charge is a separate call.
 */
#include "match/SpellbookPanel.h"

#include <algorithm>

namespace qel {

// The pointer leads into the entry vector, so it holds only until the next remember or clear.
const int* ChargeBook::find(const Spell* spell) const {
    for (const auto& e : _entries)
        if (e.first == spell) return &e.second;
    return nullptr;
}

void ChargeBook::remember(const Spell* spell, int count) {
    for (auto& e : _entries) {
        if (e.first == spell) {
            e.second = count;
            return;
        }
    }
    _entries.emplace_back(spell, count);
}

// Without a given book the panel makes its own, so _book is never null and the methods use it
// unchecked.
SpellbookPanel::SpellbookPanel(int seat, std::shared_ptr<ChargeBook> book)
    : Node("SpellbookPanel_" + std::to_string(seat)), _seat(seat),
      _book(book ? std::move(book) : std::make_shared<ChargeBook>()) {}

void SpellbookPanel::setup(SpellList list) {
    spells = std::move(list);
    charges_remaining.clear();
    for (const SpellPtr& s : spells) {
        const int* kept = s ? _book->find(s.get()) : nullptr;
        // A remembered count wins over the record's own: a spell of 3 charges remembered at 1
        // comes back with 1.
        charges_remaining.push_back(kept ? *kept : (s ? s->charges : -1));
    }
}

int SpellbookPanel::slot_of(const Spell* spell) const {
    if (!spell) return -1;
    for (size_t i = 0; i < spells.size(); ++i)
        if (spells[i].get() == spell) return static_cast<int>(i);
    return -1;
}

void SpellbookPanel::use_charge(const Spell* spell) {
    const int i = slot_of(spell);
    if (i < 0) return;
    int& c = charges_remaining[static_cast<size_t>(i)];
    // Leaves 0 and the unlimited -1 as they are.
    if (c > 0) --c;
    _book->remember(spell, c);
}

void SpellbookPanel::refund_charge(const Spell* spell) {
    const int i = slot_of(spell);
    if (i < 0) return;
    int& c = charges_remaining[static_cast<size_t>(i)];
    // Capped at the record's own charges: 2 of 3 becomes 3, and 3 stays 3.
    if (spell->charges > 0 && c >= 0) c = std::min(c + 1, spell->charges);
    _book->remember(spell, c);
}

void SpellbookPanel::exhaust_spell(const Spell* spell) {
    if (!spell) return;
    // Remembered before the slots are searched, so a spell that is off the bar now is still
    // exhausted when a later setup brings it back.
    _book->remember(spell, 0);
    for (size_t i = 0; i < spells.size(); ++i)
        if (spells[i].get() == spell) charges_remaining[i] = 0;
}

void SpellbookPanel::reset_charges() {
    // Without this the next setup would bring the old counts back.
    _book->clear();
    for (size_t i = 0; i < spells.size(); ++i) charges_remaining[i] = spells[i] ? spells[i]->charges : -1;
}

void SpellbookPanel::deselect() { selected_index = -1; }

void SpellbookPanel::_on_button_pressed(int index) {
    if (index < 0 || index >= static_cast<int>(spells.size())) return;
    if (charges_remaining[static_cast<size_t>(index)] == 0) return;
    selected_index = index;
    spell_selected.emit(spells[static_cast<size_t>(index)]);
}

}  // namespace qel
