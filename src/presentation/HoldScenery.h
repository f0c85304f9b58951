#pragma once
// Effects that keep animating while the match is held (waiting for the
// network, or an idle turn frozen). They join HOLD_SCENERY_GROUP as they
// enter the tree; while the match holds, it calls hold_frame on every member
// with the frame time instead of running their usual callbacks.
namespace qel {

inline constexpr const char* HOLD_SCENERY_GROUP = "hold_scenery";

class HoldScenery {
public:
    virtual ~HoldScenery() = default;
    virtual void hold_frame(double delta) = 0;
};

}  // namespace qel
