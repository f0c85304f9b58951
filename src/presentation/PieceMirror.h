#pragma once
// One canvas item of a piece the combat's container keeps outside the scene
// tree, as this frame shows it: the item's recorded commands in its own
// canvas space, placed on the world canvas with its transform, tint, z,
// blend and material. The source is only read.

#include "platform/gfx/CanvasItem.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class PieceMirror : public CanvasItem {
public:
    PieceMirror();

    // Shows the item's current drawing, its opacity scaled by `opacity`,
    // moved by `offset` (the place of a shot the item is drawn in).
    void copy(CanvasItem& item, float opacity = 1.0f, Vector2 offset = {});
    // Shows `drawing` (commands, material, blend, place) with the tint and z
    // of `item`: the picture a view keeps for a piece that draws none.
    void copy_as(CanvasItem& item, CanvasItem& drawing, float opacity = 1.0f);
    void clear();
    const CanvasItem* source() const { return _source.get(); }

    Transform2D local_transform() const override { return _placed; }

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    ObjectRef<CanvasItem> _source;
    Transform2D _placed;
};

}  // namespace qel
