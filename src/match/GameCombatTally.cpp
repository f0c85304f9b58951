// Combat's statistics and achievement hooks, handed to the match's awards
// and achievement log. They only record: nothing here changes the match.

#include "match/Game.h"
#include "match/MatchCombat.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

void GameCombat::_award_blast_caught(int seat, int damage) {
    _game.awards->set_auto_fired(awards_auto_fired);
    _game.awards->blast_caught(seat, damage);
}

void GameCombat::_award_damage(int seat, int damage, int target_seat, bool survives, bool tree, bool imp_arrow,
                               bool dragon, bool by_minion) {
    _game.awards->set_auto_fired(awards_auto_fired);
    _game.awards->damage(seat, damage, target_seat, survives, tree, imp_arrow, dragon, by_minion);
}

void GameCombat::_award_healed(int seat, int amount) { _game.awards->healed(seat, amount); }

void GameCombat::_award_summoned(int seat, int count) { _game.awards->summoned(seat, count); }

void GameCombat::_award_monkey_died(int seat) { _game.awards->monkey_died(seat); }

void GameCombat::_ach_hit(int target_seat, int caster_seat, const Spell& spell, double x, bool by_minion, int damage) {
    // The log reads the details from the shot the match names (ach_projectile);
    // the damage step's visibility answer for this pair is laid over them.
    const bool seen = _seen_hit.viewer == target_seat && _seen_hit.attacker == caster_seat;
    const nlohmann::json hidden = {{"hidden", seen && _seen_hit.hidden}};
    _seen_hit = {};
    _game.ach_log->hit(target_seat, caster_seat, &spell, x, by_minion, awards_auto_fired, damage, hidden);
}

void GameCombat::_ach_hurt_minion(int owner_seat, int damage) {
    _seen_hit = {};
    _game.ach_log->hurt_minion(owner_seat, damage);
}

void GameCombat::_ach_cast(int seat, const Spell& spell) { _game.ach_log->cast(seat, spell); }

void GameCombat::_ach_raised(int seat, Creature& c) { _game.ach_log->raised(seat, c); }

void GameCombat::_ach_drained(int seat, int amount) { _game.ach_log->drained(seat, amount); }

}  // namespace qel
