#pragma once
// The simulation state of one match, as one value.
//
// What it owns:
//   - the terrain: owned (set_terrain; headless runs, tests) or bound to the
//     map's terrain node, which the scene tree owns (bind_terrain);
//   - the movers in creation order (_all_movers): the registry that unit
//     contacts scan;
//   - the unit mask's hole store (unit_mask);
//   - the shared random sequence that every simulation draw takes from
//     (shared_random; the match reseeds it every tick);
//   - the current input sample (input).
//
// Who creates it: whoever runs a simulation: the match controller for the
// live match, a replay's re-simulation, a bot's forecast, a test. Nothing in
// the core keeps a world of its own or reaches one through a static, so any
// number of worlds run side by side in one process without seeing each other.
//
// How code reaches it: it is handed over. A mover joins a world with
// PixelMover::init(world) and keeps a weak handle (a mover that outlives its
// world simply meets nobody); the terrain finds the hole store of the world
// it belongs to; the unit mask, the input sample and the sequence are asked
// of the world by whoever runs a tick.
//
// Not copyable: movers and the terrain point at their world.

#include <memory>
#include <vector>

#include "core/SharedSequence.h"
#include "core/SimInput.h"
#include "core/UnitMask.h"
#include "platform/scene/Object.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class PixelMover;
class PixelTerrain;

class SimWorld : public Object {
public:
    SimWorld();
    ~SimWorld() override;

    // --- terrain ----------------------------------------------------------
    // The terrain, or null for a world without one (bodies then meet only
    // each other and the water floor).
    PixelTerrain* terrain() const;
    // Takes the terrain; a previous one is released (an owned one freed).
    void set_terrain(std::unique_ptr<PixelTerrain> terrain);
    // Uses a terrain owned elsewhere (the map's "PixelTerrain" node); held
    // weakly, so the world answers null once that node is gone.
    void bind_terrain(PixelTerrain* terrain);

    // --- movers -----------------------------------------------------------
    // Registered movers in registry order: appended on registration, never
    // twice, removed on destroy. Unit contacts scan this list.
    const std::vector<PixelMover*>& _all_movers() const { return _movers; }
    bool _has_mover(const PixelMover* mover) const;
    // Called by PixelMover only.
    void _add_mover(PixelMover* mover);
    void _remove_mover(const PixelMover* mover);

    // --- the rest of the match state ----------------------------------------
    UnitMask& unit_mask() { return _unit_mask; }
    const UnitMask& unit_mask() const { return _unit_mask; }
    SharedSequence& shared_random() { return _random; }
    const SharedSequence& shared_random() const { return _random; }
    SimInput& input() { return _input; }
    const SimInput& input() const { return _input; }

private:
    void _release_terrain();

    std::unique_ptr<PixelTerrain> _owned_terrain;
    ObjectRef<PixelTerrain> _terrain;
    std::vector<PixelMover*> _movers;
    UnitMask _unit_mask;
    SharedSequence _random;
    SimInput _input;
};

}  // namespace qel
