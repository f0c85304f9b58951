/*
 * Turns window events into calls on controls and keeps the state that outlives one event: focus,
 * hover, pointer capture, and the stacks of popups and modals. push_event converts pointer
 * positions to logical units, control_at picks the control drawn last under the point, and
 * _deliver_up offers the event to it and then to its ancestors. Controls are held through NodeRef
 * and looked up again after calls into widgets, because a handler may remove them or move focus.
 * When a control is hidden or leaves, _control_leaving clears the state that points into its
 * subtree. Once per frame on_process runs layout first and then times the tooltip against the
 * fresh geometry.
 */
#include "platform/ui/UiViewport.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "platform/gfx/CanvasLayer.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Popup.h"
#include "platform/ui/TooltipPanel.h"

namespace qel {

namespace {

Vector2 centre_of(const Control& c) { return c.global_rect().center(); }

// Unit vector for a side, with y growing downward, so TOP is (0, -1). A value outside the enum
// gives the zero vector, for which neighbor_focus finds no candidate beyond an explicit neighbor.
Vector2 direction_of(Side side) {
    switch (side) {
        case Side::LEFT: return {-1.0f, 0.0f};
        case Side::RIGHT: return {1.0f, 0.0f};
        case Side::TOP: return {0.0f, -1.0f};
        case Side::BOTTOM: return {0.0f, 1.0f};
    }
    return {};
}

}  // namespace

UiViewport::UiViewport() : Node(NAME) {
    set_process(true);
    // Layout runs after every script of the frame has changed what it wanted.
    set_process_priority(INT_MAX / 2);
    set_process_mode(ProcessMode::ALWAYS);
    // The default window size is mapped here so that mapping() holds a computed result before the
    // first set_window_size.
    _mapping = _scale.map(_window_size);
    auto layer = std::make_unique<CanvasLayer>(TOOLTIP_LAYER, "TooltipLayer");
    auto panel = std::make_unique<TooltipPanel>();
    panel->hide();
    // Ownership of the panel moves into the layer, and the layer's into this node; the members
    // keep only references, which is why users of the panel check for null.
    _tooltip_panel = layer->add(std::move(panel));
    _tooltip_layer = add(std::move(layer));
}

UiViewport::~UiViewport() = default;

UiViewport* UiViewport::install(SceneTree& tree, Vector2 window_size) {
    // With a viewport already present, window_size is ignored and the existing one keeps its size.
    if (UiViewport* existing = of(tree)) return existing;
    auto vp = std::make_unique<UiViewport>();
    vp->set_window_size(window_size);
    return static_cast<UiViewport*>(tree.add_singleton(std::move(vp)));
}

UiViewport* UiViewport::of(const SceneTree& tree) { return tree.singleton_as<UiViewport>(NAME); }

void UiViewport::on_ready() { _mapping = _scale.map(_window_size); }

// --- size -------------------------------------------------------------------

void UiViewport::set_window_size(Vector2 pixels) {
    // Written as a negated "greater than zero" so that NaN, which fails such comparisons, is
    // rejected too; is_finite then catches infinity. The previous size stays in force.
    if (!(pixels.x > 0.0f && pixels.y > 0.0f) || !pixels.is_finite()) {
        Log::warn("UI ", "window size ", pixels.x, " x ", pixels.y, " ignored");
        return;
    }
    const bool resized = !(pixels == _window_size);
    _window_size = pixels;
    const Vector2 before = _mapping.logical_size;
    _mapping = _scale.map(_window_size);
    // Both signals go out after the mapping is updated, so a listener that reads mapping() sees
    // the new values. A resize that leaves the logical size as it was emits only window_resized.
    if (resized) window_resized.emit(_window_size);
    if (!(before == _mapping.logical_size)) size_changed.emit(_mapping.logical_size);
}

void UiViewport::refresh_themes() {
    if (!tree()) return;
    // Hidden branches are visited as well, unlike in _focusables, so a control shown later does
    // not keep measurements from the old theme.
    const std::function<void(Node*)> walk = [&](Node* n) {
        for (const auto& child : n->children()) {
            if (auto* c = dynamic_cast<Control*>(child.get())) c->_refresh_theme();
            walk(child.get());
        }
    };
    walk(tree()->root());
}

void UiViewport::set_content_scale(const ContentScale& scale) {
    _scale = scale;
    const Vector2 before = _mapping.logical_size;
    _mapping = _scale.map(_window_size);
    if (!(before == _mapping.logical_size)) size_changed.emit(_mapping.logical_size);
}

// --- layout -----------------------------------------------------------------

void UiViewport::update_layout() {
    if (!tree()) return;
    for (int pass = 0; pass < MAX_LAYOUT_PASSES; ++pass) {
        // The epoch is a counter that _note_minimum_size_change raises. If giving a label its
        // width changes its wrapped height, the counter moves during pass 0 and pass 1 lays out
        // again; a pass that leaves it alone ends the loop. The pass limit stops controls that
        // keep changing each other's minimum size from looping forever. The counter is static, so
        // all viewports share it.
        const long epoch = s_min_size_epoch;
        Control::_layout_detached(tree()->root());
        if (epoch == s_min_size_epoch) break;
    }
}

// --- hit testing ------------------------------------------------------------

void UiViewport::_collect_hits(Node* node, const CanvasLayer* layer, Vector2 layer_point,
                               const Transform2D* parent_transform, HitWalk& walk) const {
    // Depth-first walk in which order grows by one per visited node, so a child ranks after its
    // parent and a later sibling after the whole subtree of an earlier one.
    for (const auto& child : node->children()) {
        Node* n = child.get();
        auto* item = dynamic_cast<CanvasItem*>(n);
        if (!item) {
            if (auto* cl = dynamic_cast<const CanvasLayer*>(n)) {
                if (!cl->is_visible()) continue;
                ++walk.order;
                // Starts from walk.point, the original logical point, and not from layer_point, so
                // transforms of nested layers do not add up. The null parent transform restarts
                // the item chain inside the layer.
                _collect_hits(n, cl, cl->transform().affine_inverse().xform(walk.point), nullptr, walk);
            } else {
                ++walk.order;
                // A node that is neither item nor layer breaks the transform chain: items below it
                // are placed by their local transform alone, though still in the same layer.
                _collect_hits(n, layer, layer_point, nullptr, walk);
            }
            continue;
        }
        // Skipping here drops the whole subtree, so a visible child of a hidden item cannot be
        // hit.
        if (!item->is_visible()) continue;
        // The same chain as CanvasItem::global_transform: a parent item's
        // transform, unless top level or the parent is not an item.
        const Transform2D global = (parent_transform && !item->is_top_level())
                                       ? *parent_transform * item->local_transform()
                                       : item->local_transform();
        // IGNORE only keeps the control itself out of the hits; its children are still walked
        // below.
        if (auto* c = dynamic_cast<Control*>(item); c && c->mouse_filter() != MouseFilter::IGNORE) {
            const Vector2 local = global.affine_inverse().xform(layer_point);
            if (c->has_point(local) && (!c->clip_rect() || c->clip_rect()->contains(local)))
                walk.hits.push_back({c, layer ? layer->layer() : 0, c->effective_z(), walk.order});
        }
        ++walk.order;
        // Children are walked even when the point misses their parent, so a child that sticks out
        // of its parent can still be hit.
        _collect_hits(n, layer, layer_point, &global, walk);
    }
}

// Undoes the layer's transform first and the control's second, the reverse of how they are applied
// for drawing. With a layer shifted by (100, 0) and a control at (20, 10), logical (130, 15)
// becomes (30, 15) and then (10, 5).
Vector2 UiViewport::to_local(const Control& control, Vector2 logical) {
    Vector2 p = logical;
    if (const CanvasLayer* layer = control.canvas_layer()) p = layer->transform().affine_inverse().xform(p);
    return control.global_transform().affine_inverse().xform(p);
}

Control* UiViewport::control_at(Vector2 logical) const {
    if (!tree()) return nullptr;
    // Nothing is drawn outside the logical area (the bars of the KEEP
    // aspect), so nothing there takes the pointer.
    if (!Rect2{{}, _mapping.logical_size}.contains(logical)) return nullptr;
    HitWalk walk;
    walk.point = logical;
    _collect_hits(tree()->root(), nullptr, logical, nullptr, walk);
    const Candidate* top = nullptr;
    for (const Candidate& c : walk.hits) {
        // Drawn later wins: higher layer, then higher z, then later in tree order.
        if (!top || std::tie(c.layer_index, c.z, c.order) > std::tie(top->layer_index, top->z, top->order)) top = &c;
    }
    return top ? top->control : nullptr;
}

// --- routing ----------------------------------------------------------------

bool UiViewport::push_event(const UiEvent& event) {
    switch (event.kind) {
        case UiEvent::Kind::WINDOW_RESIZED:
            // For a resize event, position carries the new window size in pixels, not a point.
            set_window_size(event.position);
            return false;
        case UiEvent::Kind::POINTER_LEFT_WINDOW:
            // During a drag the captured control keeps its hover state although the pointer has
            // left the window.
            if (!_capture.get()) _update_hover(nullptr);
            _hide_tooltip();
            return false;
        case UiEvent::Kind::POINTER_MOTION:
        case UiEvent::Kind::POINTER_BUTTON:
        case UiEvent::Kind::WHEEL: {
            // A position or step that is not a number would spread through
            // every widget that does arithmetic with it.
            if (!event.position.is_finite() || !event.wheel.is_finite()) return false;
            UiEvent e = event;
            e.position = _mapping.to_logical(event.position);
            return _route_pointer(e);
        }
        case UiEvent::Kind::KEY:
        case UiEvent::Kind::TEXT_INPUT:
        case UiEvent::Kind::TEXT_EDITING:
            return _route_key(event);
    }
    return false;
}

// Offers the event to a control and then to its parents until one uses it. The chain ends at a top
// level control or at a parent that is not a control. For pointer events the position is converted
// afresh for each receiver, while keys pass unchanged and disregard the mouse filter.
bool UiViewport::_deliver_up(Control* from, const UiEvent& event, bool pointer) {
    bool stopped = false;
    Control* c = from;
    while (c) {
        NodeRef<Control> ref = c;
        if (!pointer || c->mouse_filter() != MouseFilter::IGNORE) {
            UiEvent local = event;
            if (pointer) local.position = to_local(*c, event.position);
            if (c->handle_input(local)) return true;
            // The handler may have destroyed the control, so c must not be touched again; the
            // event counts as used.
            if (!ref.get()) return true;
            if (pointer && c->mouse_filter() == MouseFilter::STOP) {
                // STOP ends the climb for presses and motion. A wheel step goes on upward, so a
                // scrolling ancestor can take it, but is still reported as used even if nobody
                // handles it.
                if (event.kind != UiEvent::Kind::WHEEL) return true;
                stopped = true;
            }
        }
        c = c->is_top_level() ? nullptr : c->parent_control();
    }
    return stopped;
}

bool UiViewport::_route_pointer(const UiEvent& e) {
    // Kept in logical units; the tooltip code and the hover update after a release read it later
    // without an event at hand.
    _pointer = e.position;
    Control* hit = control_at(e.position);
    // One bit per button: a button with value 2 gives 4. Capture lasts until all bits are clear.
    const int bit = 1 << static_cast<int>(e.button);

    if (e.kind == UiEvent::Kind::POINTER_BUTTON && e.pressed) {
        _hide_tooltip();
        _tooltip_suppressed = true;
        if (Popup* top = top_popup(); top && !_inside(top, hit)) {
            while (Popup* p = top_popup()) {
                // Closing stops at the first popup that contains the hit, so a press in a menu
                // closes a submenu stacked above it and leaves the menu open.
                if (_inside(p, hit)) break;
                _popups.pop_back();
                p->_closed_by_viewport();
            }
            return true;
        }
        // Only the first button sets the capture. A second button pressed during a drag goes to
        // the control that already holds the pointer, wherever the pointer is.
        if (_buttons_down == 0) _capture = hit;
        _buttons_down |= bit;
        if (hit && hit->focus_mode() != FocusMode::NONE) {
            hit->grab_focus();
        } else if (!hit && _focus.get()) {
            _set_focus(nullptr);
        }
        Control* target = _capture.get() ? _capture.get() : hit;
        return target && _deliver_up(target, e, true);
    }
    if (e.kind == UiEvent::Kind::POINTER_BUTTON) {
        // The target is read before the capture is dropped, so the control that got the press also
        // gets the release, even with the pointer outside it.
        Control* target = _capture.get() ? _capture.get() : hit;
        _buttons_down &= ~bit;
        if (_buttons_down == 0) _capture.reset();
        const bool used = target && _deliver_up(target, e, true);
        // Looked up again because the handler may have moved, hidden or removed controls, so the
        // earlier hit may be out of date.
        _update_hover(control_at(_pointer));
        return used;
    }
    if (e.kind == UiEvent::Kind::POINTER_MOTION) {
        Control* captured = _capture.get();
        // While one control holds the pointer, hover is either that control or nothing, so
        // dragging across other controls does not highlight them.
        _update_hover(captured ? (hit == captured ? captured : nullptr) : hit);
        Control* target = captured ? captured : hit;
        return target && _deliver_up(target, e, true);
    }
    return hit && _deliver_up(hit, e, true);  // wheel
}

bool UiViewport::_route_key(const UiEvent& e) {
    if (e.kind == UiEvent::Kind::KEY && e.pressed) _hide_tooltip();
    if (Popup* p = top_popup()) {
        NodeRef<Popup> ref = p;
        if (p->handle_input(e)) return true;
    }
    if (Control* f = _focus.get())
        if (_deliver_up(f, e, false)) return true;
    // Only key presses navigate; releases and text events skip this step. When no target is found,
    // the key stays unused and falls through to the modal.
    if (e.kind == UiEvent::Kind::KEY && e.pressed) {
        switch (e.key) {
            case UiKey::TAB:
                if (_move_focus(!e.modifiers.shift)) return true;
                break;
            case UiKey::LEFT: if (focus_toward(Side::LEFT)) return true; break;
            case UiKey::RIGHT: if (focus_toward(Side::RIGHT)) return true; break;
            case UiKey::UP: if (focus_toward(Side::TOP)) return true; break;
            case UiKey::DOWN: if (focus_toward(Side::BOTTOM)) return true; break;
            default: break;
        }
    }
    if (Control* m = top_modal()) {
        m->handle_input(e);
        return true;  // a modal dialog keeps the keyboard from what lies behind it
    }
    return false;
}

// Makes hit the hovered control, or clears hover on null. Any change restarts the tooltip delay
// and lifts the suppression set by a press, so after a click the tooltip stays away until the
// pointer enters another control.
void UiViewport::_update_hover(Control* hit) {
    if (hit == _hover.get()) return;
    Control* old = _hover.get();
    _hover = hit;
    _hide_tooltip();
    _hover_time = 0.0;
    _tooltip_suppressed = false;
    if (old) old->_set_hovered(false);
    // The old control's handler runs first and may change the hover itself; the check keeps a
    // control that is no longer hovered from being told that it is.
    if (hit && _hover.get() == hit) hit->_set_hovered(true);
    if (_hooks.set_cursor) _hooks.set_cursor(cursor_shape());
}

CursorShape UiViewport::cursor_shape() const {
    const Control* h = _hover.get();
    return h ? h->cursor_shape() : CursorShape::ARROW;
}

// --- focus ------------------------------------------------------------------

bool UiViewport::_inside(const Control* scope, const Control* c) const {
    return scope && c && (scope == c || scope->is_ancestor_of(c));
}

// Sets or, with null, releases the keyboard focus. A control is refused when it is outside this
// tree, not visible, or outside the topmost modal; releasing is not subject to these checks.
// Answers true when c already has the focus, without emitting anything.
bool UiViewport::_set_focus(Control* c) {
    if (c) {
        if (!c->is_inside_tree() || c->tree() != tree() || !c->is_visible_in_tree()) return false;
        if (Control* m = top_modal(); m && !_inside(m, c)) return false;
    }
    Control* old = _focus.get();
    if (old == c) return true;
    // Stored before the notifications, so handlers that ask for the owner see the new one. If the
    // old owner's handler moves the focus again, c is not told it gained it, and the signal
    // carries whoever owns it by then.
    _focus = c;
    if (old) old->_focus_changed(false);
    if (c && _focus.get() == c) c->_focus_changed(true);
    focus_changed.emit(_focus.get());
    return true;
}

// Lists the controls that keyboard navigation may reach, in tree order, which is also the Tab
// order. Hidden items and layers are skipped with their subtrees. Only FocusMode::ALL counts here,
// whereas a pointer press focuses a control in any mode but NONE.
std::vector<Control*> UiViewport::_focusables() const {
    std::vector<Control*> out;
    if (!tree()) return out;
    const Control* scope = top_modal();
    const std::function<void(Node*)> walk = [&](Node* n) {
        for (const auto& child : n->children()) {
            Node* c = child.get();
            if (auto* layer = dynamic_cast<CanvasLayer*>(c); layer && !layer->is_visible()) continue;
            if (auto* item = dynamic_cast<CanvasItem*>(c); item && !item->is_visible()) continue;
            if (auto* control = dynamic_cast<Control*>(c)) {
                if (control->focus_mode() == FocusMode::ALL && control->is_focus_enabled() &&
                    (!scope || _inside(scope, control)))
                    out.push_back(control);
            }
            walk(c);
        }
    };
    walk(tree()->root());
    return out;
}

Control* UiViewport::next_focus(Control* from, bool forward) const {
    const std::vector<Control*> list = _focusables();
    if (from) {
        Control* explicit_next = forward ? from->focus_next() : from->focus_previous();
        // An explicit neighbor counts only while it is in the list, so a hidden one, or one
        // outside the modal, gives way to tree order.
        if (explicit_next && std::find(list.begin(), list.end(), explicit_next) != list.end()) return explicit_next;
    }
    if (list.empty()) return nullptr;
    auto it = std::find(list.begin(), list.end(), from);
    // Without a starting control, or with one not in the list, forward begins at the first entry
    // and backward at the last.
    if (it == list.end()) return forward ? list.front() : list.back();
    const std::size_t i = static_cast<std::size_t>(it - list.begin());
    const std::size_t n = list.size();
    // Wraps at both ends. Adding n before subtracting keeps the unsigned index from going below
    // zero: with n = 3 and i = 0, backward gives (0 + 3 - 1) % 3 = 2.
    return list[forward ? (i + 1) % n : (i + n - 1) % n];
}

Control* UiViewport::neighbor_focus(Control* from, Side side) const {
    if (!from) return nullptr;
    const std::vector<Control*> list = _focusables();
    if (Control* explicit_n = from->focus_neighbor(side))
        if (std::find(list.begin(), list.end(), explicit_n) != list.end()) return explicit_n;
    const Vector2 dir = direction_of(side);
    const Vector2 origin = centre_of(*from);
    Control* best = nullptr;
    float best_score = 0.0f;
    for (Control* c : list) {
        if (c == from) continue;
        const Vector2 v = centre_of(*c) - origin;
        const float along = v.dot(dir);
        // Controls level with or behind the origin are left out, so there is no wrapping in this
        // direction.
        if (along <= 0.0f) continue;
        const float across = std::abs(v.cross(dir));
        // Sideways distance counts double, so the control straight ahead
        // wins over a nearer one off to the side.
        const float score = along + 2.0f * across;
        if (!best || score < best_score) {
            best = c;
            best_score = score;
        }
    }
    return best;
}

bool UiViewport::_move_focus(bool forward) {
    Control* from = _focus.get();
    Control* to = next_focus(from, forward);
    // With a single focusable control the search returns that same control; answering false leaves
    // the key unused.
    if (!to || to == from) return false;
    return _set_focus(to);
}

bool UiViewport::focus_toward(Side side) {
    Control* from = _focus.get();
    Control* to = neighbor_focus(from, side);
    if (!to || to == from) return false;
    return _set_focus(to);
}

// --- popups and modals --------------------------------------------------------

Popup* UiViewport::top_popup() const {
    // Searched from the back, the most recently opened first, passing over references whose popup
    // is gone.
    for (auto it = _popups.rbegin(); it != _popups.rend(); ++it)
        if (Popup* p = it->get()) return p;
    return nullptr;
}

std::size_t UiViewport::open_popup_count() const {
    return static_cast<std::size_t>(
        std::count_if(_popups.begin(), _popups.end(), [](const NodeRef<Popup>& p) { return p.get() != nullptr; }));
}

void UiViewport::_open_popup(Popup* p) {
    // Removing it first means reopening a popup moves it to the top instead of listing it twice.
    _forget_popup(p);
    _popups.emplace_back(p);
}

void UiViewport::_forget_popup(Popup* p) {
    _popups.erase(std::remove_if(_popups.begin(), _popups.end(),
                                 [p](const NodeRef<Popup>& r) { return !r.get() || r.get() == p; }),
                  _popups.end());
}

void UiViewport::push_modal(Control* m) {
    if (!m) return;
    // A modal pushed again moves to the top and is not listed twice.
    pop_modal(m);
    _modals.emplace_back(m);
    // Focus behind the new modal is released, since _set_focus would refuse it from now on. The
    // modal does not receive the focus here.
    if (Control* f = _focus.get(); f && !_inside(m, f)) _set_focus(nullptr);
    while (Popup* p = top_popup()) {
        if (_inside(m, p)) break;
        _popups.pop_back();
        p->_closed_by_viewport();
    }
}

void UiViewport::pop_modal(Control* m) {
    _modals.erase(std::remove_if(_modals.begin(), _modals.end(),
                                 [m](const NodeRef<Control>& r) { return !r.get() || r.get() == m; }),
                  _modals.end());
}

Control* UiViewport::top_modal() const {
    for (auto it = _modals.rbegin(); it != _modals.rend(); ++it)
        if (Control* c = it->get()) return c;
    return nullptr;
}

void UiViewport::_control_hidden(Control* c) { _control_leaving(c); }

// Drops whatever state refers to c or its descendants, for a control that is hidden or leaves the
// tree. Focus and hover go through their setters, so the controls and listeners are notified; the
// capture and the modal entries are removed silently.
void UiViewport::_control_leaving(Control* c) {
    if (Control* f = _focus.get(); f && _inside(c, f)) _set_focus(nullptr);
    if (Control* h = _hover.get(); h && _inside(c, h)) _update_hover(nullptr);
    if (Control* cap = _capture.get(); cap && _inside(c, cap)) _capture.reset();
    // Closing a popup hides it, which comes back here: take the ones to
    // close out of the list first, then close them.
    std::vector<NodeRef<Popup>> closing;
    for (auto it = _popups.begin(); it != _popups.end();) {
        Popup* p = it->get();
        if (p && _inside(c, p)) {
            closing.push_back(*it);
            it = _popups.erase(it);
        } else {
            ++it;
        }
    }
    // References and not raw pointers are kept, because closing one popup may destroy another in
    // the list.
    for (const NodeRef<Popup>& ref : closing) {
        Popup* p = ref.get();
        if (!p) continue;
        // A popup that is already hidden gets no closing call; its open flag and its signal are
        // dealt with directly.
        if (p->is_visible()) {
            p->_closed_by_viewport();
        } else {
            p->_open = false;
            p->popup_hidden.emit();
        }
    }
    _modals.erase(std::remove_if(_modals.begin(), _modals.end(),
                                 [&](const NodeRef<Control>& r) { return !r.get() || _inside(c, r.get()); }),
                  _modals.end());
}

// --- tooltip ----------------------------------------------------------------

bool UiViewport::tooltip_visible() const {
    const TooltipPanel* p = _tooltip_panel.get();
    return _tooltip_shown && p && p->is_visible();
}

void UiViewport::_hide_tooltip() {
    _tooltip_shown = false;
    _tooltip_text.clear();
    if (TooltipPanel* p = _tooltip_panel.get()) p->hide();
}

void UiViewport::_show_tooltip(const std::string& text) {
    TooltipPanel* panel = _tooltip_panel.get();
    if (!panel) return;
    _tooltip_text = text;
    _tooltip_shown = true;
    panel->set_text(text);
    panel->show();
    const Vector2 size = panel->combined_minimum_size();
    const Vector2 limit = logical_size();
    Vector2 at = _pointer + Vector2{TooltipPanel::POINTER_OFFSET_X, TooltipPanel::POINTER_OFFSET_Y};
    // Too far right, the panel slides left to the edge: with limit 1280, width 200 and at.x 1150
    // it lands at 1080. Too low, it flips above the pointer instead of sliding over it: with the
    // pointer at y 700 and height 40 it starts at 658. Neither coordinate is pushed below 0.
    if (at.x + size.x > limit.x) at.x = std::max(0.0f, limit.x - size.x);
    if (at.y + size.y > limit.y) at.y = std::max(0.0f, _pointer.y - size.y - 2.0f);
    panel->set_anchors_preset(LayoutPreset::TOP_LEFT);
    panel->set_offsets(at.x, at.y, at.x + size.x, at.y + size.y);
    // The frame's layout has already run when on_process gets here, so the panel is laid out now
    // to appear at its new place and size at once.
    panel->update_layout();
}

void UiViewport::on_process(double delta) {
    // Runs before the tooltip lookup so that to_local uses this frame's positions.
    update_layout();
    Control* h = _hover.get();
    if (!h || _buttons_down != 0 || _tooltip_suppressed) {
        if (_tooltip_shown) _hide_tooltip();
        return;
    }
    const std::string text = h->tooltip_at(to_local(*h, _pointer));
    if (text.empty()) {
        if (_tooltip_shown) _hide_tooltip();
        // Over a spot without text the delay starts again, so time spent there does not count
        // toward the next tooltip.
        _hover_time = 0.0;
        return;
    }
    if (_tooltip_shown) {
        // Once a tooltip is up, a new text replaces it without another delay, as when moving
        // between the cells of one control.
        if (text != _tooltip_text) _show_tooltip(text);
        return;
    }
    // With frames of 0.2 s and a delay of 0.5 the tooltip appears on the third frame, at 0.6.
    _hover_time += delta;
    if (_hover_time >= TOOLTIP_DELAY) _show_tooltip(text);
}

// --- window -----------------------------------------------------------------

void UiViewport::set_fullscreen(bool on) {
    // Remembered for is_fullscreen, which falls back to it when no hook can report the window's
    // state.
    _fullscreen = on;
    if (_hooks.set_fullscreen) _hooks.set_fullscreen(on);
}

bool UiViewport::is_fullscreen() const { return _hooks.is_fullscreen ? _hooks.is_fullscreen() : _fullscreen; }

std::string UiViewport::clipboard() const { return _hooks.get_clipboard ? _hooks.get_clipboard() : _local_clipboard; }

void UiViewport::set_clipboard(const std::string& text) {
    // The local copy lets copy and paste work inside the program when there are no clipboard
    // hooks.
    _local_clipboard = text;
    if (_hooks.set_clipboard) _hooks.set_clipboard(text);
}

void UiViewport::start_text_input(Rect2 caret) {
    _text_input = true;
    if (_hooks.start_text_input)
        _hooks.start_text_input({_mapping.to_window(caret.position), caret.size * _mapping.scale});
}

void UiViewport::stop_text_input() {
    // A repeated stop does not reach the hook.
    if (!_text_input) return;
    _text_input = false;
    if (_hooks.stop_text_input) _hooks.stop_text_input();
}

}  // namespace qel
