#pragma once
// A node that draws. It records its drawing into its own command list when
// asked to redraw (queue_redraw), not every frame: on_draw runs again only
// after a request, and only when a frame is built for a backend, so headless
// runs never draw at all.
//
// Inheritance from the parent item (the direct parent, when it is a canvas
// item; a plain Node or a CanvasLayer in between starts a new chain):
// transform (unless top-level), visibility, modulate and, when relative, the
// z index. self_modulate tints this item's own drawing but not its children.

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ShaderMaterial.h"
#include "platform/gfx/Transform2D.h"
#include "platform/scene/Node.h"
#include "platform/scene/Signal.h"

#include <optional>

namespace qel {

class CanvasLayer;

class CanvasItem : public Node {
public:
    static constexpr int Z_MIN = -4096;
    static constexpr int Z_MAX = 4096;

    explicit CanvasItem(std::string name = "CanvasItem");

    void set_visible(bool visible);
    bool is_visible() const { return _visible; }
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible itself, through its parent items, and its layer.
    bool is_visible_in_tree() const;

    void set_modulate(Color c) { _modulate = c; }
    Color modulate() const { return _modulate; }
    void set_self_modulate(Color c) { _self_modulate = c; }
    Color self_modulate() const { return _self_modulate; }
    // Product of the modulates of this item and its parent items.
    Color inherited_modulate() const;
    // What this item's own drawing is tinted with.
    Color draw_modulate() const { return inherited_modulate() * _self_modulate; }

    // Clamped to Z_MIN..Z_MAX.
    void set_z_index(int z);
    int z_index() const { return _z; }
    void set_z_as_relative(bool relative) { _z_relative = relative; }
    bool z_as_relative() const { return _z_relative; }
    // The z used for ordering: relative ones add their parent item's.
    int effective_z() const;

    // A top-level item is placed in its canvas' space whatever its parent.
    void set_top_level(bool on) { _top_level = on; }
    bool is_top_level() const { return _top_level; }

    void set_blend_mode(BlendMode mode) { _blend = mode; }
    BlendMode blend_mode() const { return _blend; }
    void set_material(std::optional<ShaderMaterial> material) { _material = std::move(material); }
    const std::optional<ShaderMaterial>& material() const { return _material; }

    // The item's transform relative to its parent item.
    virtual Transform2D local_transform() const { return {}; }
    // Relative to its canvas (the world, or its CanvasLayer).
    Transform2D global_transform() const;
    CanvasItem* parent_item() const;
    // The layer this item draws on; null for the world canvas.
    CanvasLayer* canvas_layer() const;

    void queue_redraw() { _redraw = true; }
    bool redraw_pending() const { return _redraw; }
    // Records the drawing now if a redraw is pending (frame building does
    // this, once per frame for every visible item); returns whether it
    // recorded. on_frame runs first either way.
    bool update_drawing();
    const CanvasCommandList& commands() const { return _commands; }

    // Emitted after on_draw, so other objects can add to this item's drawing.
    Signal<CanvasCommandList&> draw;
    Signal<> visibility_changed;

protected:
    virtual void on_draw(CanvasCommandList& canvas) { (void)canvas; }
    // Work due once per built frame rather than per change of the drawing
    // (copying changed pixels into the textures the drawing shows), so it
    // needs no redraw and headless runs never do it.
    virtual void on_frame() {}

private:
    CanvasCommandList _commands;
    std::optional<ShaderMaterial> _material;
    Color _modulate;
    Color _self_modulate;
    BlendMode _blend = BlendMode::MIX;
    int _z = 0;
    bool _z_relative = true;
    bool _visible = true;
    bool _top_level = false;
    bool _redraw = true;
};

}  // namespace qel
