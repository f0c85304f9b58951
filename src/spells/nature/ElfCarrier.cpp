/*
 * Fires a timed burst of arrows from a fixed point as a lasting field. start() fills the field in
 * and hands it to the combat; from then on step() ages it, and either ends it or lets _loose()
 * launch one arrow. Arrows draw on the match's shared random stream, so the age and the recorded
 * health that decide when it is drawn on go into the hash.
 */
#include "spells/nature/ElfCarrier.h"

#include <memory>

#include "combat/Combat.h"
#include "spells/ChildLaunch.h"
#include "spells/nature/ElfArchery.h"
#include "units/UnitMatch.h"

namespace qel {

ElfCarrier* ElfCarrier::start(Combat& game, const UnitRef& owner, Point2 at, Point2 shot, int start_age) {
    auto c = std::make_unique<ElfCarrier>();
    c->owner_player = owner;
    c->at = at;
    c->shot = shot;
    c->age = start_age;
    c->place(at);
    return static_cast<ElfCarrier*>(LastingField::add_to(game, std::move(c)));
}

bool ElfCarrier::_owner_hit() {
    if (!owner_player.alive()) return false;
    const int hp = owner_player.hp();
    // A negative owner_hp means no look yet. The baseline is never raised later: recorded at 50,
    // healed to 70 and hit down to 60, the owner does not count as hit.
    if (owner_hp < 0) {
        owner_hp = hp;
        return false;
    }
    return hp < owner_hp;
}

void ElfCarrier::step() {
    // The age rises before it is tested, so the start age itself never fires: a burst started at
    // 20 looses its one arrow at 25.
    ++age;
    if (age > ElfArchery::CARRIER_END_AGE || _owner_hit()) {
        end();
        return;
    }
    if (age % ElfArchery::CARRIER_EVERY == 0) _loose();
}

void ElfCarrier::_loose() {
    if (!game) return;
    UnitMatch& m = game->match();
    const int dx = static_cast<int>(m.shared_u32() % 31u) - ElfArchery::SPREAD;
    const int dy = static_cast<int>(m.shared_u32() % 31u) - ElfArchery::SPREAD;
    ChildLaunch::Child c;
    c.record = ChildLaunch::record(ElfArchery::ARROW_RECORD);
    c.at = at;
    c.direction = {1.0, 0.0};
    c.power = 0.0;
    c.owner = owner_player.alive() ? owner_player : UnitRef{};
    c.map = game->terrain();
    c.velocity = {(shot.x + dx) / 16.0, (shot.y + dy) / 16.0};
    ChildLaunch::launch(game, c, ChildLaunch::Register::SELF);
}

void ElfCarrier::hash_own(std::vector<int64_t>& out) const {
    out.insert(out.end(), {game ? game->hash_key(owner_player) : -1, bits(at.x), bits(at.y), bits(shot.x), bits(shot.y),
                           age, owner_hp});
}

}  // namespace qel
