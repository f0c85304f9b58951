/*
 * Implements placement, cached minimum sizes, theme lookup, focus and input delivery for the
 * widget tree. Layout enters through update_layout, which places one control and then walks down,
 * narrowing the clip rectangle and letting a container place its children before the walk enters
 * them. Minimum sizes are invalidated the other way, from a control up through its ancestors, and
 * refilled by the next query. Theme changes run down the tree, because descendants cache the
 * themes of their ancestors.
 */
#include "platform/ui/Control.h"

#include <algorithm>
#include <map>

#include "platform/gfx/CanvasLayer.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Container.h"
#include "platform/ui/DefaultTheme.h"
#include "platform/ui/StyleBoxEmpty.h"
#include "platform/ui/UiViewport.h"

namespace qel {

namespace {

// One flag serves all controls. accept_event sets it, and handle_input clears it for its own
// delivery and then puts the outer value back.
bool g_event_accepted = false;

struct PresetAnchors {
    float l, t, r, b;
};

PresetAnchors preset_anchors(LayoutPreset p) {
    switch (p) {
        case LayoutPreset::TOP_LEFT: return {0, 0, 0, 0};
        case LayoutPreset::TOP_RIGHT: return {1, 0, 1, 0};
        case LayoutPreset::BOTTOM_LEFT: return {0, 1, 0, 1};
        case LayoutPreset::BOTTOM_RIGHT: return {1, 1, 1, 1};
        case LayoutPreset::CENTER_LEFT: return {0, 0.5f, 0, 0.5f};
        case LayoutPreset::CENTER_TOP: return {0.5f, 0, 0.5f, 0};
        case LayoutPreset::CENTER_RIGHT: return {1, 0.5f, 1, 0.5f};
        case LayoutPreset::CENTER_BOTTOM: return {0.5f, 1, 0.5f, 1};
        case LayoutPreset::CENTER: return {0.5f, 0.5f, 0.5f, 0.5f};
        case LayoutPreset::LEFT_WIDE: return {0, 0, 0, 1};
        case LayoutPreset::TOP_WIDE: return {0, 0, 1, 0};
        case LayoutPreset::RIGHT_WIDE: return {1, 0, 1, 1};
        case LayoutPreset::BOTTOM_WIDE: return {0, 1, 1, 1};
        case LayoutPreset::VCENTER_WIDE: return {0, 0.5f, 1, 0.5f};
        case LayoutPreset::HCENTER_WIDE: return {0.5f, 0, 0.5f, 1};
        case LayoutPreset::FULL_RECT: return {0, 0, 1, 1};
    }
    return {0, 0, 0, 0};
}

// One axis of anchored placement: begin and end edges, then growth to the
// minimum.
void place_axis(float anchor_begin, float anchor_end, float offset_begin, float offset_end, float parent,
                float minimum, GrowDirection grow, float& pos, float& size) {
    float begin = anchor_begin * parent + offset_begin;
    float end = anchor_end * parent + offset_end;
    const float width = end - begin;
    // Anchors 0.5 and 0.5 in a parent of 200 with zero offsets put both edges at 100. With a
    // minimum of 40, END gives 100 to 140, BEGIN 60 to 100 and BOTH 80 to 120.
    if (width < minimum) {
        switch (grow) {
            case GrowDirection::END: end = begin + minimum; break;
            case GrowDirection::BEGIN: begin = end - minimum; break;
            case GrowDirection::BOTH: {
                const float centre = (begin + end) * 0.5f;
                begin = centre - minimum * 0.5f;
                end = begin + minimum;
                break;
            }
        }
    }
    pos = begin;
    size = end - begin;
}

// Stands in when a theme lookup finds no stylebox, so the caller gets a real object. The one
// instance is shared.
const StyleBoxRef& empty_box() {
    static const StyleBoxRef box = std::make_shared<StyleBoxEmpty>();
    return box;
}

}  // namespace

// Allocated by the first override; a null _overrides means there are none. The transparent
// std::less<> lets find take a string_view without building a string.
struct Control::Overrides {
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, int, std::less<>> constants;
    std::map<std::string, FontHandle, std::less<>> fonts;
    std::map<std::string, int, std::less<>> font_sizes;
    std::map<std::string, StyleBoxRef, std::less<>> styleboxes;
};

bool Control::has_theme_color_override(std::string_view name) const {
    return _overrides && _overrides->colors.find(name) != _overrides->colors.end();
}

bool Control::has_theme_stylebox_override(std::string_view name) const {
    return _overrides && _overrides->styleboxes.find(name) != _overrides->styleboxes.end();
}

Control::Control(std::string name) : CanvasItem(std::move(name)) {
    visibility_changed.connect(this, [this] {
        // Starts at the parent because visibility decides whether a container counts this child,
        // not how large the child itself is.
        if (Control* p = parent_control()) p->update_minimum_size();
        if (!is_visible()) {
            if (UiViewport* vp = viewport()) vp->_control_hidden(this);
        }
    });
}

// Defined here because the unique_ptr needs Overrides to be a complete type in order to delete it.
Control::~Control() = default;

// --- placement ---------------------------------------------------------------

void Control::set_anchor(Side side, float value) { _anchor[side_index(side)] = value; }
void Control::set_offset(Side side, float value) { _offset[side_index(side)] = value; }

// Like the other anchor and offset setters, this only stores values; the rectangle follows at the
// next layout.
void Control::set_offsets(float left, float top, float right, float bottom) { _offset = {left, top, right, bottom}; }

void Control::set_anchors_preset(LayoutPreset preset) {
    const PresetAnchors a = preset_anchors(preset);
    _anchor = {a.l, a.t, a.r, a.b};
}

// The offsets fit the anchors of `preset`, not those the control holds now, so the same preset
// must also be set as anchors for the result to hold.
void Control::set_offsets_preset(LayoutPreset preset, float margin) {
    const PresetAnchors a = preset_anchors(preset);
    const Vector2 min = combined_minimum_size();
    const Vector2 sz{std::max(_size.x, min.x), std::max(_size.y, min.y)};
    // Per axis: stretched (anchors differ) keeps `margin` from both edges;
    // pinned to the start, centre or end places the size there.
    const auto axis = [&](float ab, float ae, float extent, float& ob, float& oe) {
        // With margin 10 and extent 100, a start pin gives offsets 10 and 110, an end pin -110 and
        // -10, and a centre pin -50 and 50, where the margin plays no part.
        if (ab != ae) {
            ob = margin;
            oe = -margin;
        } else if (ab == 0.0f) {
            ob = margin;
            oe = margin + extent;
        } else if (ab == 1.0f) {
            ob = -margin - extent;
            oe = -margin;
        } else {
            ob = -extent * 0.5f;
            oe = ob + extent;
        }
    };
    axis(a.l, a.r, sz.x, _offset[0], _offset[2]);
    axis(a.t, a.b, sz.y, _offset[1], _offset[3]);
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, float margin) {
    set_anchors_preset(preset);
    set_offsets_preset(preset, margin);
    // Growth to both sides keeps the control centred when its minimum outgrows the offsets. Other
    // presets leave the grow directions as they are.
    if (preset == LayoutPreset::CENTER || preset == LayoutPreset::VCENTER_WIDE) _grow_v = GrowDirection::BOTH;
    if (preset == LayoutPreset::CENTER || preset == LayoutPreset::HCENTER_WIDE) _grow_h = GrowDirection::BOTH;
}

Vector2 Control::global_position() const { return global_transform().origin; }

// The size anchors are measured against: the direct parent control's, else the viewport's. Without
// either it is zero, so the offsets alone decide the edges.
Vector2 Control::_parent_size() const {
    if (!is_top_level())
        if (const Control* p = parent_control()) return p->_size;
    if (const UiViewport* vp = viewport()) return vp->logical_size();
    return {};
}

bool Control::_managed_by_parent() const {
    // Only the direct parent counts: a control below a plain node inside a container is still
    // placed by its anchors.
    return !is_top_level() && dynamic_cast<const Container*>(parent()) != nullptr;
}

// Solves edge = anchor × parent + offset for the offset, so the next anchored layout arrives at
// the same rectangle. Position 30, size 50 and anchors 1 and 1 in a parent of 200 give -170 and
// -120.
void Control::_offsets_from_rect(Vector2 pos, Vector2 sz, Vector2 parent) {
    _offset[0] = pos.x - _anchor[0] * parent.x;
    _offset[1] = pos.y - _anchor[1] * parent.y;
    _offset[2] = pos.x + sz.x - _anchor[2] * parent.x;
    _offset[3] = pos.y + sz.y - _anchor[3] * parent.y;
}

void Control::set_position(Vector2 p) {
    _offsets_from_rect(p, _size, _parent_size());
    _set_rect(p, _size);
}

void Control::set_size(Vector2 s) {
    const Vector2 min = combined_minimum_size();
    // Clamped before the offsets are derived; otherwise they would describe a rectangle below the
    // minimum, and growth at the next layout could move its start edge.
    s = {std::max(s.x, min.x), std::max(s.y, min.y)};
    _offsets_from_rect(_position, s, _parent_size());
    _set_rect(_position, s);
}

void Control::_set_rect(Vector2 pos, Vector2 sz) {
    _position = pos;
    // A pure move ends here without redraw or signal, as the position reaches drawing through
    // local_transform.
    if (sz == _size) return;
    _size = sz;
    queue_redraw();
    // Both fields are already stored, so the hook and then the listeners read the new rectangle.
    _on_resized();
    resized.emit();
}

void Control::_place_from_anchors(Vector2 parent) {
    const Vector2 min = combined_minimum_size();
    Vector2 pos, sz;
    place_axis(_anchor[0], _anchor[2], _offset[0], _offset[2], parent.x, min.x, _grow_h, pos.x, sz.x);
    place_axis(_anchor[1], _anchor[3], _offset[1], _offset[3], parent.y, min.y, _grow_v, pos.y, sz.y);
    _set_rect(pos, sz);
}

// --- minimum size --------------------------------------------------------------

void Control::set_custom_minimum_size(Vector2 s) {
    if (s == _custom_min) return;
    _custom_min = s;
    update_minimum_size();
}

Vector2 Control::combined_minimum_size() const {
    // A miss may recurse, since a container's _minimum_size asks its children, which fills their
    // caches too. The value stays until it is reset, so a widget must call update_minimum_size
    // when its inputs change.
    if (!_min_cache) {
        const Vector2 own = _minimum_size();
        _min_cache = Vector2{std::max(own.x, _custom_min.x), std::max(own.y, _custom_min.y)};
    }
    return *_min_cache;
}

void Control::update_minimum_size() {
    // Stops after the first top-level control, which takes no part in its parent's layout. An
    // empty cache on the way must not end the walk: _refresh_theme and _override_changed clear
    // their own before calling, while the ancestors' may still be filled.
    for (Control* c = this; c; c = c->is_top_level() ? nullptr : c->parent_control()) c->_min_cache.reset();
    UiViewport::_note_minimum_size_change();
}

void Control::set_h_size_flags(int flags) {
    if (flags == _h_flags) return;
    _h_flags = flags;
    // The flags change how a slot is used, not this control's own minimum, so invalidation starts
    // at the parent.
    if (Control* p = parent_control()) p->update_minimum_size();
}

void Control::set_v_size_flags(int flags) {
    if (flags == _v_flags) return;
    _v_flags = flags;
    if (Control* p = parent_control()) p->update_minimum_size();
}

// The argument order matters for NaN: the comparison is false, so max returns its first argument,
// 0. Negative ratios become 0 as well.
void Control::set_stretch_ratio(float ratio) { _stretch_ratio = std::max(0.0f, ratio); }

// --- behaviour -----------------------------------------------------------------

void Control::set_focus_mode(FocusMode m) {
    _focus_mode = m;
    // Without this, a control that may no longer take focus would go on receiving keys.
    if (m == FocusMode::NONE && has_focus()) release_focus();
}

std::string Control::tooltip_at(Vector2) const { return _tooltip; }

void Control::set_clip_contents(bool clip) {
    _clip_contents = clip;
    queue_redraw();
}

bool Control::has_point(Vector2 local) const { return Rect2({}, _size).contains(local); }

// --- theme -----------------------------------------------------------------------

void Control::set_theme(ThemeRef theme) {
    _theme = std::move(theme);
    _theme_changed_recursive();
}

void Control::set_theme_type_variation(std::string variation) {
    _variation = std::move(variation);
    _theme_changed_recursive();
}

const std::vector<ThemeRef>& Control::_themes() const {
    // Only the direct parent is compared. Changes higher up arrive through _theme_chain_valid,
    // which a theme change above or entering a tree clears. A parent that is not a control ends
    // the chain, just as it ends the walk in _theme_changed_recursive.
    if (!_theme_chain_valid || _theme_chain_parent != parent()) {
        _theme_chain.clear();
        for (const Control* c = this; c; c = c->parent_control())
            if (c->_theme) _theme_chain.push_back(c->_theme);
        _theme_chain_parent = parent();
        _theme_chain_valid = true;
    }
    return _theme_chain;
}

void Control::_refresh_theme() {
    // Dropped before the hook runs, so that theme items read in _on_theme_changed come from the
    // new chain. The final update_minimum_size clears this control's minimum again in case the
    // hook refilled it.
    _theme_chain_valid = false;
    _min_cache.reset();
    queue_redraw();
    _on_theme_changed();
    update_minimum_size();
}

void Control::_theme_changed_recursive() {
    _refresh_theme();
    // Children with a theme of their own are visited too, because their chains also hold the
    // themes above them.
    for (const auto& child : children())
        if (auto* c = dynamic_cast<Control*>(child.get())) c->_theme_changed_recursive();
}

Control::Overrides& Control::_overrides_for_edit() {
    if (!_overrides) _overrides = std::make_unique<Overrides>();
    return *_overrides;
}

void Control::_override_changed() {
    // Overrides act on this control alone, so the theme chain stays valid and no descendant is
    // visited.
    _min_cache.reset();
    update_minimum_size();
    queue_redraw();
    _on_theme_changed();
}

void Control::add_theme_color_override(std::string_view name, Color c) {
    _overrides_for_edit().colors[std::string(name)] = c;
    _override_changed();
}

void Control::add_theme_constant_override(std::string_view name, int v) {
    _overrides_for_edit().constants[std::string(name)] = v;
    _override_changed();
}

void Control::add_theme_font_override(std::string_view name, FontHandle f) {
    _overrides_for_edit().fonts[std::string(name)] = f;
    _override_changed();
}

void Control::add_theme_font_size_override(std::string_view name, int size) {
    _overrides_for_edit().font_sizes[std::string(name)] = size;
    _override_changed();
}

void Control::add_theme_stylebox_override(std::string_view name, StyleBoxRef box) {
    _overrides_for_edit().styleboxes[std::string(name)] = std::move(box);
    _override_changed();
}

void Control::remove_theme_overrides() {
    _overrides.reset();
    _theme_changed_recursive();
}

template <typename T, typename Getter>
const T* Control::_lookup(std::string_view name, std::string_view type, Getter get) const {
    std::string_view types[2];
    int n = 0;
    if (!type.empty()) {
        types[n++] = type;
    } else {
        if (!_variation.empty()) types[n++] = _variation;
        types[n++] = theme_class();
    }
    // For a variation A based on B, one theme is searched for A, then B, then the widget class,
    // before the next theme is asked. A class entry in a near theme therefore beats a variation
    // entry in a farther one.
    const auto search = [&](const Theme& theme) -> const T* {
        for (int i = 0; i < n; ++i) {
            std::string_view t = types[i];
            // The depth limit also ends a cycle, such as A based on B and B based on A.
            for (int depth = 0; !t.empty() && depth < Theme::MAX_VARIATION_DEPTH; ++depth) {
                if (const T* v = get(theme, name, t)) return v;
                t = theme.variation_base(t);
            }
        }
        return nullptr;
    };
    for (const ThemeRef& theme : _themes())
        if (const T* v = search(*theme)) return v;
    if (const Theme* project = Theme::project_theme())
        if (const T* v = search(*project)) return v;
    return search(DefaultTheme::get());
}

Color Control::get_theme_color(std::string_view name, std::string_view type) const {
    // An explicit type skips the overrides, which belong to this control and not to a theme type.
    // The other getters do the same.
    if (type.empty() && _overrides)
        if (auto it = _overrides->colors.find(name); it != _overrides->colors.end()) return it->second;
    const Color* c = _lookup<Color>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
        return t.color(n, ty);
    });
    return c ? *c : Color::white();
}

