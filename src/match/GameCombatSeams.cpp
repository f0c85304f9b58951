// The match's answers to the combat seams whose objects the spell books
// build: the ring builder, the spell bar's refund, the child shots and the
// arena's palette.

#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"
#include "world/MapGenerator.h"

namespace qel {

// The rule is optional: with no start function set, the answer is false, the same as when the
// function refuses the plan.
bool GameCombat::_start_ring_builder(const RingPlan& plan) {
    const auto start = rules().ring_builder_start;
    return start && start(*this, _game, plan);
}

namespace {

// The slot of a bar holding the record (a shot carries a copy: by resource path).
const Spell* slot_of(const SpellbookPanel& bar, const Spell& record) {
    for (const SpellPtr& s : bar.spells) {
        if (!s) continue;
        // A record with an empty path can match by address only; otherwise two spells without
        // paths would pass for each other.
        if (s.get() == &record || (!record.resource_path.empty() && s->resource_path == record.resource_path))
            return s.get();
    }
    return nullptr;
}

}  // namespace

// A seat outside the panel list, such as -1 or 2 with two panels, falls back to spell_panel. A
// seat inside it whose entry is null refunds nothing.
void GameCombat::_refund_charge_to(int seat, const Spell& record) {
    SpellbookPanel* bar = _game.state().spell_panel;
    if (seat >= 0 && seat < static_cast<int>(_game.state().spellbook_panels.size()))
        bar = _game.state().spellbook_panels[static_cast<size_t>(seat)];
    if (!bar) return;
    if (const Spell* slot = slot_of(*bar, record)) bar->refund_charge(slot);
}

void GameCombat::_reset_spell_bars_except(const Spell& spent) {
    for (SpellbookPanel* bar : _game.state().spellbook_panels) {
        if (!bar) continue;
        // The reset comes first, because exhausting the spent spell before it would leave that
        // spell open to being refilled.
        bar->reset_charges();
        if (const Spell* slot = slot_of(*bar, spent)) bar->exhaust_spell(slot);
    }
}

bool GameCombat::_seat_below_floor(int seat) const { return _game.cast_rules().below_floor(seat); }

void GameCombat::_cast_spends_turn() { _game.turns().spend_turn(); }

void GameCombat::_smoke_set_vanish(const UnitRef& unit, int turns) { smoke.set_vanish(unit, turns); }

void GameCombat::_spawn_secondary_projectiles(Point2 explosion_pos, const Spell& spell, Point2 parent_velocity) {
    secondary._spawn_secondary_projectiles(explosion_pos, spell, parent_velocity);
}

std::shared_ptr<const Image> GameCombat::_quantize_to_palette(std::shared_ptr<const Image> picture) {
    auto* generator = dynamic_cast<MapGenerator*>(_game.map_node());
    // Without a picture or a MapGenerator the caller gets its own pointer back, not a copy.
    if (!picture || !generator) return picture;
    // The quantizer writes into the image it is given, so it works on a copy and other holders of
    // the shared picture keep their pixels.
    auto snapped = std::make_shared<Image>(*picture);
    generator->quantize_doodad_image_to_palette(*snapped);
    return snapped;
}

// Unlike _refund_charge_to, this looks at spell_panel alone and logs when no slot holds the spell.
void GameCombat::_refund_charge(const Spell& record) {
    SpellbookPanel* bar = _game.state().spell_panel;
    if (!bar) return;
    const Spell* slot = slot_of(*bar, record);
    if (!slot) {
        Log::info("No spell bar slot holds ", record.resource_path, ": no charge given back");
        return;
    }
    bar->refund_charge(slot);
}

}  // namespace qel
