/*
 * Answers the wall and ceiling contacts that movers flagged during their own steps, so tick
 * belongs after movement. A wall hit just flashes the border; a ceiling contact may go on to dig,
 * knock and hurt the unit. Digging and refitting can also be called from outside and act on the
 * match's current land.
 */
#include "match/ArenaEdges.h"

#include <cmath>

#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "match/Game.h"
#include "units/AimMeter.h"
#include "world/MapGenerator.h"

namespace qel {

void ArenaEdges::tick() {
    // A mover notes what it met in its own step; the match answers it here.
    const auto answer = [this](PixelMover& m, Player* p, Creature* c) {
        // Each flag is cleared before it is answered, so one contact counts once.
        if (m.edge_hit) {
            m.edge_hit = false;
            _flash();
        }
        if (m.ceiling_contact) {
            m.ceiling_contact = false;
            _ceiling_bounce(p, c, m.contact_vel);
        }
    };
    MatchState& state = _game.state();
    for (size_t s = 0; s < state.players.size(); ++s) {
        Player* p = state.players[s];
        if (p && p->mover && !_game.player_dead(static_cast<int>(s))) answer(*p->mover, p, nullptr);
    }
    for (Creature* c : state.creatures)
        if (c && c->mover) answer(*c->mover, nullptr, c);
}

// The count rises even when there is no border node to flash.
void ArenaEdges::_flash() {
    ++_flashes;
    if (auto* border = dynamic_cast<ArenaBorder*>(_game.find_child("WaterBorder"))) border->flash();
}

// Only one of the two digs: the pixel terrain is used directly just when the map node is no
// MapGenerator. With neither, nothing happens.
void ArenaEdges::destroy_terrain_circle(Vec2 at, double radius) {
    if (auto* gen = dynamic_cast<MapGenerator*>(_game.map_node())) {
        gen->destroy_terrain_circle(at.x, at.y, radius);
        return;
    }
    if (PixelTerrain* t = _game.pixel_terrain()) t->destroy_circle(at, radius);
}

void ArenaEdges::refit_to_land() {
    if (Water* water = _game.water()) {
        if (PixelTerrain* t = _game.pixel_terrain())
            water->update_dimensions(t->width / Game::TILE, t->height / Game::TILE);
        else water->update_dimensions();
    }
    // The border and the camera refit with the presentation; then the debris.
    _game.svc()._place_dodozazoz_debris(_game);
}

void ArenaEdges::_ceiling_bounce(Player* p, Creature* c, Vec2 came_in) {
    PixelMover* m = p ? p->mover.get() : c->mover.get();
    if (!m) return;
    // Creatures of type 12, tower shapes and fliers are left alone: no dig, knock or damage,
    // though their contact flag is already cleared.
    if (c && c->creature_type_id == 12) return;
    if (m->tower_shape || m->flight_mode) return;
    const double size = p ? AimMeter::unit_size(p->aim_body()) : AimMeter::unit_size(c->aim_body());
    const Vec2 centre = DetMath::make(m->pos_x, m->pos_y);
    // The unit's top must still be above y = 0. With size 24, a centre at 10 bounces and one at 12
    // does not.
    if (centre.y - size / 2.0 >= 0.0) return;
    constexpr double MIN_SPEED = 5.0 / 16.0;
    // Sideways speed is doubled but kept to at least 5/16; a unit that came straight up is sent
    // toward positive x.
    double vx = 2.0 * came_in.x;
    if (std::fabs(vx) < MIN_SPEED) vx = came_in.x < 0.0 ? -MIN_SPEED : MIN_SPEED;
    const double vy = -(MIN_SPEED + std::fabs(came_in.y));
    destroy_terrain_circle(centre, 2.0 * size);
    m->knocked = false;
    m->knock(vx, vy);
    // A player already at 0 hit points takes no further damage.
    if (p && p->hp > 0) p->take_damage(CEILING_DAMAGE);
    if (c) c->take_damage(CEILING_DAMAGE);
    _flash();
    // The dig may have removed the ground under others, so every mover checks its footing, not
    // just this one.
    MatchState& state = _game.state();
    for (Player* q : state.players)
        if (q && q->mover) q->mover->check_should_fall();
    for (Creature* k : state.creatures)
        if (k && k->mover) k->mover->check_should_fall();
}

}  // namespace qel
