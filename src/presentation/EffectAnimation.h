#pragma once
// A one-shot sprite-sheet animation of the match: a spell's explosion, a
// unit effect at a minion, or the 8-frame burst of teleports and placements.
// Frame i is the rectangle (i x frame width, 0) of the sheet's top row,
// played once at its rate on frame time and then freed. Presentation only.
#include <optional>
#include <string>

#include "core/Spell.h"
#include "presentation/FxNode.h"

namespace qel {

class EffectAnimation : public FxNode {
public:
    // Drawing layers among the match's looks.
    static constexpr int EXPLOSION_Z = 10;
    static constexpr int UNIT_EFFECT_Z = 6;
    static constexpr std::string_view ARCANE_EXPLOSION = "Spells/Explosion sprite sheets/arcaneexplosion.png";
    static constexpr std::string_view FLAME_EXPLOSION = "Spells/Explosion sprite sheets/flameexplosion.png";
    static constexpr std::string_view SMOKE_EXPLOSION = "Spells/Explosion sprite sheets/darksmokeexplosion.png";
    static constexpr int BURST_FRAMES = 8;
    static constexpr float BURST_FRAME = 100.0f;
    static constexpr double BURST_FPS = 12.5;
    static constexpr double MIN_FPS = 0.1;
    // A sheet can hold no more frames than this (a record asking for more is cut).
    static constexpr int MAX_FRAMES = 256;

    struct Look {
        std::string sheet;
        Vector2 frame_size;
        int frames = 1;
        double fps = 15.0;
        double scale = 1.0;
        int z = EXPLOSION_Z;
    };

    explicit EffectAnimation(Look look);
    // The spell's explosion animation; none without a sheet or a usable size.
    static std::optional<Look> explosion_of(const Spell& spell);
    // The unit effect, each setting falling back to the explosion's.
    static std::optional<Look> unit_effect_of(const Spell& spell);
    static Look burst(std::string_view sheet = ARCANE_EXPLOSION, double size = 1.0);
    // A new animation at the world point under `parent`; null without a
    // parent or at a non-finite point.
    static EffectAnimation* play(Node* parent, const Look& look, Vector2 at);

    const Look& look() const { return _look; }
    int frame() const;
    double time() const { return _t; }
    void advance(double delta) override;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    Look _look;
    double _t = 0.0;
};

}  // namespace qel
