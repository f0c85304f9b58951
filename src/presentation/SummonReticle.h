#pragma once
// The marker under the pointer while a minion is summoned or a wall is put
// on the terrain: the reach ring, a disc green when the match would accept
// the spot and red when not, a glow and a turning, breathing bracket.
// Validity is the match's own check on the pointer the acting seat shows,
// so the marker never disagrees with a click. Shown and hidden every fixed
// step; it carries no state beyond its phase.

#include <array>
#include <memory>
#include <utility>

#include "platform/gfx/Color.h"
#include "platform/gfx/Node2D.h"
#include "presentation/ReticleMatch.h"
#include "presentation/ReticlePhase.h"

namespace qel {

class ReticleLayer;

class SummonReticle : public Node2D {
public:
    static constexpr Color GREEN{0, 1, 0, 0.5f};
    static constexpr Color RED{1, 0, 0, 0.5f};
    static constexpr int Z = 60;
    static constexpr double SUMMON_RANGE = 128.0;
    static constexpr const char* SHEET = "Spells/Spell Sprite Sheet/32.png";
    static constexpr float BRACKET_X = 160.0f, BRACKET_Y = 0.0f, BRACKET_SIDE = 32.0f;
    // The spot sizes by spell id (any other: 32); the match's own table.
    static const std::array<std::pair<int, int>, 17> SIZES;
    static int size_of(int spell_id);

    // The match it reads; never null.
    explicit SummonReticle(std::shared_ptr<const ReticleMatch> match);

    std::shared_ptr<const ReticleMatch> game;
    ReticlePhase phase;

    bool active() const;
    // The spot (centre, size) and its verdict while active.
    struct Spot {
        Vector2 centre;
        float size = 32.0f;
        bool valid = false;
    };
    Spot spot() const;
    // The ring's centre and radius.
    std::pair<Vector2, float> ring() const;
    // One fixed step (the match's callback and tests).
    void step(double delta);

protected:
    void on_fixed_process(double delta) override { step(delta); }

private:
    std::array<ReticleLayer*, 4> _layers{};
};

// One drawn layer of a reticle.
class ReticleLayer : public Node2D {
public:
    explicit ReticleLayer(std::string name, std::function<void(ReticleLayer&, CanvasCommandList&)> paint)
        : Node2D(std::move(name)), _paint(std::move(paint)) {}

protected:
    void on_draw(CanvasCommandList& canvas) override {
        if (_paint) _paint(*this, canvas);
    }

private:
    std::function<void(ReticleLayer&, CanvasCommandList&)> _paint;
};

// Draws the bracket picture centred on a spot, turned and scaled for the phase.
void draw_reticle_bracket(CanvasCommandList& canvas, Vector2 at, float size, int phase);

}  // namespace qel
