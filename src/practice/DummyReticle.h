#pragma once
// Where the dummy would stand while it is being placed: its disc standing on
// the pointer, green on a valid spot and red elsewhere, with a glow and the
// turning bracket, three layers drawn in that order (the glow added to what
// lies beneath it). A 50 Hz step counter of real time drives the wobble; it
// runs while the match is paused. Looks only: the sandbox decides the spot.

#include <cstdint>
#include <functional>
#include <optional>

#include "core/Vec2.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/PaintedItem.h"
#include "platform/gfx/TextureRegistry.h"

namespace qel {

class Game;
class Player;
class Sandbox;

class DummyReticle : public CanvasItem {
public:
    static constexpr int LAYER = 60;
    static constexpr double STEP_SECONDS = 1.0 / 50.0;
    static constexpr const char* BRACKET_SHEET = "Spells/Spell Sprite Sheet/32.png";
    static constexpr int BRACKET_X = 160;
    static constexpr int BRACKET_Y = 0;
    static constexpr int BRACKET_SIZE = 32;

    DummyReticle(Game& game, Sandbox& sandbox);

    // The step counter and its looks.
    int p = 0;
    double accumulator = 0.0;
    void advance(double seconds);
    int wobble() const;
    double glow_intensity() const { return 128 + 3 * wobble(); }
    // Turns of the bracket (0..1) and its scale for a unit of `size`.
    double bracket_turn() const { return static_cast<double>((int64_t{p} * 256) % 65536) / 65536.0; }
    double bracket_scale(int size) const { return size * (4096.0 - 64.0 * wobble()) / 32.0 / 4096.0; }
    // The disc: centre and radius for the pointer; valid by the Gate landing rule.
    struct Disc {
        Vec2 centre;
        float radius = 16.0f;
        bool valid = false;
    };
    Disc disc() const;
    Vec2 pointer() const;
    std::optional<Vec2> pointer_override;
    int unit_size() const;

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& c) override;

private:
    using Layer = PaintedItem;
    void _draw_glow(CanvasCommandList& c);
    void _draw_bracket(CanvasCommandList& c);
    Game& _game;
    Sandbox& _sandbox;
    TextureHandle _bracket;
    bool _bracket_tried = false;
};

}  // namespace qel
