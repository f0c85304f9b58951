#pragma once
// A vine thrown from the caster to the first thing in the aimed direction,
// made into a sagging bridge: the line is walked in half-velocity steps; too
// short or too long a walk gives the cast back (a charge through the
// controller's spell bar, and the cooldown); otherwise a row of vine and
// flower segments is laid between the caster and the contact point. Each
// segment shows in turn, sinks to its place on the sag and becomes land
// there unless a unit stands in the way. Segments count controller ticks
// and hold the turn's resolve open until they are done.

#include <memory>
#include <string>

#include "combat/ContainerStep.h"
#include "combat/ProjectileBehavior.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class Combat;
class Image;
class PixelTerrain;

class Segment : public Node2D, public ContainerStep {
public:
    static constexpr int Z = 6;
    Segment(int delay, int droop, std::shared_ptr<const Image> texture, PixelTerrain* map, Combat* game,
            std::string picture_path = {});
    // One controller tick.
    void step();
    void container_step(double delta) override { on_fixed_process(delta); }
    int delay() const { return _delay; }
    int droop() const { return _droop; }
    bool stamped = false;

protected:
    void on_fixed_process(double delta) override {
        (void)delta;
        step();
    }
    void on_draw(CanvasCommandList& canvas) override;

private:
    void _stamp();
    int _delay;
    int _droop;
    std::shared_ptr<const Image> _texture;
    std::string _picture_path;
    PixelTerrain* _map;
    Combat* _game;
};

class VineBridgeBehavior : public ProjectileBehavior {
public:
    static constexpr int STEP_LIMIT = 25;
    static constexpr int MIN_STEPS = 5;
    static constexpr int SEGMENT_DELAY = 2;
    static constexpr const char* VINE = "Spells/Spell Texture/Vine Bomb Vine.png";
    static constexpr const char* FLOWER_A = "Spells/Spell Texture/Vine Bomb Flower.png";
    static constexpr const char* FLOWER_B = "Spells/Spell Texture/Vine Bomb Flower2.png";

    // The sag of segment i of n for a caster of the given size.
    static int sag(int i, int n, int caster_size);

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    int walked = 0;
    bool refunded = false;
    int segments = 0;
};

}  // namespace qel
