#include "presentation/ShotPiecesView.h"

#include <functional>
#include <memory>

#include "combat/Combat.h"
#include "combat/LastingEntity.h"
#include "combat/Projectile.h"
#include "fields/CollapseRing.h"
#include "fields/LeafField.h"
#include "fields/MarkRing.h"
#include "fields/TetherLine.h"
#include "match/HoldScenery.h"
#include "match/SmokeView.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/PieceMirror.h"
#include "presentation/ShotLook.h"

namespace qel {

namespace {

void walk(Node& n, const std::function<void(Node&)>& visit) {
    if (n.is_being_freed()) return;
    visit(n);
    for (size_t i = 0; i < n.child_count(); ++i)
        if (Node* c = n.child(i)) walk(*c, visit);
}

// A shot has no place in the canvas: what it carries is drawn in its space
// (at its drawn point), unless the piece or a parent below the shot places
// itself in the world.
bool in_shot_space(const CanvasItem& item, const Projectile& shot) {
    for (const Node* n = &item; n && n != &shot; n = n->parent())
        if (const auto* c = dynamic_cast<const CanvasItem*>(n); c && c->is_top_level()) return false;
    return true;
}

// Where the shot's look draws it: between its last two steps.
Vector2 drawn_at(const Projectile& shot) {
    return ShotLook::interpolated(
        Vector2{static_cast<float>(shot._prev_sim_pos.x), static_cast<float>(shot._prev_sim_pos.y)},
        Vector2{static_cast<float>(shot._curr_sim_pos.x), static_cast<float>(shot._curr_sim_pos.y)},
        shot.accumulator());
}

}  // namespace

ShotPiecesView::ShotPiecesView(Combat& combat) : CanvasItem(NAME), _combat(combat) {}

bool ShotPiecesView::is_loose_piece(const Node& child) {
    if (child.is_being_freed()) return false;
    if (dynamic_cast<const Projectile*>(&child) || dynamic_cast<const LastingEntity*>(&child)) return false;
    // Played on their own ages by the fleeting pieces' view.
    return !dynamic_cast<const CollapseRing*>(&child) && !dynamic_cast<const MarkRing*>(&child) &&
           !dynamic_cast<const _TetherLine*>(&child) && !dynamic_cast<const LeafField*>(&child);
}

std::vector<Node*> ShotPiecesView::_roots(std::vector<const Projectile*>* shots) const {
    std::vector<Node*> out;
    const Node& container = _combat.container_node();
    for (size_t i = 0; i < container.child_count(); ++i) {
        Node* child = container.child(i);
        if (!child) continue;
        if (auto* shot = dynamic_cast<Projectile*>(child)) {
            if (shot->is_being_freed() || shot->due_free()) continue;
            for (size_t k = 0; k < shot->child_count(); ++k)
                if (Node* c = shot->child(k)) {
                    out.push_back(c);
                    if (shots) shots->push_back(shot);
                }
        } else if (is_loose_piece(*child)) {
            out.push_back(child);
            if (shots) shots->push_back(nullptr);
        }
    }
    return out;
}

void ShotPiecesView::animate(double delta) {
    std::vector<ObjectRef<Node>> scenery;
    for (Node* root : _roots(nullptr))
        walk(*root, [&](Node& n) {
            if (dynamic_cast<HoldScenery*>(&n)) scenery.emplace_back(&n);
        });
    // A loose piece that ends frees itself at once (outside the tree there
    // is no queue), with its children: those are skipped.
    for (const ObjectRef<Node>& ref : scenery)
        if (Node* n = ref.get(); n && !n->is_being_freed())
            if (auto* s = dynamic_cast<HoldScenery*>(n)) s->hold_frame(delta);
}

std::vector<ShotPiecesView::Piece> ShotPiecesView::_pieces() const {
    std::vector<const Projectile*> shots;
    const std::vector<Node*> roots = _roots(&shots);
    std::vector<Piece> out;
    for (size_t i = 0; i < roots.size(); ++i) {
        auto gather = [&](auto& self, Node& n) -> void {
            if (n.is_being_freed()) return;
            if (auto* item = dynamic_cast<CanvasItem*>(&n)) {
                if (!item->is_visible()) return;
                out.push_back({item, shots[i]});
            }
            for (size_t k = 0; k < n.child_count(); ++k)
                if (Node* c = n.child(k)) self(self, *c);
        };
        gather(gather, *roots[i]);
    }
    return out;
}

void ShotPiecesView::sync() {
    const std::vector<Piece> pieces = _pieces();
    const SmokeView* smoke = SmokeView::find(*this);
    while (_mirrors.size() < pieces.size()) _mirrors.push_back(make_child<PieceMirror>());
    for (size_t i = 0; i < _mirrors.size(); ++i) {
        if (i >= pieces.size()) {
            _mirrors[i]->clear();
            continue;
        }
        CanvasItem& item = *pieces[i].item;
        // Pieces that draw from what they follow (a shot's age, a line)
        // redraw every frame, as the tree would have them.
        item.queue_redraw();
        item.update_drawing();
        const Projectile* shot = pieces[i].shot;
        const float f = static_cast<float>((smoke && shot) ? smoke->shot_factor(shot) : 1.0);
        const Vector2 offset = shot && in_shot_space(item, *shot) ? drawn_at(*shot) : Vector2{};
        if (CanvasItem* drawing = _stand_ins.drawing_for(item, offset)) _mirrors[i]->copy_as(item, *drawing, f);
        else _mirrors[i]->copy(item, f, offset);
    }
    _stand_ins.prune();
}

std::vector<const CanvasItem*> ShotPiecesView::mirrored() const {
    std::vector<const CanvasItem*> out;
    for (const PieceMirror* m : _mirrors)
        if (const CanvasItem* s = m->source()) out.push_back(s);
    return out;
}

}  // namespace qel
