#pragma once
// One seat's spell bar, headless model: the spells the seat may pick now, the
// charges left of each, the picked slot and the pick event. The drawn look
// is added to this class by the presentation; everything here is match
// state and changes only from the match's own tick.
//
// Remaining charges are remembered per record (by identity, not by spell id)
// in a ChargeBook that the match keeps for the seat, so counts survive every
// rebuild of the bar (each turn start, a swapped flight spell) and the
// replacement of the panel itself.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Spell.h"
#include "platform/scene/Node.h"
#include "platform/scene/Signal.h"

namespace qel {

// Record → remembered count, in the order records were first remembered
// (so any walk over it is the same on every peer).
class ChargeBook {
public:
    // The remembered count of a record, or nullptr.
    const int* find(const Spell* spell) const;
    void remember(const Spell* spell, int count);
    void clear() { _entries.clear(); }
    const std::vector<std::pair<const Spell*, int>>& entries() const { return _entries; }

private:
    std::vector<std::pair<const Spell*, int>> _entries;
};

class SpellbookPanel : public Node {
public:
    explicit SpellbookPanel(int seat, std::shared_ptr<ChargeBook> book = nullptr);

    bool headless = true;
    SpellList spells;
    int selected_index = -1;
    // -1 unlimited, 0 exhausted, else uses left; one per slot.
    std::vector<int> charges_remaining;
    Signal<const SpellPtr&> spell_selected;
    // Shown with the turn's phases; read by the bar's look and its number
    // keys, never by the tick.
    bool shown = false;

    int seat() const { return _seat; }
    const ChargeBook& charge_book() const { return *_book; }

    void setup(SpellList list);
    void use_charge(const Spell* spell);
    void refund_charge(const Spell* spell);
    void exhaust_spell(const Spell* spell);
    void reset_charges();
    void deselect();
    void _on_button_pressed(int index);
    void _update_selection_visuals() {}
    // Slot of a record in the list, -1 when none holds it.
    int slot_of(const Spell* spell) const;

private:
    int _seat;
    std::shared_ptr<ChargeBook> _book;
};

}  // namespace qel
