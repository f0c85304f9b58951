/*
 * Queues a redraw on each processed frame, then paints the picture that each living creature's
 * TargetView child currently holds. The view alone advances the pose; this side only reads it and
 * keeps the matching textures.
 */
#include "practice/TargetDrawer.h"

#include "match/Game.h"

namespace qel {

TargetDrawer::TargetDrawer(Game& game) : CanvasItem("TargetDrawer"), _game(game) {
    set_z_index(Z);
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

void TargetDrawer::on_process(double delta) {
    (void)delta;
    queue_redraw();
}

void TargetDrawer::on_draw(CanvasCommandList& c) {
    for (const Creature* m : _game.state().creatures) {
        if (!m || m->is_being_freed() || m->hp() <= 0) continue;
        const auto* view = dynamic_cast<const TargetView*>(m->find_child(TargetView::NODE_NAME));
        if (!view || !view->shown) continue;
        // Targets in the same pose share one texture. A handle that came out invalid stays in the
        // map, so its creation is not retried.
        auto it = _textures.find(view->pose);
        if (it == _textures.end())
            it = _textures.emplace(view->pose, TextureRegistry::shared().create(*view->shown)).first;
        if (!it->second.valid()) continue;
        c.draw_texture(it->second, {m->position.x + TargetView::DRAW_X, m->position.y + TargetView::DRAW_Y},
                       {static_cast<float>(TargetView::SIZE), static_cast<float>(TargetView::SIZE)});
    }
}

}  // namespace qel
