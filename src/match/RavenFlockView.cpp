#include "match/RavenFlockView.h"

#include <span>

#include "core/ContentDir.h"
#include "core/SpellLoader.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "world/MapEvents.h"
#include "world/RavenFlockDrawing.h"

namespace qel {

namespace {

constexpr size_t MAX_BYTES = 1u << 20;
constexpr int MAX_SIDE = 1024;

}  // namespace

RavenFlockView::RavenFlockView(const MapEvents& events) : CanvasItem(NAME), _events(events) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    add_to_group("hold_keeps_running");
    _sheet = _load(SHEET);
    _bomb = _load(BOMB);
}

RavenFlockView::~RavenFlockView() {
    for (const TextureHandle t : {_sheet, _bomb})
        if (t.valid()) TextureRegistry::shared().release(t);
}

TextureHandle RavenFlockView::_load(const std::string& path) {
    const ContentDir* content = SpellLoader::content();
    const auto bytes = content ? content->read(path, MAX_BYTES) : std::nullopt;
    if (bytes) {
        const Image img =
            ImageIO::decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        if (!img.empty() && img.width() <= MAX_SIDE && img.height() <= MAX_SIDE)
            return TextureRegistry::shared().create(img);
    }
    Log::warn("RAVENS ", "picture ", path, " missing or unreadable; it is not drawn");
    return {};
}

void RavenFlockView::on_process(double delta) {
    (void)delta;
    queue_redraw();
}

void RavenFlockView::on_draw(CanvasCommandList& canvas) {
    for (size_t i = 0; i < _events.flock_count(); ++i)
        if (const RavenFlock* f = _events.flock(i)) RavenFlockDrawing::draw(canvas, *f, _sheet, _bomb);
}

}  // namespace qel
