/*
 * Decides which spells a seat may cast, fills that seat's panel with them and turns a pick into a
 * queued "spell" command. The panels stand in the match state's spellbook_panels at the index of
 * their seat, and spell_panel points at the current one. Each fill comes from spells_for_player,
 * so the order of its list is the slot numbering that the commands refer to. A panel shares its
 * seat's ChargeBook, which lets a fill rebuild the counts without losing the uses already spent.
 */
#include "match/SpellBars.h"

#include "core/Loadout.h"
#include "core/WaterRules.h"
#include "match/Game.h"
#include "match/SpellbookPanel.h"

namespace qel {

SpellbookPanel* SpellBars::_make_spell_bar(int index) {
    // The book for this index must exist before the next line reads _seat_charges at it; index 2
    // needs three books.
    reserve_charges(index + 1);
    auto panel = std::make_unique<SpellbookPanel>(index, _seat_charges[static_cast<size_t>(index)]);
    panel->headless = _game.setup().use_classic_hud;
    panel->shown = false;
    SpellbookPanel* bar =
        _game.panels_node() ? _game.panels_node()->add(std::move(panel)) : _game.add(std::move(panel));
    bar->setup(spells_for_player(index));
    bar->spell_selected.connect(bar, [this, bar](const SpellPtr& spell) { queue_spell_selected(spell, bar); });
    // Both callers pass the current list size as the index, and appending here keeps position and
    // seat number equal.
    _game.state().spellbook_panels.push_back(bar);
    return bar;
}

void SpellBars::setup_spell_ui() {
    MatchState& st = _game.state();
    // Read once before the loop, because each new bar lengthens the list; from an empty list this
    // gives 0 and 1, where a fresh read would give 0 and 2.
    const int first = static_cast<int>(st.spellbook_panels.size());
    for (int i = 0; i < 2; ++i) _make_spell_bar(first + i);
    if (!st.spell_panel) st.spell_panel = st.spellbook_panels.front();
}

void SpellBars::reserve_charges(int seats) {
    while (static_cast<int>(_seat_charges.size()) < seats) _seat_charges.push_back(std::make_shared<ChargeBook>());
}

void SpellBars::queue_spell_selected(const SpellPtr& spell, SpellbookPanel* panel) {
    if (!panel || panel != _game.state().spell_panel || !_game.peer_links().local_input()) return;
    // A bot's turn is the bot's own, also offline.
    if (_game.is_bot(_game.turns().seat())) return;
    // The command carries the slot, not the record. A spell that a refill has taken off the bar
    // gives -1 and queues nothing.
    const int slot = panel->slot_of(spell.get());
    const MatchPorts& ports = _game.ports();
    if (slot >= 0 && ports.queue_command) ports.queue_command("spell", {static_cast<double>(slot)});
}

void SpellBars::update_spell_panel_visibility(bool show) {
    SpellbookPanel* bar = _game.state().spell_panel;
    if (!bar) return;
    if (_game.online() && _game.turns().seat() != _game.local_seat()) show = false;
    bar->shown = show;
}

void SpellBars::activate_spellbook_for_player(int seat) {
    if (seat < 0) return;
    reserve_charges(seat + 1);
    MatchState& st = _game.state();
    // Fills the gap when a seat comes early: with two bars, seat 3 first makes bar 2 and then bar
    // 3.
    while (static_cast<int>(st.spellbook_panels.size()) <= seat)
        _make_spell_bar(static_cast<int>(st.spellbook_panels.size()));
    // The bar chosen below is hidden too and stays so until update_spell_panel_visibility(true).
    for (SpellbookPanel* bar : st.spellbook_panels) bar->shown = false;
    st.spell_panel = st.spellbook_panels[static_cast<size_t>(seat)];
    st.spell_panel->setup(spells_for_player(seat));
}

void SpellBars::refresh_spellbook(int seat) {
    MatchState& st = _game.state();
    if (seat < 0 || seat >= static_cast<int>(st.spellbook_panels.size())) return;
    st.spellbook_panels[static_cast<size_t>(seat)]->setup(spells_for_player(seat));
}

SpellList SpellBars::spells_for_player(int seat) const {
    SpellList out;
    const Player* p = _game.player(seat);
    const Water* water = _game.water();
    // Tests the lower edge of the body, with y growing downwards. With the floor at 500 and a
    // radius of 8, y 493 gives 501 and leaves only the Gate, while y 492 gives 500 and keeps the
    // whole book.
    if (p && water && p->mover && p->position.y + p->mover->radius > water->floor_y_position) {
        // A vine holds it: not even the Gate.
        if (p->has_tag("entangled")) return out;
        if (SpellPtr gate = Loadout::by_id(WaterRules::GATE_SPELL_ID)) out.push_back(gate);
        return out;
    }
    for (const SpellPtr& s : _game.books().loadout_of(seat)) {
        if (!s || s->spell_id == Game::ARCANE_ZERO_SHIELD_ID) continue;
        if (!_game.ports().services->zero_shield_allows(_game, seat, *s)) continue;
        if (p && p->transform_book >= 0) {
            // Must come before the division, which truncates towards zero: -5 / 12 is 0 and would
            // pass as book 0.
            if (s->spell_id < 0) continue;
            // Twelve ids make a book, so id 25 is in book 2. A transform_book of 2 keeps ids 24 to
            // 35 and 0 to 11.
            const int book = s->spell_id / 12;
            if (book != p->transform_book && book != 0) continue;
        }
        out.push_back(s);
    }
    // While flying, Flight shows as Cancel Flight in the same slot.
    if (p && p->flight_active && p->transform_book < 0) {
        // Swapped in place, so the slots of the other spells don't move.
        if (SpellPtr cancel = Loadout::by_id(Game::CANCEL_FLIGHT_ID))
            for (SpellPtr& s : out)
                if (s->spell_id == Game::FLIGHT_ID) s = cancel;
    }
    if (Familiars* familiars = _game.familiars())
        if (SpellPtr charge = familiars->charge_spell_for(seat)) out.push_back(charge);
    return out;
}

void SpellBars::tick_bar_pick() {
    const TurnPhase phase = _game.turns().phase();
    // Acts only when the phase changes, so a pick made later in the same phase is not cleared by
    // the next tick.
    if (phase == _bar_phase_seen) return;
    _bar_phase_seen = phase;
    SpellbookPanel* bar = _game.state().spell_panel;
    if (phase == TurnPhase::FIRE && bar) bar->deselect();
    // Every way into the turn's FIRE and RESOLVE phases hides the bar.
    if (phase == TurnPhase::FIRE || phase == TurnPhase::RESOLVE) update_spell_panel_visibility(false);
}

}  // namespace qel
