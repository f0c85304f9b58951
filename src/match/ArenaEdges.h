#pragma once
// The arena's edges: a unit that hits a side wall flashes the border; one
// that meets the ceiling bounces back down, hurt, digging out the land around
// it. The land's digs go through the map's generator when it has one, and the
// water and border refit to the land's size.

#include "core/Vec2.h"

namespace qel {

class Creature;
class Game;
class Player;

class ArenaEdges {
public:
    static constexpr int CEILING_DAMAGE = 15;

    explicit ArenaEdges(Game& game) : _game(game) {}

    // The per-tick step: every standing unit's wall hit and ceiling contact.
    void tick();
    // Border flashes so far.
    int flashes() const { return _flashes; }
    // The destroyed-terrain circle of the arena (the generator's when it has one).
    void destroy_terrain_circle(Vec2 at, double radius);
    // The water and the border fit the land's size; then the debris is placed.
    void refit_to_land();

private:
    void _flash();
    void _ceiling_bounce(Player* p, Creature* c, Vec2 came_in);

    Game& _game;
    int _flashes = 0;
};

}  // namespace qel
