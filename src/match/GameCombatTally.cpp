// Combat's statistics and achievement hooks as tally events. They only
// record: nothing here changes the match.

#include "combat/HitDetails.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

void GameCombat::_award_blast_caught(int seat, int damage) {
    // The auto-fire mark is read from the member at this moment, not passed in, so it has to be
    // right before the award is made.
    _game._tally(TallyBlastCaught{seat, damage, awards_auto_fired});
}

void GameCombat::_award_damage(int seat, int damage, int target_seat, bool survives, bool tree, bool imp_arrow,
                               bool dragon, bool by_minion) {
    _game._tally(
        TallyDamage{seat, damage, target_seat, survives, tree, imp_arrow, dragon, by_minion, awards_auto_fired});
}

void GameCombat::_award_healed(int seat, int amount) { _game._tally(TallyHealed{seat, amount}); }

void GameCombat::_award_summoned(int seat, int count) { _game._tally(TallySummoned{seat, count}); }

void GameCombat::_award_monkey_died(int seat) { _game._tally(TallyMonkeyDied{seat}); }

void GameCombat::_ach_hit(int target_seat, int caster_seat, const Spell& spell, double x, bool by_minion, int damage) {
    // What the shot the match names tells, with the damage step's visibility
    // answer for this pair laid over it.
    const bool seen = _seen_hit.viewer == target_seat && _seen_hit.attacker == caster_seat;
    // The stored answer counts only when both seats match. One kept for viewer 1 and attacker 0
    // says nothing about a hit on seat 2, which is then recorded as not hidden.
    const bool hidden = seen && _seen_hit.hidden;
    // Cleared before the early return below, so an answer serves one hit at most and can't leak
    // into a later one.
    _seen_hit = {};
    // Without views no hit event is recorded at all, and the JSON details are not built.
    if (!events().has_views()) return;
    nlohmann::json details = HitDetails::of_shot(ach_projectile.get());
    // Written after of_shot, so this value replaces a "hidden" entry the shot may have brought.
    details["hidden"] = hidden;
    _game._tally(TallyHit{target_seat, caster_seat, ShownSpell::of(&spell), x, by_minion, awards_auto_fired, damage,
                          std::move(details)});
}

void GameCombat::_ach_hurt_minion(int owner_seat, int damage) {
    // A hit on a minion also uses up the visibility answer, or the next hit on a seat could pick
    // it up.
    _seen_hit = {};
    _game._tally(TallyMinionHurt{owner_seat, damage});
}

void GameCombat::_ach_cast(int seat, const Spell& spell) {
    _game._tally(TallySpellCast{seat, ShownSpell::of(&spell), _game.moments().cast()});
}

void GameCombat::_ach_raised(int seat, Creature& c) {
    bool other_rider = false;
    // No rider, an invalid one or a minion leaves the flag false; only a rider owned by a
    // different seat than the raising one sets it.
    if (RidingUnit* r = c.rider(); r && r->is_valid() && !r->is_minion()) other_rider = r->owner_player_index() != seat;
    _game._tally(TallyRaised{seat, c.creature_type_id, other_rider});
}

void GameCombat::_ach_drained(int seat, int amount) { _game._tally(TallyDrained{seat, amount}); }

}  // namespace qel