int Control::get_theme_constant(std::string_view name, std::string_view type) const {
    if (type.empty() && _overrides)
        if (auto it = _overrides->constants.find(name); it != _overrides->constants.end()) return it->second;
    const int* v = _lookup<int>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
        return t.constant(n, ty);
    });
    return v ? *v : 0;
}

FontHandle Control::get_theme_font(std::string_view name, std::string_view type) const {
    if (type.empty() && _overrides)
        if (auto it = _overrides->fonts.find(name); it != _overrides->fonts.end()) return it->second;
    const FontHandle* f = _lookup<FontHandle>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
        return t.font(n, ty);
    });
    // Default fonts are consulted only after all themes, the built-in one included, have no entry
    // for this name.
    return f ? *f : get_theme_default_font();
}

int Control::get_theme_font_size(std::string_view name, std::string_view type) const {
    if (type.empty() && _overrides)
        if (auto it = _overrides->font_sizes.find(name); it != _overrides->font_sizes.end()) return it->second;
    const int* s = _lookup<int>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
        return t.font_size(n, ty);
    });
    // An entry of zero or less counts as unset, but it has already ended the search, so the
    // default size is used rather than an entry from a farther theme.
    return (s && *s > 0) ? *s : get_theme_default_font_size();
}

StyleBoxRef Control::get_theme_stylebox(std::string_view name, std::string_view type) const {
    if (type.empty() && _overrides)
        if (auto it = _overrides->styleboxes.find(name); it != _overrides->styleboxes.end()) return it->second;
    const StyleBoxRef* b = _lookup<StyleBoxRef>(
        name, type, [](const Theme& t, std::string_view n, std::string_view ty) { return t.stylebox(n, ty); });
    return (b && *b) ? *b : empty_box();
}

