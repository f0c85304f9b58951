#pragma once
// The imp's self-destruction: a blast at the imp's feet whose fuse, size and
// strength follow the imp's health; the blast spares the imp, which is then
// spent. No overlap report ever reaches it.

#include "combat/ProjectileBehavior.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class LensSpot;

class ImpSelfDestructBehavior : public ProjectileBehavior {
public:
    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    int counter() const { return _counter; }
    // The inversion lens (drawing only).
    double lens_radius = 0.0;
    double lens_intensity = 0.0;

private:
    int _counter = 0;
    bool _placed = false;
    Point2 _blast_point;
    ObjectRef<LensSpot> _lens;
};

}  // namespace qel
