#pragma once
// The practice target's look: a bullseye on a swaying wooden post. The pose
// [sway, height, radius] follows a phase that advances 0.1 per whole 1/50 s
// of frame time; each pose's 64 x 64 picture is drawn once and shared by
// every target. Looks only: nothing here reaches the match.

#include <array>
#include <map>
#include <memory>

#include "platform/image/Image.h"
#include "platform/scene/Node.h"

namespace qel {

class TargetView : public Node {
public:
    using Pose = std::array<int, 3>;
    static constexpr const char* NODE_NAME = "TargetView";
    static constexpr const char* SCENERY_GROUP = "hold_scenery";
    static constexpr int SIZE = 64;
    static constexpr double STEP_SECONDS = 1.0 / 50.0;
    static constexpr double PHASE_STEP = 0.1;
    // The picture's top-left from the minion's centre.
    static constexpr int DRAW_X = -32;
    static constexpr int DRAW_Y = -30;

    TargetView();

    static Pose pose_at(double phase);
    // The cached picture of a pose (one per pose, process-wide).
    static std::shared_ptr<const Image> picture(const Pose& pose);
    static std::shared_ptr<Image> draw_pose(const Pose& pose);
    static size_t cached_pictures();

    // Frame time in; true when the pose changed (the picture is then redrawn).
    bool advance(double frame_seconds);
    double phase = 0.0;
    double accumulator = 0.0;
    Pose pose = pose_at(0.0);
    std::shared_ptr<const Image> shown;

protected:
    void on_process(double delta) override { advance(delta); }
};

}  // namespace qel