// Tells a missing box from an empty one, which get_theme_stylebox cannot, as it returns an empty
// box for both.
bool Control::has_theme_stylebox(std::string_view name, std::string_view type) const {
    if (type.empty() && _overrides && _overrides->styleboxes.count(name)) return true;
    return _lookup<StyleBoxRef>(name, type, [](const Theme& t, std::string_view n, std::string_view ty) {
               return t.stylebox(n, ty);
           }) != nullptr;
}

FontHandle Control::get_theme_default_font() const {
    for (const ThemeRef& theme : _themes())
        if (theme->has_default_font()) return theme->default_font();
    if (const Theme* project = Theme::project_theme(); project && project->has_default_font())
        return project->default_font();
    return DefaultTheme::get().default_font();
}

int Control::get_theme_default_font_size() const {
    // A default size of zero or less means that this theme sets none, and the search goes on
    // outward.
    for (const ThemeRef& theme : _themes())
        if (theme->default_font_size() > 0) return theme->default_font_size();
    if (const Theme* project = Theme::project_theme(); project && project->default_font_size() > 0)
        return project->default_font_size();
    return DefaultTheme::get().default_font_size();
}

// --- focus -------------------------------------------------------------------------

bool Control::grab_focus() {
    if (_focus_mode == FocusMode::NONE || !is_focus_enabled()) return false;
    UiViewport* vp = viewport();
    // The viewport has the last word and can still refuse, so the result has to be checked.
    return vp && vp->_set_focus(this);
}

