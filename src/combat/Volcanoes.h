#pragma once
// The live volcanoes and flame crowns (`active_volcanos`, in the order they
// were made): a volcano cast stands at the water floor (or the terrain's
// bottom without water) under the pointer and erupts at once; each turn
// opening of its owner wakes it again; the owner's death removes it. The
// eruption rules are the world's Volcano; its shots are the Flame book's
// fireball and napalm bomb, owned by the caster and registered like a cast's
// shots.

#include <memory>
#include <vector>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"
#include "platform/scene/Signal.h"

namespace qel {

class Combat;
class Image;

// One entry of `active_volcanos`: a volcano or a flame crown.
class VolcanoEntry {
public:
    virtual ~VolcanoEntry() = default;
    virtual void tick_turn() = 0;
    // One match tick while the match runs.
    virtual void step() = 0;
    // Display time while the match is held: looks only (a volcano's smoke).
    virtual void hold_tick(double delta) = 0;
    virtual int owner_index() const = 0;
    virtual bool expired() const = 0;
    virtual bool erupting() const = 0;
    virtual void expire() = 0;
    virtual Point2 position() const = 0;
    virtual void hash_into(std::vector<int64_t>& out) const { (void)out; }
};

class Volcanoes {
public:
    explicit Volcanoes(Combat& combat);
    ~Volcanoes();

    std::vector<std::unique_ptr<VolcanoEntry>> active_volcanos;
    // A smoke or fire puff from a crater, cast or map event's (at, velocity in
    // pixels per puff step, fire: it falls, starting age): the screen's
    // alone, drawn after the rule's draws are made.
    Signal<Point2, Point2, bool, int> puffed;

    // The point a volcano cast at the pointer stands on.
    Point2 volcano_point(Point2 target_pos) const;
    VolcanoEntry* _spawn_volcano(int player_index, Point2 target_pos, const UnitRef& firing_entity,
                                 const SpellPtr& spell);
    // Adds an entry made elsewhere (a flame crown).
    void add(std::unique_ptr<VolcanoEntry> entry);
    void _reactivate_volcanos(int player_idx);
    void _remove_volcanos_for_owner(int owner_idx);
    bool any_erupting() const;
    void step();
    // While the match is held: each entry's looks, in order.
    void hold_tick(double delta);
    void prune();
    void hash_into(std::vector<int64_t>& out) const;

private:
    class Cast;
    std::shared_ptr<const Image> _mountain();

    Combat& _combat;
    std::shared_ptr<const Image> _mountain_picture;
    std::vector<std::unique_ptr<VolcanoEntry>> _leaving;
};

}  // namespace qel
