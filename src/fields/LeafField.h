#pragma once
// The leaves of a nature's wrath column: a visual particle field on its own
// 50 Hz clock of display time. Each leaf falls under 0.25 px per step²,
// plays eight 16 px frames (one every 4 steps) and is dropped after the
// last; once the column is gone and no leaf is left the field removes
// itself. The leaves' places are drawn by the column's rules from the
// shared sequence; the field itself draws nothing from it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "combat/Point2.h"
#include "match/MatchSeams.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class Combat;

class LeafField : public Node2D, public HoldEmitter {
public:
    static constexpr double TICK = 1.0 / 50.0;
    static constexpr int FRAMES = 8;
    static constexpr int FRAME = 16;
    static constexpr int FRAME_AGE = 4;
    static constexpr double GRAVITY = 0.25;
    // Columns of leaves the field's list holds at most (a leaf lives 33 steps).
    static constexpr size_t KEPT_COLUMNS = 40;

    struct Leaf {
        Point2 pos;
        Point2 vel;
        int age = 0;
        int frame = 0;
    };

    LeafField();

    std::vector<Leaf> leaves;
    bool emitter_gone = false;
    double _accum = 0.0;
    // The column's hold work (its leaf draws through a freeze), while it stands.
    std::function<void(double)> on_hold;

    // One column of leaves from the foot up through the arena's height.
    void emit_column(Combat& combat, Point2 base, int64_t t, double arena_h);
    void step();
    // One step of the leaves' own clock over any list of leaves, and their
    // drawing: a view that keeps its own copy of the leaves plays them
    // through these, never stepping the field.
    static void step_leaves(std::vector<Leaf>& leaves);
    static void draw_leaves(CanvasCommandList& canvas, const std::vector<Leaf>& leaves);
    // Leaves emitted since the field was made; `leaves` holds the newest.
    uint64_t emitted() const { return _emitted; }
    static TextureHandle sheet() { return _sheet; }
    void advance(double delta);
    void hold_tick(double delta) override;

    static void set_sheet(TextureHandle sheet) { _sheet = sheet; }

protected:
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    static inline TextureHandle _sheet{};
    uint64_t _emitted = 0;
};

}  // namespace qel
