#pragma once
// The seats' spell bars: one per seat, made as the seats come, each showing
// what its seat may cast now (its book, the Gate alone from below the floor,
// Cancel Flight while flying, the familiars' charge). The bars' look lives
// with the presentation; what is here never changes the match: a pick only
// queues a command, and the visibility is read by the look. The charges left
// are kept per seat across every rebuild of a bar.

#include <memory>
#include <vector>

#include "core/Spell.h"
#include "units/UnitMatch.h"

namespace qel {

class ChargeBook;
class Game;
class SpellbookPanel;

class SpellBars {
public:
    explicit SpellBars(Game& game) : _game(game) {}

    // The first two bars, made early in start-up (the rest come with the seats).
    void setup_spell_ui();
    // Every seat up to `seats` has its charges.
    void reserve_charges(int seats);
    // The seat's bar becomes the current one, filled anew.
    void activate_spellbook_for_player(int seat);
    void refresh_spellbook(int seat);
    SpellList spells_for_player(int seat) const;
    // A pick on a bar: a "spell" command of this machine's next sample, only
    // from the current bar and while this machine drives the seat to move.
    void queue_spell_selected(const SpellPtr& spell, SpellbookPanel* panel);
    // Shows or hides the current bar; online it stays hidden while the seat to
    // move is another machine's. Presentation state only.
    void update_spell_panel_visibility(bool show);
    // Once a tick: entering FIRE clears the bar's pick; FIRE and RESOLVE hide it.
    void tick_bar_pick();

private:
    SpellbookPanel* _make_spell_bar(int index);

    Game& _game;
    std::vector<std::shared_ptr<ChargeBook>> _seat_charges;
    TurnPhase _bar_phase_seen = TurnPhase::FIRE;
};

}  // namespace qel
