/*
 * Turns a named command from a sample into calls on the match's turn, pick, cast and verdict
 * parts. Arguments arrive as doubles and are range-checked before they become indexes, ticks or
 * positions, since an out-of-range conversion to an integer is undefined. Names not known here go
 * to the practice rules when there are any.
 */
#include "match/CommandRunner.h"

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/SpellCategory.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "platform/log/Log.h"

namespace qel {

void CommandRunner::run(const SampleCommand& c) {
    Game& g = _game;
    // Clamping comes before the conversion to int. A missing argument gives -1, which the seat
    // checks then refuse.
    const auto seat_arg = [&]() { return c.args.empty() ? -1 : static_cast<int>(std::clamp(c.args[0], -1.0, 64.0)); };
    if (c.name == "spell") {
        _pick_slot(c);
    } else if (c.name == "cycle") {
        g.unit_control().cycle();
    } else if (c.name == "skip") {
        g.turns().skip();
    } else if (c.name == "cast") {
        _cast(c);
    } else if (c.name == "timeout") {
        // A timeout that arrives once the turn has left MOVE and AIM must not end anything.
        if (g.turn_phase() != TurnPhase::MOVE && g.turn_phase() != TurnPhase::AIM) return;
        g.turn_clock().run_out();
        g.turns().end_now();
    } else if (c.name == "resign") {
        const int seat = seat_arg();
        if (seat < 0 || seat >= g.seat_count()) return;
        // A lesson is left from its panel or menu, never resigned.
        if (GameSettings::has(g.setup().settings, "tutorial")) return;
        g.svc()._resign(g, seat);
    } else if (c.name == "forfeit") {
        _forfeit(seat_arg());
    } else if (PracticeRules* practice = g.practice()) {
        practice->command(g, c);
    }
}

void CommandRunner::_pick_slot(const SampleCommand& c) {
    Game& g = _game;
    SpellbookPanel* panel = g.state().spell_panel;
    if (!panel || c.args.empty()) return;
    const double slot = c.args[0];
    // Written as a negated range so that NaN is refused too. A fraction is cut off: 2.7 picks slot
    // 2.
    if (!(slot >= 0.0 && slot < static_cast<double>(panel->spells.size()))) return;
    const size_t k = static_cast<size_t>(slot);
    // The seat's remembered charges decide alike on every peer.
    if (k < panel->charges_remaining.size() && panel->charges_remaining[k] == 0) {
        Log::info("Pick refused: seat ", g.turns().seat(), " has no charge left of slot ", k);
        return;
    }
    // The slot is marked before the pick is tried. If the pick is refused, the mark goes back to
    // the slot of the spell that is still picked.
    panel->selected_index = static_cast<int>(slot);
    if (!g.picks().on_spell_selected(panel->spells[static_cast<size_t>(slot)]))
        panel->selected_index = panel->slot_of(g.picked_spell().get());
}

// The aiming test also proves a spell is picked, which mark_arrow_target relies on when it reads
// the category; call it only after that test. The target is set before cast_command so that the
// cast can find it.
void CommandRunner::_cast(const SampleCommand& c) {
    Game& g = _game;
    // A fifth and sixth argument mark an arrow's homing target.
    const auto mark_arrow_target = [&]() {
        if (c.args.size() < 5 || g.picked_spell()->spell_category != SpellCategory::ARROW) return;
        if (!(std::abs(c.args[3]) <= 1e9 && std::abs(c.args[4]) <= 1e9)) return;
        g.svc().set_arrow_target(g, DetMath::make(c.args[3], c.args[4]));
    };
    const bool aiming = g.turn_phase() == TurnPhase::AIM && g.picked_spell() && g.click_mode() == Game::NO_MODE;
    if (c.args.size() < 3 || !aiming) return;
    const double n = c.args[2];
    if (!(n >= -1e15 && n <= 1e15)) return;
    const Vec2 at = DetMath::make(c.args[0], c.args[1]);
    if (Creature* m = g.unit_control().selected()) {
        // A picked minion takes the seat's cast.
        if (m->phase != Creature::Phase::AIM) return;
        mark_arrow_target();
        m->cast_command(at, static_cast<int64_t>(n));
        return;
    }
    Player* p = g.unit_control().active_wendrel();
    if (!p || p->phase != Player::Phase::AIM) return;
    mark_arrow_target();
    p->cast_command(at, static_cast<int64_t>(n));
}

// Health drops to 0 before the verdict is checked, so the check sees the seat as fallen. The turn
// is ended afterwards, and only if the match goes on and it was this seat's turn.
void CommandRunner::_forfeit(int seat) {
    Game& g = _game;
    if (seat < 0 || seat >= g.seat_count() || g.player_dead(seat)) return;
    Player* p = g.player(seat);
    p->hp = 0;
    p->hp_changed.emit(0, p->MAX_HP);
    g.verdict().check(true);
    if (!g.state().game_over && seat == g.turns().seat()) g.turns().end_now();
}

}  // namespace qel
