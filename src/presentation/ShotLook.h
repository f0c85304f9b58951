#pragma once
// How a flying shot is drawn: its spell's picture (or a region of it) turned
// with its velocity, or the default disc, or the comet; drawn between its
// last two 50 Hz positions by how far the next step has come; trail puffs
// behind it (animated, or still pictures that fade) and the explosion's
// sheet when it explodes (a shot removed without exploding shows none). A
// replay copy eases towards the points the picture
// replay shows instead. Reads the shot, never writes it; every random draw
// is its own.

#include <functional>

#include "core/Spell.h"
#include "platform/det/Pcg32.h"
#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class FadingPuff;
class Projectile;
class SheetAnimation;
class SpriteNode;
class TextureRegistry;

class ShotLook : public Node2D {
public:
    static constexpr double TICK = 0.02;

    ShotLook(Projectile& shot, TextureRegistry& textures);

    // Where puffs and the explosion go (the looks' layer); none: nothing spawned.
    Node* effects_parent = nullptr;

    // One frame: position, angle, trail; when the shot has ended, its
    // explosion and this look's end.
    void sync(double dt);
    // The drawn point between the last two positions.
    static Vector2 interpolated(Vector2 prev, Vector2 curr, double accumulator);
    // The sprite angle: kept when the velocity does not allow a new one.
    static float turned(float current, double vx, double vy, bool points_up);
    bool ended() const { return _ended; }
    SpriteNode* sprite() const { return _sprite; }
    int puffs_made() const { return _puffs; }

protected:
    void on_draw(CanvasCommandList& c) override;

private:
    void _trail(double dt);
    void _explode();
    FadingPuff* _fading_puff(const Spell& s);
    void _replay_copy(Projectile& p, double dt);
    SheetAnimation* _sheet(const std::string& path, Vector2 frame, int count, double fps, double scale);

    ObjectRef<Projectile> _shot;
    // Kept so the explosion shows after the shot itself is gone.
    SpellPtr _spell;
    Vector2 _sim_at;
    TextureRegistry& _textures;
    SpriteNode* _sprite = nullptr;
    Vector2 _velocity;
    Vector2 _last_at;
    double _trail_timer = 0;
    int _puffs = 0;
    bool _ended = false;
    // The shot raised its explosion (not a silent removal).
    bool _burst = false;
    Pcg32 _rng;
};

}  // namespace qel
