#pragma once
// The widget toolkit's link to one scene tree and its window: logical size
// and content scale, layout of every top control, routing of pointer and
// keyboard events, keyboard focus and its navigation, hover and cursor,
// tooltips, open popups and modal dialogs, and the window hooks (full
// screen, text input and IME, clipboard).
//
// It lives as the singleton "UiViewport" of its tree (install), so any
// control in the tree finds it. Every frame it lays out the controls (its
// frame callback runs last) and times tooltips.
//
// Routing order for a pointer press: an open popup that the press misses is
// closed and the press used up; otherwise the control under the pointer (see
// Control) gets it, takes focus when it accepts focus by click, and keeps the
// pointer until every button is up. A press on no control releases keyboard
// focus. Keys go to the topmost open popup, else the focus owner and its
// ancestors; unused Tab and arrow keys move focus; unused keys then reach the
// topmost modal dialog. push_event answers whether the interface used the
// event, so the game takes only what the interface left.
//
// With a window, one frame goes: window events to push_event (SdlUiEvents
// turns SDL's into UiEvents; UiInputBridge does the same for the input
// router's events), then the tree's frame (layout runs last), then
// CanvasFrameBuilder::build and the renderer, placed by mapping() (the
// backend's GlWindowHooks connects the frame loop to it).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/ContentScale.h"
#include "platform/ui/Control.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/WindowHooks.h"

namespace qel {

class CanvasLayer;
class Popup;
class SceneTree;
class TooltipPanel;

class UiViewport : public Node {
public:
    static constexpr const char* NAME = "UiViewport";
    static constexpr double TOOLTIP_DELAY = 0.5;
    static constexpr int TOOLTIP_LAYER = 1024;
    static constexpr int MAX_LAYOUT_PASSES = 3;

    UiViewport();
    ~UiViewport() override;

    // The tree's viewport, made and added as a singleton when missing.
    static UiViewport* install(SceneTree& tree, Vector2 window_size = {1280.0f, 720.0f});
    static UiViewport* of(const SceneTree& tree);

    // --- size -------------------------------------------------------------
    void set_window_size(Vector2 pixels);
    Vector2 window_size() const { return _window_size; }
    void set_content_scale(const ContentScale& scale);
    const ContentScale& content_scale() const { return _scale; }
    const ContentScale::Mapping& mapping() const { return _mapping; }
    Vector2 logical_size() const { return _mapping.logical_size; }
    Signal<Vector2> size_changed;    // the new logical size
    Signal<Vector2> window_resized;  // the new window size in pixels
    // Themes are shared values: after changing one in place (retinting,
    // rescaling its fonts), call this so every control drops what it
    // measured and redraws.
    void refresh_themes();

    // --- layout and events ------------------------------------------------
    // Lays out every control whose parent is not a control (and every top
    // level one) against the logical size; repeats while minimum sizes
    // change (wrapping text), at most MAX_LAYOUT_PASSES times.
    void update_layout();
    // Pointer positions in window pixels. True when the interface used it.
    bool push_event(const UiEvent& event);
    // The control that would take a pointer event at a logical point; none
    // outside the logical area.
    Control* control_at(Vector2 logical) const;
    // A logical point in a control's local space.
    static Vector2 to_local(const Control& control, Vector2 logical);

    // --- focus ------------------------------------------------------------
    Signal<Control*> focus_changed;  // the new owner, null when released
    Control* focus_owner() const { return _focus.get(); }
    bool has_focus_owner() const { return _focus.get() != nullptr; }
    bool focus_next() { return _move_focus(true); }
    bool focus_previous() { return _move_focus(false); }
    bool focus_toward(Side side);
    // The control keyboard navigation would go to; null when none.
    Control* next_focus(Control* from, bool forward) const;
    Control* neighbor_focus(Control* from, Side side) const;

    // --- hover, popups, modals, tooltip -----------------------------------
    Control* hovered() const { return _hover.get(); }
    CursorShape cursor_shape() const;
    Popup* top_popup() const;
    std::size_t open_popup_count() const;
    void push_modal(Control* modal);
    void pop_modal(Control* modal);
    Control* top_modal() const;
    bool tooltip_visible() const;
    const std::string& tooltip_text() const { return _tooltip_text; }
    TooltipPanel* tooltip_panel() const { return _tooltip_panel.get(); }

    // --- window -----------------------------------------------------------
    WindowHooks& hooks() { return _hooks; }
    void set_fullscreen(bool on);
    bool is_fullscreen() const;
    void toggle_fullscreen() { set_fullscreen(!is_fullscreen()); }
    std::string clipboard() const;
    void set_clipboard(const std::string& text);
    // `caret` in logical units; the hook gets window pixels.
    void start_text_input(Rect2 caret);
    void stop_text_input();
    bool text_input_active() const { return _text_input; }

    // Used by Control and Popup.
    bool _set_focus(Control* control);
    void _control_hidden(Control* control);
    void _control_leaving(Control* control);
    void _open_popup(Popup* popup);
    void _forget_popup(Popup* popup);
    static void _note_minimum_size_change() { ++s_min_size_epoch; }

protected:
    void on_ready() override;
    void on_process(double delta) override;

private:
    struct Candidate {
        Control* control;
        int layer_index;
        int z;
        long order;
    };
    struct HitWalk {
        Vector2 point;  // in the current layer's space
        std::vector<Candidate> hits;
        long order = 0;
    };
    // Walks the tree once, carrying each item's transform down, and keeps
    // only the controls that contain the point.
    void _collect_hits(Node* node, const CanvasLayer* layer, Vector2 layer_point, const Transform2D* parent_transform,
                       HitWalk& walk) const;
    std::vector<Control*> _focusables() const;
    bool _move_focus(bool forward);
    bool _route_pointer(const UiEvent& event);
    bool _route_key(const UiEvent& event);
    bool _deliver_up(Control* from, const UiEvent& event, bool pointer);
    void _update_hover(Control* hit);
    void _hide_tooltip();
    void _show_tooltip(const std::string& text);
    bool _inside(const Control* scope, const Control* c) const;

    static inline long s_min_size_epoch = 0;

    Vector2 _window_size{1280.0f, 720.0f};
    ContentScale _scale;
    ContentScale::Mapping _mapping;
    WindowHooks _hooks;

    NodeRef<Control> _focus;
    NodeRef<Control> _hover;
    NodeRef<Control> _capture;
    int _buttons_down = 0;
    Vector2 _pointer;
    std::vector<NodeRef<Popup>> _popups;
    std::vector<NodeRef<Control>> _modals;

    NodeRef<CanvasLayer> _tooltip_layer;
    NodeRef<TooltipPanel> _tooltip_panel;
    std::string _tooltip_text;
    double _hover_time = 0.0;
    bool _tooltip_shown = false;
    bool _tooltip_suppressed = false;

    std::string _local_clipboard;
    bool _fullscreen = false;
    bool _text_input = false;
};

}  // namespace qel
