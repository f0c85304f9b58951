#pragma once
// A node a behaviour puts in the shots' container. The container stays
// outside the scene tree, so the tree never calls such a node: the combat's
// frame step gives it its fixed-rate step instead, in the container's order
// (a bridge's segments, a clock's bird, a whirlpool's spray).

namespace qel {

class ContainerStep {
public:
    virtual ~ContainerStep() = default;
    // One fixed-rate step of the match (1/60 s).
    virtual void container_step(double delta) = 0;
};

}  // namespace qel
