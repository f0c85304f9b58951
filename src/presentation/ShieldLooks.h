#pragma once
// The looping sheet animation of every standard deflection entity whose
// record has a sheet: a following shield at its owner's aim origin, an
// omni-directional shield or a wall at its own place. An entity whose
// charges or trap are spent is drawn at its dimmed opacity and holds its
// frame; back at full opacity it plays on. Drawing only: each entity's
// clock is wall time here and never reaches the match.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class ShieldLooks : public Node2D {
public:
    static constexpr int Z = 7;

    // One entity's animation as the match shows it this frame.
    struct Sprite {
        // Tells entities apart between frames (never read by the match).
        std::uintptr_t id = 0;
        // The record's sheet (a content path), unless a texture is given.
        std::string sheet;
        TextureHandle texture;
        int frame_count = 8;
        Vector2 frame_size{64.0f, 64.0f};
        int y_offset = 0;
        double fps = 8.33;
        Vector2 at;
        // The entity's own opacity: below 1 it is spent and holds its frame.
        float opacity = 1.0f;
        // What the smoke lets this machine see of its owner (1: all of it).
        float seen = 1.0f;
    };

    ShieldLooks();

    std::function<std::vector<Sprite>()> source;

    // The frame shown after `elapsed` seconds of play.
    static int frame_at(double elapsed, double fps, int frame_count);
    // Advances the clocks of the entities at full opacity, forgets the gone ones, redraws.
    void advance(double delta);
    const std::vector<Sprite>& shown() const { return _sprites; }
    int frame_of(std::uintptr_t id) const;

protected:
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    std::vector<Sprite> _sprites;
    std::map<std::uintptr_t, double> _elapsed;
};

}  // namespace qel
