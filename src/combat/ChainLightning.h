#pragma once
// Chain lightning: after a chain shot's blast, lightning leaps from unit to
// unit, each hop striking the nearest unit not yet struck (strictly inside
// the reach; wendrels in seat order first, then minions in list order; the
// earlier one on a tie) with the previous hop's damage times the falloff,
// truncated. A target under water ends the chain. Hops after the first are
// deferred to the end of the tick; hops scheduled by a deferred hop run in
// the same flush, so a chain never outlives its tick.
//
// Each hop's bolt takes 7 draws of the shared sequence (its inner points'
// offsets) in the rules, so a run without a picture draws alike; the points
// are kept for the drawing, which only reads them.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;

class ChainLightning {
public:
    static constexpr int BOLT_POINTS = 9;
    static constexpr double BOLT_JITTER = 15.0;
    static constexpr double BOLT_FADE_S = 0.3;
    // A record with an absurd hop count cannot run a tick without end.
    static constexpr int MAX_HOPS = 64;

    struct Bolt {
        Point2 points[BOLT_POINTS];
        int spell_id = -1;
        int64_t made_frame = 0;
    };
    struct Hop {
        Point2 from;
        SpellPtr spell;
        int chains_left = 0;
        int current_damage = 0;
        std::vector<UnitRef> already_hit;
    };

    explicit ChainLightning(Combat& combat) : _combat(combat) {}

    // The explosion of a chain shot: the first hop at once.
    void _on_chain_lightning_exploded(Point2 pos, const SpellPtr& spell);
    void _process_chain_lightning(Point2 from_pos, const SpellPtr& spell, int chains_left, int current_damage,
                                  std::vector<UnitRef> already_hit);
    // Runs the deferred hops, including those they schedule.
    void flush();
    bool pending() const { return !_queue.empty(); }

    // The nearest unit strictly inside `radius`, skipping the struck ones.
    UnitRef nearest_target(Point2 from, double radius, const std::vector<UnitRef>& already_hit) const;

    // Bolts drawn so far (the drawing fades and drops them).
    std::vector<Bolt> bolts;
    // Damage of every hop that struck, in order (tests, the probe).
    std::vector<int> hop_damages;

    std::vector<int64_t> hash_entries() const;

private:
    void _spawn_lightning_bolt(Point2 from, Point2 to, const Spell& spell);
    void _defer(Hop hop);

    Combat& _combat;
    std::deque<Hop> _queue;
    bool _flush_scheduled = false;
};

}  // namespace qel