void Control::release_focus() {
    // The owner is compared first; otherwise a control without focus would take it away from
    // another one.
    if (UiViewport* vp = viewport(); vp && vp->focus_owner() == this) vp->_set_focus(nullptr);
}

bool Control::has_focus() const {
    const UiViewport* vp = viewport();
    return vp && vp->focus_owner() == this;
}

void Control::_focus_changed(bool focused) {
    queue_redraw();
    // The widget's own hook runs before the signal, so listeners see the state it leaves.
    _on_focus_changed(focused);
    if (focused) {
        focus_entered.emit();
    } else {
        focus_exited.emit();
    }
}

// --- input ---------------------------------------------------------------------------

void Control::accept_event() { g_event_accepted = true; }

bool Control::handle_input(const UiEvent& event) {
    // A listener may deliver another event from inside this one. If the outer event was already
    // accepted, the inner call starts from false and restores true at the end.
    const bool outer = g_event_accepted;
    g_event_accepted = false;
    // A listener may destroy this control. The reference then gives null and the widget's handler
    // is skipped; what follows uses only locals and the file-wide flag.
    NodeRef<Control> self = this;
    gui_input.emit(event);
    bool used = g_event_accepted;
    // Listeners come first: an event accepted there never reaches the widget's own handler.
    if (!used && self.get()) used = _gui_input(event);
    // The handler can report use by returning true or by calling accept_event.
    used = used || g_event_accepted;
    g_event_accepted = outer;
    return used;
}

