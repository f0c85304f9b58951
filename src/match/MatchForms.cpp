/*
 * Decides which seats take a form on the first turn, applies the arcane ones itself and passes the
 * flame ones to the match's services and rules. The due checks change nothing, so the opening seat
 * can be asked for before any form is applied.
 */
#include "match/MatchForms.h"

#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "units/Familiars.h"

namespace qel {

void MatchForms::apply_arcane_forms() {
    Familiars* familiars = _game.familiars();
    if (!familiars) return;
    std::vector<bool>& staff_flags = _game.state().staff_flags;
    // Filled only while empty, so a later call keeps the flags first recorded.
    if (staff_flags.empty())
        for (int s = 0; s < _game.seat_count(); ++s) staff_flags.push_back(_game.is_staff(s));
    for (int s = 0; s < _game.seat_count(); ++s) {
        Player* p = _game.player(s);
        if (!p) continue;
        const Familiars::SeatState* st = familiars->state_of(familiars->key_of_index(s));
        if (!st || st->book != Familiars::ARCANE || !_game.is_staff(s)) continue;
        p->enter_arcane_form();
        if (PixelTerrain* t = _game.pixel_terrain()) t->set_neutral_palette(true);
        tint_backdrop_arcane();
    }
    // Runs after the arcane seats are done, and is not reached when the match has no familiars.
    _game.ports().services->apply_flame_forms(_game);
}

bool MatchForms::arcane_form_due(int seat) const {
    const Familiars* familiars = _game.familiars();
    if (seat < 0 || seat >= _game.seat_count() || !familiars) return false;
    const Player* p = _game.player(seat);
    // A seat already in the form stays due whatever it fields now.
    if (p && p->arcane_form) return true;
    return familiars->_fielded_for(seat) == Familiars::ARCANE && _game.is_staff(seat);
}

int MatchForms::first_turn_seat() const {
    // The lowest living seat wins when several are due.
    for (int s = 0; s < _game.seat_count(); ++s)
        if (!_game.player_dead(s) && (arcane_form_due(s) || _game.ports().services->flame_form_due(_game, s))) return s;
    return -1;
}

void MatchForms::tint_backdrop_arcane() {
    Node* layer = _game.find_child("BackgroundLayer");
    // The marker node doubles as the guard against adding a second tint when several seats
    // transform.
    if (!layer || layer->find_child("ArcaneTint")) return;
    // The neutral backdrop look is drawn by the presentation; the node marks it.
    layer->make_child<Node>("ArcaneTint");
}

int MatchForms::flame_split(int seat, int amount) {
    const auto split = _game.rules().form_split;
    // Without a split rule the full amount comes back unchanged.
    return split ? split(_game, seat, amount) : amount;
}

std::optional<nlohmann::json> MatchForms::flame_form_look() const {
    const auto look = _game.rules().form_look;
    return look ? look() : std::nullopt;
}

void MatchForms::flame_form_on_summoned(Creature& c, const Spell& spell, int seat) {
    if (auto on_summoned = _game.rules().form_on_summoned) on_summoned(_game, c, spell, seat);
}

}  // namespace qel
