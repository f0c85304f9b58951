#pragma once
// The night source: while one lives the visibility rules treat the arena as
// night. It changes no match state; every displayed frame (also while the
// match is held or paused) it darkens the arena for the watching side except
// round that side's own units, through the night shader's "lights", "count",
// "radius" and "dark". No step, no turn hook: it leaves with the match.

#include <functional>
#include <vector>

#include "fields/LastingField.h"
#include "match/SmokeView.h"
#include "platform/gfx/GfxHandles.h"

namespace qel {

class NightfallField : public LastingField, public SmokePlace {
public:
    static constexpr int MAX_LIGHTS = 24;
    static constexpr double NIGHT_SIGHT = 240.0;
    static constexpr double FADE_RATE = 1.5;
    static constexpr double DARK_SEEN_ALL = 0.35;
    static constexpr double DARK_SIDE = 0.86;
    static constexpr int SEEN_ALL = -1;

    NightfallField();

    int owner_index = -1;
    double _fade = 0.0;
    // The side this machine shows; none: the side the match's smoke view
    // told the field last (everything is seen until it does).
    std::function<int()> viewer_side;
    int _view_side = SEEN_ALL;
    void smoke_view(Game& game, int side) override {
        (void)game;
        _view_side = side;
    }

    // One displayed frame: fade, lights and the darkness's parameters.
    void frame(double delta);
    // The light points of the last frame and their count.
    const std::vector<float>& lights() const { return _lights; }
    int light_count() const { return _count; }
    float dark() const { return _dark; }
    CanvasItem* night_view() const { return _view; }

    // Whether any night source of the match lives.
    static bool night(Combat& combat);
    static NightfallField* make(Combat& combat, int owner_seat);
    static void set_shader(ShaderHandle shader) { _shader = shader; }

protected:
    bool has_step() const override { return false; }
    int64_t kind_code() const override { return 4; }
    void hash_own(std::vector<int64_t>& out) const override { out.push_back(owner_index); }
    void on_process(double delta) override { frame(delta); }

private:
    std::vector<float> _lights;
    int _count = 0;
    float _dark = 0.0f;
    CanvasItem* _view = nullptr;
    static inline ShaderHandle _shader{};
};

}  // namespace qel
