// The spell bars' making, their pick event and their visibility. The bars'
// look lives with the presentation; what is here never changes the match:
// a pick only queues a command, and the visibility is read by the look.
#include "match/Game.h"
#include "match/SpellbookPanel.h"

namespace qel {

SpellbookPanel* Game::_make_spell_bar(int index) {
    while (static_cast<int>(seat_charges.size()) <= index) seat_charges.push_back(std::make_shared<ChargeBook>());
    auto panel = std::make_unique<SpellbookPanel>(index, seat_charges[static_cast<size_t>(index)]);
    panel->headless = _setup.use_classic_hud;
    panel->shown = false;
    SpellbookPanel* bar = _panels ? _panels->add(std::move(panel)) : add(std::move(panel));
    bar->setup(_spells_for_player(index));
    bar->spell_selected.connect(bar, [this, bar](const SpellPtr& spell) { _queue_spell_selected(spell, bar); });
    _state.spellbook_panels.push_back(bar);
    return bar;
}

void Game::_setup_spell_ui() {
    const int first = static_cast<int>(_state.spellbook_panels.size());
    for (int i = 0; i < 2; ++i) _make_spell_bar(first + i);
    if (!_state.spell_panel) _state.spell_panel = _state.spellbook_panels.front();
}

void Game::_queue_spell_selected(const SpellPtr& spell, SpellbookPanel* panel) {
    if (!panel || panel != _state.spell_panel || !_peer_links.local_input()) return;
    // A bot's turn is the bot's own, also offline.
    if (is_bot(_turns.seat())) return;
    const int slot = panel->slot_of(spell.get());
    if (slot >= 0 && _ports.queue_command) _ports.queue_command("spell", {static_cast<double>(slot)});
}

void Game::_update_spell_panel_visibility(bool show) {
    if (!_state.spell_panel) return;
    if (online() && _turns.seat() != _local_seat) show = false;
    _state.spell_panel->shown = show;
}

}  // namespace qel
