/*
 * Turns game time into single snow flakes while any are due. The turn start sets the count, the
 * fixed step feeds frame, and frame calls _flake for each whole tick gathered. The hash takes the
 * accumulator's raw bits, so even a tiny drift in it shows.
 */
#include "spells/frost/FrostGiantBehavior.h"

#include <cstring>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "spells/ChildLaunch.h"
#include "spells/SpellAngles.h"
#include "units/Creature.h"
#include "units/UnitMatch.h"

namespace qel {

void FrostGiantBehavior::frame(double delta) {
    Creature* giant = creature.get();
    if (!giant || giant->is_being_freed() || !game) return;
    if (flakes_due <= 0) return;
    if (giant->creature_hp <= 0) {
        flakes_due = 0;
        return;
    }
    accum += delta;
    // From an empty accumulator, a delta of 0.05 drops two flakes and leaves about 0.01.
    while (accum >= TICK && flakes_due > 0) {
        accum -= TICK;
        --flakes_due;
        _flake(*giant);
    }
}

void FrostGiantBehavior::_flake(Creature& giant) {
    UnitMatch& m = game->match();
    const double a = m.shared_randf() * SpellAngles::TWO_PI;
    const int64_t dx = static_cast<int64_t>(m.shared_u32() % 192u) - 96;
    const int64_t dy = static_cast<int64_t>(m.shared_u32() % 16u);
    // The draws are already taken here, so a missing record loses the flake but keeps the shared
    // sequence in step.
    SpellPtr record = ChildLaunch::record(FLAKE_RECORD);
    if (!record) return;
    ChildLaunch::Child c;
    c.record = record;
    c.at = {giant.position.x + static_cast<double>(dx), TOP_Y + 48.0 + static_cast<double>(dy)};
    c.direction = {0.0, 1.0};
    c.power = 1.0;
    c.owner = UnitRef(&giant);
    c.map = game->terrain();
    c.velocity = {DetMath::sin(a) * 2.0, 2.0 + DetMath::cos(a) * 2.0};
    ChildLaunch::launch(game, c, ChildLaunch::Register::SELF_AND_MINES);
}

void FrostGiantBehavior::hash(std::vector<int64_t>& out) const {
    int64_t bits;
    std::memcpy(&bits, &accum, sizeof bits);
    out.insert(out.end(), {flakes_due, bits});
}

}  // namespace qel
