#pragma once
// The classic part pictures of an outfit, read from the packaged folder
// "Character Sprites/Original/<part>/<n>.png" with its frames "<n>_f1.png",
// "<n>_f2.png" ..., and the head composed from its layers on a 64 x 96
// canvas. Process-wide caches, filled on first use; a missing file gives no
// picture and never stops the caller.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/Image.h"
#include "units/Outfit.h"

namespace qel {

class OutfitPictures {
public:
    static constexpr int CANVAS_W = 64;
    static constexpr int CANVAS_H = 96;
    // Part pictures are small; a larger file is not one.
    static constexpr int MAX_SIDE = 512;
    // Frames are counted up to this many.
    static constexpr int MAX_FRAMES = 64;

    using Picture = std::shared_ptr<const Image>;
    // A head layer with the frame it shows.
    struct FramedLayer {
        Outfit::Layer layer;
        int frame = 0;
    };

    // The base picture of a piece; none for an index below 0 or a missing file.
    static Picture original_texture(std::string_view part, int index);
    // 1 plus the unbroken run of frame files from 1 upward.
    static int frame_count(std::string_view part, int index);
    // Frame k = frame modulo the count (never negative); 0 or a missing file: the base picture.
    static Picture original_frame(std::string_view part, int index, int frame);
    // The layers blended in order at (0, y); with crop, the opaque box widened to
    // even position and size. None when no layer has a picture.
    static Picture original_picture(const std::vector<FramedLayer>& layers, bool crop = false);
    // The cropped head of a figure, as portraits show it.
    static Picture head_picture(const nlohmann::json& original, int mouth = 0);
    static std::vector<FramedLayer> framed(const std::vector<Outfit::Layer>& layers, int frame = 0);
    // The part map of an outfit as head_layers reads it.
    static nlohmann::json parts_of(const Outfit& outfit);

    // Forgets every cached picture (tests switch content folders).
    static void reset_caches();

private:
    static Picture _load(const std::string& content_path);
};

}  // namespace qel
