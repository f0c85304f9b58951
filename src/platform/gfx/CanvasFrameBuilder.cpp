/*
 * Walks the scene tree depth first, collects one draw item per visible canvas item with something
 * to draw, then orders the list by layer and z. Each visit derives an item's transform, tint, z
 * and visibility from what its direct parent handed down, and passes the result on to the
 * children. The camera's view is settled before the walk, because the walk multiplies it into each
 * draw item. The finished frame borrows pointers from the scene's items, so it must be used before
 * those items are freed or redrawn.
 */
#include "platform/gfx/CanvasFrameBuilder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gfx/Camera2D.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/scene/SceneTree.h"

namespace qel {

namespace {

// What an item hands down to the items directly under it. The walk carries
// it instead of asking each item for its inherited state, which would walk
// the parents again for every item.
struct Inherited {
    Transform2D transform;  // item space to canvas space
    Color modulate;
    int z = 0;
    bool visible = true;
};

struct Walk {
    CanvasFrame& frame;
    std::int64_t order = 0;

    void visit(Node* node, const CanvasLayer* layer, const Inherited* from_parent) {
        Inherited mine;
        const Inherited* to_children = nullptr;
        auto* item = dynamic_cast<CanvasItem*>(node);
        // A node that is no canvas item leaves to_children null, so items below it start a new
        // chain; a layer also replaces the one from further up.
        if (!item)
            if (auto* l = dynamic_cast<CanvasLayer*>(node)) layer = l;
        if (item) {
            // The layer's visibility is asked only at the top of a chain; deeper items get it
            // through their parent's flag.
            const bool chain_visible = from_parent ? from_parent->visible : (!layer || layer->is_visible());
            mine.visible = item->is_visible() && chain_visible;
            const Transform2D local = item->local_transform();
            mine.transform = (from_parent && !item->is_top_level()) ? from_parent->transform * local : local;
            mine.modulate = from_parent ? from_parent->modulate * item->modulate() : item->modulate();
            const int own_z = item->z_index();
            // Clamped at every level, as in effective_z: a parent at 4000 with a relative child of
            // 200 gives 4096, not 4200.
            mine.z = std::clamp(item->z_as_relative() && from_parent ? from_parent->z + own_z : own_z,
                                CanvasItem::Z_MIN, CanvasItem::Z_MAX);
            to_children = &mine;
            if (mine.visible) _add(item, layer, mine);
        }
        // Counts hidden and plain nodes too; taken before the children are visited, so a parent
        // draws under its children at equal layer and z.
        ++order;
        for (const auto& c : node->children()) visit(c.get(), layer, to_children);
    }

    void _add(CanvasItem* item, const CanvasLayer* layer, const Inherited& state) {
        // Must run before the empty check, since a pending redraw may fill or clear the commands.
        item->update_drawing();
        if (item->commands().empty()) return;
        Transform2D base = frame.world_view;
        // The right-hand transform applies first: a following layer places its items through the
        // camera, then through its own transform.
        if (layer) base = layer->follows_viewport() ? layer->transform() * frame.world_view : layer->transform();
        CanvasDrawItem d;
        d.item = item;
        d.commands = &item->commands();
        d.layer = layer ? layer->layer() : 0;
        d.z = state.z;
        d.order = order;
        d.transform = base * state.transform;
        d.modulate = state.modulate * item->self_modulate();
        d.blend = item->blend_mode();
        d.material = &item->material();
        frame.items.push_back(d);
    }
};

}  // namespace

CanvasFrame CanvasFrameBuilder::build(SceneTree& tree, Vector2 viewport_size) {
    CanvasFrame frame;
    frame.viewport_size = viewport_size;
    // The camera gets this frame's viewport size before its view is read; with no current camera,
    // world_view keeps its default.
    if (Camera2D* camera = Camera2D::current(&tree)) {
        camera->set_viewport_size(viewport_size);
        frame.world_view = camera->view_transform();
    }
    Walk walk{frame};
    walk.visit(tree.root(), nullptr, nullptr);
    // Items were listed in tree order: a stable sort on layer and z keeps
    // that order for ties. Small keys are sorted, then the items moved once.
    struct Key {
        int layer;
        int z;
        std::uint32_t index;
    };
    std::vector<Key> keys;
    keys.reserve(frame.items.size());
    bool sorted = true;
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        const CanvasDrawItem& d = frame.items[i];
        const Key k{d.layer, d.z, static_cast<std::uint32_t>(i)};
        // One descent between neighbours is enough to need the sort: z 0, 5, 2 within a layer
        // trips it at 2, while equal keys do not.
        if (!keys.empty() && (k.layer < keys.back().layer || (k.layer == keys.back().layer && k.z < keys.back().z)))
            sorted = false;
        keys.push_back(k);
    }
    if (!sorted) {
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return a.layer != b.layer ? a.layer < b.layer : a.z < b.z;
        });
        std::vector<CanvasDrawItem> ordered;
        ordered.reserve(keys.size());
        for (const Key& k : keys) ordered.push_back(frame.items[k.index]);
        frame.items.swap(ordered);
    }
    return frame;
}

}  // namespace qel
