#include "presentation/FleetingPiecesView.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "combat/Combat.h"
#include "fields/CollapseRing.h"
#include "fields/LeafField.h"
#include "fields/MarkRing.h"
#include "fields/TetherLine.h"
#include "match/SmokeView.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

// One piece as this view keeps it: its age, its end, and for a column its
// own copy of the leaves; drawn where the piece stands.
class FleetingPiecesView::Picture : public CanvasItem {
public:
    enum class Kind { COLLAPSE, MARK_RING, TETHER, LEAVES };

    Picture(Node& piece, Kind kind) : CanvasItem("FleetingPiece"), source(&piece), kind(kind) {
        set_top_level(true);
        set_z_as_relative(false);
        set_visible(false);
    }

    ObjectRef<Node> source;
    Kind kind;
    double age = 0.0;  // seconds of display time since first seen
    bool over = false;
    std::vector<LeafField::Leaf> leaves;
    uint64_t taken = 0;
    double accum = 0.0;
    Transform2D placed;

    void advance(double delta) {
        if (over) return;
        age += delta;
        Node* piece = source.get();
        switch (kind) {
            case Kind::COLLAPSE: over = !piece || age * 50.0 >= CollapseRing::LIFE_STEPS; break;
            case Kind::MARK_RING: over = !piece || age >= MarkRing::LIFE; break;
            case Kind::TETHER: {
                const auto* line = dynamic_cast<const _TetherLine*>(piece);
                over = !line || !line->holds();
                break;
            }
            case Kind::LEAVES: {
                const auto* field = dynamic_cast<const LeafField*>(piece);
                if (field) _take_leaves(*field);
                accum += delta;
                while (accum >= LeafField::TICK) {
                    accum -= LeafField::TICK;
                    LeafField::step_leaves(leaves);
                }
                over = (!field || field->emitter_gone) && leaves.empty();
                break;
            }
        }
    }

    // Shown this frame: a live piece not yet over (a column's leaves also
    // once its field has gone).
    bool shows() const {
        if (over) return false;
        return kind == Kind::LEAVES ? !leaves.empty() : source.get() != nullptr;
    }

    void place() {
        if (const auto* item = dynamic_cast<const CanvasItem*>(source.get())) {
            placed = item->global_transform();
            set_z_index(item->effective_z());
            set_modulate(item->inherited_modulate());
        }
        // A tether fades with the less visible of its two units on this screen.
        if (const auto* line = dynamic_cast<const _TetherLine*>(source.get())) {
            Color m = modulate();
            m.a *= static_cast<float>(line->opacity_in(SmokeView::find(*this)));
            set_modulate(m);
        }
    }

    Transform2D local_transform() const override { return placed; }

protected:
    void on_draw(CanvasCommandList& canvas) override {
        Node* piece = source.get();
        switch (kind) {
            case Kind::COLLAPSE: CollapseRing::draw_at(canvas, age * 50.0); break;
            case Kind::MARK_RING:
                if (const auto* ring = dynamic_cast<const MarkRing*>(piece))
                    MarkRing::draw_at(canvas, ring->radius, age);
                break;
            case Kind::TETHER:
                if (const auto* line = dynamic_cast<const _TetherLine*>(piece)) line->draw_at(canvas, age);
                break;
            case Kind::LEAVES: LeafField::draw_leaves(canvas, leaves); break;
        }
    }

private:
    // The leaves the field emitted since the last look, at most those it
    // still holds.
    void _take_leaves(const LeafField& field) {
        const uint64_t fresh = field.emitted() - taken;
        taken = field.emitted();
        const size_t n = static_cast<size_t>(std::min<uint64_t>(fresh, field.leaves.size()));
        leaves.insert(leaves.end(), field.leaves.end() - static_cast<std::ptrdiff_t>(n), field.leaves.end());
    }
};

FleetingPiecesView::FleetingPiecesView(Combat& combat) : CanvasItem(NAME), _combat(combat) {}

void FleetingPiecesView::_take_new() {
    const Node& container = _combat.container_node();
    for (size_t i = 0; i < container.child_count(); ++i) {
        Node* n = container.child(i);
        if (!n || n->is_being_freed()) continue;
        Picture::Kind kind;
        if (dynamic_cast<CollapseRing*>(n)) kind = Picture::Kind::COLLAPSE;
        else if (dynamic_cast<MarkRing*>(n)) kind = Picture::Kind::MARK_RING;
        else if (dynamic_cast<_TetherLine*>(n)) kind = Picture::Kind::TETHER;
        else if (dynamic_cast<LeafField*>(n)) kind = Picture::Kind::LEAVES;
        else continue;
        const bool known =
            std::any_of(_pictures.begin(), _pictures.end(), [n](const Picture* p) { return p->source == n; });
        if (!known) _pictures.push_back(make_child<Picture>(*n, kind));
    }
}

void FleetingPiecesView::animate(double delta) {
    _take_new();
    for (Picture* p : _pictures) p->advance(delta);
    // A piece that is gone and has nothing left to show is forgotten; one
    // still in the container stays known, so it is not taken in again.
    std::erase_if(_pictures, [](Picture* p) {
        if (p->source.get() || p->shows()) return false;
        p->queue_free();
        return true;
    });
}

void FleetingPiecesView::sync() {
    for (Picture* p : _pictures) {
        const bool shown = p->shows();
        p->set_visible(shown);
        if (!shown) continue;
        p->place();
        p->queue_redraw();
    }
}

std::vector<const Node*> FleetingPiecesView::drawn() const {
    std::vector<const Node*> out;
    for (const Picture* p : _pictures)
        if (p->is_visible())
            if (const Node* n = p->source.get()) out.push_back(n);
    return out;
}

size_t FleetingPiecesView::leaves_of(const Node& field) const {
    for (const Picture* p : _pictures)
        if (p->source == &field) return p->leaves.size();
    return 0;
}

}  // namespace qel
