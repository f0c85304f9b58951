#include "spells/seas/SplashView.h"

#include "spells/BehaviourPictures.h"

namespace qel {

// Placed at the skid's world point.
SplashView::SplashView() : Node2D("SkidSplash") { set_top_level(true); }

void SplashView::on_enter_tree() {
    add_to_group(HOLD_SCENERY_GROUP);
    set_process(true);
}

void SplashView::advance(double delta) {
    _accumulator += delta;
    // Drawing only: a hair of slack so that frame times summing to whole
    // steps give them all.
    while (_accumulator >= STEP - 1e-9) {
        _accumulator -= STEP;
        if (++_counter > TICKS_A_FRAME) {
            _counter -= TICKS_A_FRAME;
            ++_frame;
        }
    }
    if (_frame >= FRAMES) hide();
    queue_redraw();
}

void SplashView::on_draw(CanvasCommandList& canvas) {
    if (_frame >= FRAMES) return;
    TextureDrawOptions o;
    o.filter = TextureFilter::LINEAR;
    const float half = SHOWN_SIDE / 2.0f;
    canvas.draw_texture_rect_region(BehaviourPictures::texture(SHEET), Rect2{-half, -half, SHOWN_SIDE, SHOWN_SIDE},
                                    Rect2{static_cast<float>(_frame * FRAME_SIDE), 0.0f, FRAME_SIDE, FRAME_SIDE}, o);
}

}  // namespace qel
