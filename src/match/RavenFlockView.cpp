/*
 * Redraws the flocks every frame with two textures held from construction to destruction; the map
 * events are kept by reference and must outlive the view.
 */
#include "match/RavenFlockView.h"

#include "match/MapEvents.h"
#include "platform/gfx/TextureRegistry.h"
#include "world/ContentTexture.h"
#include "world/RavenFlockDrawing.h"

namespace qel {

RavenFlockView::RavenFlockView(const MapEvents& events) : CanvasItem(NAME), _events(events) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    add_to_group("hold_keeps_running");
    _sheet = ContentTexture::load(SHEET, "RAVENS");
    _bomb = ContentTexture::load(BOMB, "RAVENS");
}

RavenFlockView::~RavenFlockView() {
    // An invalid handle is skipped, as there is nothing to release.
    for (const TextureHandle t : {_sheet, _bomb})
        if (t.valid()) TextureRegistry::shared().release(t);
}

void RavenFlockView::on_process(double delta) {
    (void)delta;
    queue_redraw();
}

void RavenFlockView::on_draw(CanvasCommandList& canvas) {
    // An index may yield no flock, so the pointer is tested first.
    for (size_t i = 0; i < _events.flock_count(); ++i)
        if (const RavenFlock* f = _events.flock(i)) RavenFlockDrawing::draw(canvas, *f, _sheet, _bomb);
}

}  // namespace qel