void Control::_set_hovered(bool h) {
    if (_hovered == h) return;
    _hovered = h;
    _on_hover_changed(h);
    if (h) {
        mouse_entered.emit();
    } else {
        mouse_exited.emit();
    }
}

// --- tree ------------------------------------------------------------------------------

Control* Control::parent_control() const { return dynamic_cast<Control*>(parent()); }

UiViewport* Control::viewport() const { return tree() ? UiViewport::of(*tree()) : nullptr; }

void Control::update_layout() {
    // A container's child keeps the rectangle it was given, which its anchors would overwrite.
    if (!_managed_by_parent()) _place_from_anchors(_parent_size());
    std::optional<Rect2> clip;
    if (!is_top_level())
        if (const Control* p = parent_control(); p && p->_clip_rect)
            clip = Rect2(p->_clip_rect->position - _position, p->_clip_rect->size);
    _layout_children(clip);
}

// Expects this control's own rectangle to be set, and `parent_clip` to be in its local space
// already.
void Control::_layout_children(const std::optional<Rect2>& parent_clip) {
    std::optional<Rect2> clip = parent_clip;
    if (_clip_contents) {
        const Rect2 own({}, _size);
        // Clips only narrow on the way down. No value means unclipped, so a control clipped away
        // entirely must keep a rectangle without area.
        clip = clip ? clip->intersection(own) : own;
    }
    _set_clip(clip);
    // Has to run before the loop, which reads the children's positions to shift their clips and
    // then lays out what lies below them.
    _sort_children();
    const bool managing = dynamic_cast<Container*>(this) != nullptr;
    for (const auto& child : children()) {
        auto* c = dynamic_cast<Control*>(child.get());
        if (!c) {
            // Controls below such a node have no parent control, so they get neither this size nor
            // this clip.
            _layout_detached(child.get());
            continue;
        }
        // A hidden child keeps its last rectangle, and nothing below it is visited.
        if (!c->is_visible()) continue;
        if (c->is_top_level()) {
            c->_place_from_anchors(c->_parent_size());
            // A top-level child leaves its ancestors' clipping and is anchored to the viewport,
            // even inside a container.
            c->_layout_children(std::nullopt);
            continue;
        }
        if (!managing) c->_place_from_anchors(_size);
        std::optional<Rect2> child_clip;
        if (clip) child_clip = Rect2(clip->position - c->_position, clip->size);
        c->_layout_children(child_clip);
    }
}

