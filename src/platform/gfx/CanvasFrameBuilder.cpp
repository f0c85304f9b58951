#include "platform/gfx/CanvasFrameBuilder.h"

#include <algorithm>

#include "platform/gfx/Camera2D.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/scene/SceneTree.h"

namespace qel {

namespace {

struct Walk {
    CanvasFrame& frame;
    std::int64_t order = 0;

    void visit(Node* node, const CanvasLayer* layer) {
        if (auto* l = dynamic_cast<CanvasLayer*>(node)) layer = l;
        if (auto* item = dynamic_cast<CanvasItem*>(node); item && item->is_visible_in_tree()) {
            item->update_drawing();
            if (!item->commands().empty()) {
                Transform2D base = frame.world_view;
                if (layer) base = layer->follows_viewport() ? layer->transform() * frame.world_view : layer->transform();
                CanvasDrawItem d;
                d.item = item;
                d.commands = &item->commands();
                d.layer = layer ? layer->layer() : 0;
                d.z = item->effective_z();
                d.order = order;
                d.transform = base * item->global_transform();
                d.modulate = item->draw_modulate();
                d.blend = item->blend_mode();
                d.material = &item->material();
                frame.items.push_back(d);
            }
        }
        ++order;
        for (const auto& c : node->children()) visit(c.get(), layer);
    }
};

}  // namespace

CanvasFrame CanvasFrameBuilder::build(SceneTree& tree, Vector2 viewport_size) {
    CanvasFrame frame;
    frame.viewport_size = viewport_size;
    if (Camera2D* camera = Camera2D::current(&tree)) {
        camera->set_viewport_size(viewport_size);
        frame.world_view = camera->view_transform();
    }
    Walk walk{frame};
    walk.visit(tree.root(), nullptr);
    std::stable_sort(frame.items.begin(), frame.items.end(), [](const CanvasDrawItem& a, const CanvasDrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z < b.z;
        return a.order < b.order;
    });
    return frame;
}

}  // namespace qel
