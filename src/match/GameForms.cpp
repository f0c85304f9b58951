// The first turn's forms: staff seats whose spellbook fields the Arcane
// familiar take the arcane form (with the neutral land palette and the tinted
// backdrop), then the flame forms; the staff flags freeze here, so replays
// and watchers see the same staff seats as the match they follow.

#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "units/Familiars.h"

namespace qel {

void Game::_apply_arcane_forms() {
    if (!_familiars) return;
    if (_staff_flags.empty())
        for (int s = 0; s < seat_count(); ++s) _staff_flags.push_back(is_staff(s));
    for (int s = 0; s < seat_count(); ++s) {
        Player* p = player(s);
        if (!p) continue;
        const Familiars::SeatState* st = _familiars->state_of(_familiars->key_of_index(s));
        if (!st || st->book != Familiars::ARCANE || !is_staff(s)) continue;
        p->enter_arcane_form();
        if (PixelTerrain* t = pixel_terrain()) t->set_neutral_palette(true);
        _tint_backdrop_arcane();
    }
    services->apply_flame_forms(*this);
}

void Game::_tint_backdrop_arcane() {
    Node* layer = find_child("BackgroundLayer");
    if (!layer || layer->find_child("ArcaneTint")) return;
    // The neutral backdrop look is drawn by the presentation; the node marks it.
    layer->make_child<Node>("ArcaneTint");
}

}  // namespace qel
