#pragma once
// What a wendrel's figure carries beside its pieces: the birds over a
// stunned head, the breathing ring of a cleansing tower, the shield glow
// and the invulnerability glow. Each is a child of the figure, so it stands
// where the figure is drawn and fades with it under smoke and night. The
// glows are made while they are wanted and freed when not: the invulnerability
// glow exactly while the wendrel's shield absorbs everything, the shield glow
// while its shields hold points and do not. Both are sized and placed by the
// tower silhouette while the wendrel stands in a tower (its centre then), by
// the body otherwise. Drawing only: the unit is read, never written.

#include "platform/scene/ObjectRef.h"

namespace qel {

class InvulnerabilityGlow;
class Node2D;
class Player;
class SanctuaryRing;
class ShieldGlow;
class StunBirds;

class WendrelAdornments {
public:
    explicit WendrelAdornments(Node2D& figure) : _figure(figure) {}

    // Follows the unit (every drawn frame of the figure).
    void follow(const Player& p);
    // The birds are shown or hidden (made the first time they must show).
    void show_birds(bool shown, float unit_size);

    StunBirds* birds() const { return _birds.get(); }
    SanctuaryRing* sanctuary_ring() const { return _ring.get(); }
    ShieldGlow* shield_glow() const { return _shield.get(); }
    InvulnerabilityGlow* invulnerability_glow() const { return _invulnerable.get(); }

    // The glows' size (the silhouette's in a tower, else the body's) and
    // their centre from the unit's position.
    static float glow_size(const Player& p);
    static float glow_centre_y(const Player& p);

private:
    void _follow_glows(const Player& p);

    Node2D& _figure;
    ObjectRef<StunBirds> _birds;
    ObjectRef<SanctuaryRing> _ring;
    ObjectRef<ShieldGlow> _shield;
    ObjectRef<InvulnerabilityGlow> _invulnerable;
};

}  // namespace qel
