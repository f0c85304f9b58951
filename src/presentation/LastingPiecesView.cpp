/*
 * Display time and drawing run as two passes over the combat's container. Process ticks go through
 * animate, which advances what the pieces show, and built frames go through sync, which copies
 * their canvas items into a pool of mirror children. Both passes walk the container afresh, so no
 * piece pointer has to outlive a change in its membership.
 */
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
#include "presentation/PieceMirror.h"
#include "presentation/ShotPiecesView.h"
#include "ui/UiPictures.h"

namespace qel {

LastingPiecesView::LastingPiecesView(Combat& combat) : CanvasItem(NAME), _combat(combat) {
    // The night fades in and follows the units while the match is held too.
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
    _fleeting = make_child<FleetingPiecesView>(combat);
    _giant_clouds = make_child<GiantClouds>(combat);
    _shot_pieces = make_child<ShotPiecesView>(combat);
}

// The static local runs the loads on the first call in the process; later calls do nothing, so a
// picture that failed to load is not tried again.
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

// Depth first, a parent before its children, which gives the mirrors their drawing order. A hidden
// item cuts off its whole subtree, while a node that is no canvas item is passed through to its
// children.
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
    _shot_pieces->animate(delta);
    const Node& container = _combat.container_node();
    for (size_t i = 0; i < container.child_count(); ++i) {
        auto* piece = dynamic_cast<LastingEntity*>(container.child(i));
        if (!piece || piece->field_gone() || piece->is_being_freed()) continue;
        if (auto* night = dynamic_cast<NightfallField*>(piece)) night->frame(delta);
        // The night has to come before this test, as it runs through holds; the clouds after it
        // stand still here while held.
        if (held) continue;
        if (auto* smoke = dynamic_cast<fields::SmokeCloud*>(piece)) smoke->advance_picture(delta);
        else if (auto* choke = dynamic_cast<ChokeCloud*>(piece)) choke->advance_picture(delta);
    }
}

void LastingPiecesView::on_process(double delta) {
    const SceneTree* t = tree();
    // Outside a tree the pieces count as not held.
    animate(delta, t && t->is_paused());
}

void LastingPiecesView::sync() {
    _fleeting->sync();
    _shot_pieces->sync();
    // Mirror i shows piece i of this frame. The pool grows but never shrinks: after a frame with 8
    // items, one with 5 clears mirrors 5 to 7 and keeps them for reuse.
    const std::vector<CanvasItem*> pieces = _pieces();
    while (_mirrors.size() < pieces.size()) _mirrors.push_back(make_child<PieceMirror>());
    for (size_t i = 0; i < _mirrors.size(); ++i) {
        if (i >= pieces.size()) {
            _mirrors[i]->clear();
            continue;
        }
        // The piece's drawing is brought up to date before the copy, else the mirror would show an
        // older one.
        pieces[i]->update_drawing();
        if (CanvasItem* drawing = _stand_ins.drawing_for(*pieces[i], {})) _mirrors[i]->copy_as(*pieces[i], *drawing);
        else _mirrors[i]->copy(*pieces[i]);
    }
    _stand_ins.prune();
}

std::vector<const CanvasItem*> LastingPiecesView::mirrored() const {
    std::vector<const CanvasItem*> out;
    for (const PieceMirror* m : _mirrors)
        if (const CanvasItem* s = m->source()) out.push_back(s);
    return out;
}

}  // namespace qel
