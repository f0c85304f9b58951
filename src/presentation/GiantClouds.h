#pragma once
// The bank of clouds over every live frost giant, drawn from the match's
// minions: a GIANT-style cloud bank at depth 15 that sinks from 200 px
// higher into place at y = -240 above the giant while a counter k grows by
// each frame's duration x 50 (rounded) up to 100, and follows the giant's x.
// It leaves when the giant dies or leaves the match. Drawing only: the
// giant's snow is its behaviour's, and nothing here joins the projectile
// container the rules keep.

#include <vector>

#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class CloudBank;
class Combat;
class Creature;

class GiantClouds : public Node2D {
public:
    static constexpr const char* NAME = "GiantClouds";
    static constexpr int Z = 15;
    static constexpr double TOP_Y = -240.0;
    static constexpr int SETTLED = 100;

    explicit GiantClouds(Combat& combat);

    // One displayed frame: banks for new giants, the sinking, the leaving.
    void animate(double delta);

    struct Cloud {
        ObjectRef<Creature> giant;
        ObjectRef<CloudBank> bank;
        int k = 0;
    };
    const std::vector<Cloud>& clouds() const { return _clouds; }

private:
    Combat& _combat;
    std::vector<Cloud> _clouds;
};

}  // namespace qel
