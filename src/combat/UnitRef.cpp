/*
 * Answers questions about a unit that is either a player or a creature by asking whichever handle
 * still resolves, and gives a neutral value when neither does.
 */
#include "combat/UnitRef.h"

#include "core/UnitMask.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

UnitRef::UnitRef(Player* p) : _player(p) {}
UnitRef::UnitRef(Creature* c) : _creature(c) {}

// A unit that is being freed already counts as gone here, while the readers below test only
// whether the handle resolves.
bool UnitRef::alive() const {
    if (Player* p = _player.get()) return !p->is_being_freed();
    if (Creature* c = _creature.get()) return !c->is_being_freed();
    return false;
}

uint64_t UnitRef::id() const {
    if (Player* p = player()) return p->unit_id();
    if (Creature* c = creature()) return c->unit_id();
    return 0;
}

Point2 UnitRef::position() const {
    if (Player* p = player()) return Point2::of(p->position);
    if (Creature* c = creature()) return Point2::of(c->position);
    return Point2{};
}

UnitSurface* UnitRef::surface() const {
    if (Player* p = player()) return &p->unit_surface();
    if (Creature* c = creature()) return &c->unit_surface();
    return nullptr;
}

int UnitRef::seat() const {
    if (Player* p = player()) return p->player_index();
    if (Creature* c = creature()) return c->owner_player_index;
    return -1;
}

double UnitRef::size() const {
    if (Creature* c = creature()) return c->creature_size();
    if (Player* p = player()) return p->CHARACTER_SIZE;
    return 32.0;
}

int UnitRef::hp() const {
    if (Player* p = player()) return p->hp;
    if (Creature* c = creature()) return c->creature_hp;
    return 0;
}

bool UnitRef::under_water() const { return UnitMask::under_water(surface()); }
bool UnitRef::faded() const { return UnitMask::faded(surface()); }

bool UnitRef::same(const UnitRef& o) const {
    // Id 0 stands for no unit, so two empty handles are not the same, and an empty handle does not
    // even equal itself.
    const uint64_t a = id(), b = o.id();
    return a != 0 && a == b;
}

}  // namespace qel
