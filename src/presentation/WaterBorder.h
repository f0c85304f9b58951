#pragma once
// The crawling dashed line along the top and both sides of the arena; red
// for a moment when the match signals that a unit struck the side or the
// ceiling. Presentation on wall time: it changes nothing the match reads.

#include <vector>

#include "match/MatchSeams.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Node2D.h"
#include "platform/gfx/Rect2.h"

namespace qel {

class WaterBorder : public Node2D, public ArenaBorder {
public:
    static constexpr float THICK = 8.0f;
    static constexpr float DASH = 32.0f;
    static constexpr float STEP = 64.0f;
    static constexpr float STRENGTH = 64.0f / 256.0f;
    static constexpr int FLASH_TICKS = 25;
    static constexpr double TICK = 0.02;

    WaterBorder();

    float map_width = 1920;
    float map_height = 960;

    // From the sibling "Map": its tiles, or its pixel terrain when that is wider than 0.
    void update_dimensions();
    void flash() override { flash(FLASH_TICKS); }
    void flash(int ticks);
    void advance(double dt);

    double elapsed() const { return _elapsed; }
    double flash_left() const { return _flash_left; }
    Color colour() const;
    // The corner squares and the cut dashes for an arena of w x h after
    // `elapsed` seconds.
    static std::vector<Rect2> pieces(float w, float h, double elapsed);

protected:
    void on_enter_tree() override { update_dimensions(); }
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& c) override;

private:
    double _elapsed = 0;
    double _flash_left = 0;
};

}  // namespace qel
