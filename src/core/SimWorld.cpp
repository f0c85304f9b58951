/*
 * Keeps the world's terrain link two-way, whether the terrain is owned or bound, and holds a
 * duplicate-free list of movers in joining order.
 */
#include "core/SimWorld.h"

#include <algorithm>

#include "core/PixelTerrain.h"

namespace qel {

SimWorld::SimWorld() = default;

SimWorld::~SimWorld() { _release_terrain(); }

PixelTerrain* SimWorld::terrain() const { return _terrain.get(); }

void SimWorld::_release_terrain() {
    if (PixelTerrain* t = _terrain.get()) {
        // The back pointer is cleared before the resets, which may free the terrain, and only if
        // it still names this world, so another world's claim survives.
        if (t->world() == this) t->_set_world(nullptr);
    }
    _terrain.reset();
    _owned_terrain.reset();
}

void SimWorld::set_terrain(std::unique_ptr<PixelTerrain> terrain) {
    _release_terrain();
    _owned_terrain = std::move(terrain);
    _terrain = _owned_terrain.get();
    if (_owned_terrain) _owned_terrain->_set_world(this);
}

void SimWorld::bind_terrain(PixelTerrain* terrain) {
    // Rebinding the current terrain must stop here: if it is the owned one, the release below
    // would free it before its use.
    if (terrain != nullptr && terrain == _terrain.get()) return;
    _release_terrain();
    _terrain = terrain;
    if (terrain != nullptr) terrain->_set_world(this);
}

bool SimWorld::_has_mover(const PixelMover* mover) const {
    return std::find(_movers.begin(), _movers.end(), mover) != _movers.end();
}

void SimWorld::_add_mover(PixelMover* mover) {
    if (mover != nullptr && !_has_mover(mover)) _movers.push_back(mover);
}

void SimWorld::_remove_mover(const PixelMover* mover) {
    _movers.erase(std::remove(_movers.begin(), _movers.end(), mover), _movers.end());
}

}  // namespace qel
