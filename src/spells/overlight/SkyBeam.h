#pragma once
// The sky ray's looks: the beam (glow discs every 16 px from the sky's top
// down to the ray's point, and one at the point as large as the intensity)
// and the sparks raining along it, which outlive the ray until they fade.
// Drawing only.

#include <vector>

#include "match/HoldScenery.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class SkyBeam : public Node2D {
public:
    static constexpr float BLOB_SPACING = 16.0f;
    static constexpr float BLOB_RADIUS = 32.0f;

    // Placed at world points by its ray.
    SkyBeam() : Node2D("SkyBeam") {
        set_top_level(true);
        set_blend_mode(BlendMode::ADD);
    }
    void show_at(Vector2 point, float top, float intensity);
    float intensity() const { return _intensity; }
    // The glow discs' centres (world) of the last drawing.
    std::vector<Vector2> blob_centres() const;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    float _top = -480.0f;
    float _intensity = 0.0f;
};

class SkySparks : public Node2D, public HoldScenery {
public:
    static constexpr int LIFE = 32;
    static constexpr int Z = 5;
    static constexpr float RADIUS = 8.0f;

    SkySparks();
    void add(Vector2 at) { _sparks.push_back({at, 0}); }
    void source_gone() { _source_gone = true; }
    void advance(double delta);
    void hold_frame(double delta) override { advance(delta); }
    size_t count() const { return _sparks.size(); }

protected:
    void on_enter_tree() override;
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    struct Spark {
        Vector2 at;
        int age;
    };
    std::vector<Spark> _sparks;
    double _accumulator = 0.0;
    bool _source_gone = false;
};

}  // namespace qel
