#pragma once
// Pictures of frames as the gallery keeps and compares them: a frame shrunk
// by an even box (every window pixel counts, so a thin beam still shows),
// and the pixels of a rectangle that differ between two pictures.

#include "platform/image/Image.h"
#include "platform/image/RectI.h"

namespace qel {

class FrameDiff {
public:
    // A channel must move by more than this for a pixel to count as changed
    // (drawing noise of a software renderer stays below it).
    static constexpr int CHANNEL_STEP = 24;

    // The frame shrunk `factor` times each way, each pixel the mean of its box.
    static Image shrunk(const Image& frame, int factor);
    // Pixels inside `area` and outside `except` (clipped to both pictures)
    // whose colour differs by more than CHANNEL_STEP in a channel; -1 when
    // the pictures' sizes differ.
    static int changed(const Image& a, const Image& b, RectI area, RectI except = {});
};

}  // namespace qel
