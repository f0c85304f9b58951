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
    _ports.services->apply_flame_forms(*this);
}

bool Game::arcane_form_due(int seat) const {
    if (seat < 0 || seat >= seat_count() || !_familiars) return false;
    const Player* p = player(seat);
    if (p && p->arcane_form) return true;
    return _familiars->_fielded_for(seat) == Familiars::ARCANE && is_staff(seat);
}

int Game::first_turn_seat() const {
    for (int s = 0; s < seat_count(); ++s)
        if (!player_dead(s) && (arcane_form_due(s) || _ports.services->flame_form_due(*this, s))) return s;
    return -1;
}

void Game::_tint_backdrop_arcane() {
    Node* layer = find_child("BackgroundLayer");
    if (!layer || layer->find_child("ArcaneTint")) return;
    // The neutral backdrop look is drawn by the presentation; the node marks it.
    layer->make_child<Node>("ArcaneTint");
}

int Game::flame_split(int seat, int amount) {
    const auto split = rules().form_split;
    return split ? split(*this, seat, amount) : amount;
}

std::optional<nlohmann::json> Game::flame_form_look() const {
    const auto look = rules().form_look;
    return look ? look() : std::nullopt;
}

void Game::flame_form_on_summoned(Creature& c, const Spell& spell, int seat) {
    if (auto on_summoned = rules().form_on_summoned) on_summoned(*this, c, spell, seat);
}

}  // namespace qel
