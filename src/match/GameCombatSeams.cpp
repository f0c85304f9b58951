// The match's answers to the combat seams whose objects the spell books
// build: the ring builder and the spell bar's refund.

#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/log/Log.h"

namespace qel {

bool GameCombat::_start_ring_builder(const RingPlan& plan) {
    if (!ring_builder_start) return false;
    return ring_builder_start(*this, _game, plan);
}

void GameCombat::_refund_charge(const Spell& record) {
    SpellbookPanel* bar = _game.spell_panel;
    if (!bar) return;
    const Spell* slot = nullptr;
    for (const SpellPtr& s : bar->spells) {
        if (!s) continue;
        if (s.get() == &record || (!record.resource_path.empty() && s->resource_path == record.resource_path)) {
            slot = s.get();
            break;
        }
    }
    if (!slot) {
        Log::info("No spell bar slot holds ", record.resource_path, ": no charge given back");
        return;
    }
    bar->refund_charge(slot);
}

}  // namespace qel