void Control::_layout_detached(Node* node) {
    // A hidden layer or canvas item ends the walk; nodes of other kinds are passed through.
    if (auto* layer = dynamic_cast<CanvasLayer*>(node); layer && !layer->is_visible()) return;
    if (auto* item = dynamic_cast<CanvasItem*>(node); item && !item->is_visible()) return;
    for (const auto& child : node->children()) {
        if (auto* c = dynamic_cast<Control*>(child.get())) {
            if (c->is_visible()) c->update_layout();
        } else {
            _layout_detached(child.get());
        }
    }
}

void Control::_set_clip(std::optional<Rect2> clip) {
    // Runs on every layout, so an unchanged clip must not cause a redraw.
    if (clip == _clip_rect) return;
    _clip_rect = clip;
    queue_redraw();
}

void Control::on_draw(CanvasCommandList& canvas) {
    if (_clip_rect) {
        // Nothing could show, so _draw is not called at all.
        if (!_clip_rect->has_area()) return;
        canvas.set_clip_rect(*_clip_rect);
    }
    _draw(canvas);
}

void Control::on_enter_tree() {
    // The ancestors may be new, so what was derived from them is dropped before the hook reads
    // theme items.
    _theme_chain_valid = false;
    _min_cache.reset();
    _on_theme_changed();
    queue_redraw();
}

void Control::on_exit_tree() {
    if (UiViewport* vp = viewport()) vp->_control_leaving(this);
    // Written directly rather than through _set_hovered, so this line emits no mouse_exited.
    _hovered = false;
}

// A container's minimum comes from its children, so a changed list invalidates it and its
// ancestors.
void Control::on_children_changed() { update_minimum_size(); }

}  // namespace qel
