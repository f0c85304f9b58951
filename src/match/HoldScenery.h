#pragma once
// Effects that keep animating while the match is held (waiting for the
// network, or an idle turn frozen). They join HOLD_SCENERY_GROUP as they
// enter the tree; through a hold that lets scenery run, the match controller
// switches every member below it to keep processing, so their usual
// callbacks go on. hold_frame advances a member by hand where no tree runs
// it (a host that holds without pausing its tree, tools, previews).
namespace qel {

inline constexpr const char* HOLD_SCENERY_GROUP = "hold_scenery";

class HoldScenery {
public:
    virtual ~HoldScenery() = default;
    virtual void hold_frame(double delta) = 0;
};

}  // namespace qel
