#include "presentation/LastingPiecesView.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/LastingEntity.h"
#include "fields/ChokeCloud.h"
#include "fields/LeafField.h"
#include "fields/NightfallField.h"
#include "fields/SmokeCloud.h"
#include "fields/StaticField.h"
#include "platform/scene/SceneTree.h"
#include "presentation/FleetingPiecesView.h"
#include "presentation/GiantClouds.h"
#include "ui/UiPictures.h"

namespace qel {

// One piece's canvas item as this frame shows it: its recorded commands in
// its own canvas space, placed on the world canvas.
class LastingPiecesView::Mirror : public CanvasItem {
public:
    Mirror() : CanvasItem("LastingPieceMirror") {
        set_top_level(true);
        set_z_as_relative(false);
    }
    ObjectRef<CanvasItem> source;
    Transform2D placed;

    void copy(CanvasItem& item) {
        source = &item;
        placed = item.global_transform();
        set_modulate(item.inherited_modulate());
        set_self_modulate(item.self_modulate());
        set_z_index(item.effective_z());
        set_blend_mode(item.blend_mode());
        set_material(item.material());
        set_visible(true);
        queue_redraw();
    }
    void clear() {
        source = nullptr;
        set_visible(false);
    }

    Transform2D local_transform() const override { return placed; }

protected:
    void on_draw(CanvasCommandList& canvas) override {
        if (const CanvasItem* s = source.get()) canvas = s->commands();
    }
};

LastingPiecesView::LastingPiecesView(Combat& combat) : CanvasItem(NAME), _combat(combat) {
    // The night fades in and follows the units while the match is held too.
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
    _fleeting = make_child<FleetingPiecesView>(combat);
    _giant_clouds = make_child<GiantClouds>(combat);
}

void LastingPiecesView::load_pictures() {
    static const bool loaded = [] {
        NightfallField::set_shader(UiPictures::shader(NIGHT_SHADER));
        fields::SmokeCloud::set_sheet(UiPictures::texture(SMOKE_SHEET));
        ChokeCloud::set_sheets(UiPictures::texture(GAS_SHEET), UiPictures::texture(BUBBLE_SHEET));
        StaticField::set_aura_sheet(UiPictures::texture(STATIC_AURA_SHEET));
        LeafField::set_sheet(UiPictures::texture(FleetingPiecesView::LEAF_SHEET));
        return true;
    }();
    (void)loaded;
}

std::vector<CanvasItem*> LastingPiecesView::_pieces() const {
    std::vector<CanvasItem*> out;
    std::function<void(Node&)> walk = [&](Node& n) {
        if (n.is_being_freed()) return;
        if (auto* item = dynamic_cast<CanvasItem*>(&n)) {
            if (!item->is_visible()) return;
            out.push_back(item);
        }
        for (size_t i = 0; i < n.child_count(); ++i)
            if (Node* c = n.child(i)) walk(*c);
    };
    const Node& container = _combat.container_node();
    for (size_t i = 0; i < container.child_count(); ++i) {
        auto* piece = dynamic_cast<LastingEntity*>(container.child(i));
        if (piece && !piece->field_gone()) walk(*piece);
    }
    return out;
}

void LastingPiecesView::animate(double delta, bool held) {
    // The short-lived pictures are hold scenery: they play on through holds.
    _fleeting->animate(delta);
    _giant_clouds->animate(delta);
    const Node& container = _combat.container_node();
    for (size_t i = 0; i < container.child_count(); ++i) {
        auto* piece = dynamic_cast<LastingEntity*>(container.child(i));
        if (!piece || piece->field_gone() || piece->is_being_freed()) continue;
        if (auto* night = dynamic_cast<NightfallField*>(piece)) night->frame(delta);
        if (held) continue;
        if (auto* smoke = dynamic_cast<fields::SmokeCloud*>(piece)) smoke->advance_picture(delta);
        else if (auto* choke = dynamic_cast<ChokeCloud*>(piece)) choke->advance_picture(delta);
    }
}

void LastingPiecesView::on_process(double delta) {
    const SceneTree* t = tree();
    animate(delta, t && t->is_paused());
}

void LastingPiecesView::sync() {
    _fleeting->sync();
    const std::vector<CanvasItem*> pieces = _pieces();
    while (_mirrors.size() < pieces.size()) _mirrors.push_back(make_child<Mirror>());
    for (size_t i = 0; i < _mirrors.size(); ++i) {
        if (i >= pieces.size()) {
            _mirrors[i]->clear();
            continue;
        }
        pieces[i]->update_drawing();
        _mirrors[i]->copy(*pieces[i]);
    }
}

std::vector<const CanvasItem*> LastingPiecesView::mirrored() const {
    std::vector<const CanvasItem*> out;
    for (const Mirror* m : _mirrors)
        if (const CanvasItem* s = m->source.get()) out.push_back(s);
    return out;
}

}  // namespace qel
