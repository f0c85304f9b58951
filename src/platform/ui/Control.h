#pragma once
// The base of every widget: a rectangle placed by anchors and offsets inside
// its parent control (or the viewport), or by its parent container.
//
// Placement: each edge is anchor × parent size + offset. When that gives less
// than the combined minimum size (the larger of the custom minimum and the
// widget's own), the grow direction says which edge moves. Children of a
// Container ignore their anchors: the container places them by their size
// flags.
//
// Minimum sizes are cached and invalidated upward (update_minimum_size), so a
// whole layout pass asks each control once. Layout itself runs top-down from
// UiViewport::update_layout every frame, or from update_layout() here.
//
// Input: the viewport finds the control under the pointer (mouse filter not
// IGNORE, inside every clipping ancestor), gives it the event, and passes it
// up to the parent while the control's filter is PASS and nobody used it.
// Keys go to the control with keyboard focus, then its ancestors.
//
// Theme items are looked up in the control's overrides, then the themes of it
// and its ancestors (type variation first, then the widget's own type), then
// the project theme, then the built-in default theme.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/Rect2.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Signal.h"
#include "platform/ui/StyleBox.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiTypes.h"

namespace qel {

class UiViewport;

enum class MouseFilter : std::uint8_t { STOP = 0, PASS = 1, IGNORE = 2 };
// CLICK: focus by pointer only; ALL: also by keyboard navigation.
enum class FocusMode : std::uint8_t { NONE = 0, CLICK = 1, ALL = 2 };
enum class GrowDirection : std::uint8_t { BEGIN = 0, END = 1, BOTH = 2 };
enum class LayoutPreset : std::uint8_t {
    TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT,
    CENTER_LEFT, CENTER_TOP, CENTER_RIGHT, CENTER_BOTTOM, CENTER,
    LEFT_WIDE, TOP_WIDE, RIGHT_WIDE, BOTTOM_WIDE, VCENTER_WIDE, HCENTER_WIDE, FULL_RECT,
};

struct SizeFlags {
    static constexpr int SHRINK_BEGIN = 0;
    static constexpr int FILL = 1;
    static constexpr int EXPAND = 2;
    static constexpr int EXPAND_FILL = FILL | EXPAND;
    static constexpr int SHRINK_CENTER = 4;
    static constexpr int SHRINK_END = 8;
};

class Control : public CanvasItem {
public:
    explicit Control(std::string name = "Control");
    ~Control() override;

    // --- placement ---------------------------------------------------------
    float anchor(Side side) const { return _anchor[side_index(side)]; }
    void set_anchor(Side side, float value);
    float offset(Side side) const { return _offset[side_index(side)]; }
    void set_offset(Side side, float value);
    void set_offsets(float left, float top, float right, float bottom);
    void set_anchors_preset(LayoutPreset preset);
    // Offsets for the preset's anchors around the current (at least minimum)
    // size, `margin` in from the edges it touches.
    void set_offsets_preset(LayoutPreset preset, float margin = 0.0f);
    void set_anchors_and_offsets_preset(LayoutPreset preset, float margin = 0.0f);
    void set_grow_horizontal(GrowDirection g) { _grow_h = g; }
    void set_grow_vertical(GrowDirection g) { _grow_v = g; }
    GrowDirection grow_horizontal() const { return _grow_h; }
    GrowDirection grow_vertical() const { return _grow_v; }

    // Position in the parent item and size, as the last layout left them.
    Vector2 position() const { return _position; }
    Vector2 size() const { return _size; }
    Rect2 rect() const { return {_position, _size}; }
    // In the canvas of this control (its layer's space).
    Vector2 global_position() const;
    Rect2 global_rect() const { return {global_position(), _size}; }
    // Moves / resizes now by changing the offsets (anchors stay).
    void set_position(Vector2 p);
    void set_size(Vector2 s);

    // --- minimum size and size flags --------------------------------------
    void set_custom_minimum_size(Vector2 s);
    Vector2 custom_minimum_size() const { return _custom_min; }
    // max(custom minimum, the widget's own minimum).
    Vector2 combined_minimum_size() const;
    // Call when what the minimum size depends on changes.
    void update_minimum_size();

    void set_h_size_flags(int flags);
    void set_v_size_flags(int flags);
    int h_size_flags() const { return _h_flags; }
    int v_size_flags() const { return _v_flags; }
    void set_stretch_ratio(float ratio);
    float stretch_ratio() const { return _stretch_ratio; }

    // --- behaviour --------------------------------------------------------
    void set_mouse_filter(MouseFilter f) { _mouse_filter = f; }
    MouseFilter mouse_filter() const { return _mouse_filter; }
    void set_focus_mode(FocusMode m);
    FocusMode focus_mode() const { return _focus_mode; }
    void set_cursor_shape(CursorShape c) { _cursor = c; }
    CursorShape cursor_shape() const { return _cursor; }
    void set_tooltip_text(std::string text) { _tooltip = std::move(text); }
    const std::string& tooltip_text() const { return _tooltip; }
    // The tooltip for a point in local space (the text by default).
    virtual std::string tooltip_at(Vector2 local) const;
    void set_clip_contents(bool clip);
    bool clip_contents() const { return _clip_contents; }
    // Whether a local point hits this control (its rectangle by default).
    virtual bool has_point(Vector2 local) const;

    // --- theme ------------------------------------------------------------
    void set_theme(ThemeRef theme);
    const ThemeRef& theme() const { return _theme; }
    void set_theme_type_variation(std::string variation);
    const std::string& theme_type_variation() const { return _variation; }
    // The theme type of this widget class ("Button", "Label"...).
    virtual std::string_view theme_class() const { return "Control"; }

    void add_theme_color_override(std::string_view name, Color c);
    void add_theme_constant_override(std::string_view name, int v);
    void add_theme_font_override(std::string_view name, FontHandle f);
    void add_theme_font_size_override(std::string_view name, int size);
    void add_theme_stylebox_override(std::string_view name, StyleBoxRef box);
    void remove_theme_overrides();
    // Whether this control itself carries the override (not its themes).
    bool has_theme_color_override(std::string_view name) const;
    bool has_theme_stylebox_override(std::string_view name) const;

    // `type` empty: this control's variation and class. Missing items give
    // white, 0, the default font, the default size and an empty box.
    Color get_theme_color(std::string_view name, std::string_view type = {}) const;
    int get_theme_constant(std::string_view name, std::string_view type = {}) const;
    FontHandle get_theme_font(std::string_view name, std::string_view type = {}) const;
    int get_theme_font_size(std::string_view name, std::string_view type = {}) const;
    StyleBoxRef get_theme_stylebox(std::string_view name, std::string_view type = {}) const;
    bool has_theme_stylebox(std::string_view name, std::string_view type = {}) const;
    FontHandle get_theme_default_font() const;
    int get_theme_default_font_size() const;

    // --- focus ------------------------------------------------------------
    // False when the control cannot take focus (mode NONE, not in a tree
    // with a viewport, hidden, or outside an open modal dialog).
    bool grab_focus();
    void release_focus();
    bool has_focus() const;
    // Disabled widgets answer false and are skipped by navigation.
    virtual bool is_focus_enabled() const { return true; }
    void set_focus_neighbor(Side side, Control* c) { _neighbor[side_index(side)] = c; }
    Control* focus_neighbor(Side side) const { return _neighbor[side_index(side)].get(); }
    void set_focus_next(Control* c) { _focus_next = c; }
    void set_focus_previous(Control* c) { _focus_previous = c; }
    Control* focus_next() const { return _focus_next.get(); }
    Control* focus_previous() const { return _focus_previous.get(); }

    // --- input ------------------------------------------------------------
    bool is_hovered() const { return _hovered; }
    // Marks the event being handled as used.
    void accept_event();
    // Runs the gui_input signal and the widget's handler; true when used.
    bool handle_input(const UiEvent& local_event);

    // --- tree -------------------------------------------------------------
    Control* parent_control() const;
    UiViewport* viewport() const;
    // Lays out this control (from its parent's size unless a container
    // placed it) and everything under it.
    void update_layout();
    // The clip rectangle in local space the last layout found (ancestors
    // that clip, and this control when it clips), none when unclipped.
    const std::optional<Rect2>& clip_rect() const { return _clip_rect; }

    Transform2D local_transform() const override { return Transform2D::translation(_position); }

    Signal<> resized;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<const UiEvent&> gui_input;

protected:
    virtual Vector2 _minimum_size() const { return {}; }
    virtual bool _gui_input(const UiEvent& event) {
        (void)event;
        return false;
    }
    virtual void _draw(CanvasCommandList& canvas) { (void)canvas; }
    virtual void _on_resized() {}
    virtual void _on_theme_changed() {}
    virtual void _on_focus_changed(bool focused) { (void)focused; }
    virtual void _on_hover_changed(bool hovered) { (void)hovered; }
    // Containers place their children here.
    virtual void _sort_children() {}

    // Sets the rectangle as a parent container decides it.
    void _set_rect(Vector2 position, Vector2 size);

    void on_draw(CanvasCommandList& canvas) final;
    void on_enter_tree() override;
    void on_exit_tree() override;
    void on_children_changed() override;

private:
    friend class UiViewport;
    friend class Container;

    struct Overrides;
    Overrides& _overrides_for_edit();
    void _override_changed();
    template <typename T, typename Getter>
    const T* _lookup(std::string_view name, std::string_view type, Getter get) const;
    // The themes of this control and its ancestors, nearest first. Kept
    // until the theme of one of them changes, the control enters a tree or
    // its parent changes.
    const std::vector<ThemeRef>& _themes() const;
    void _theme_changed_recursive();
    void _refresh_theme();
    void _place_from_anchors(Vector2 parent_size);
    void _layout_children(const std::optional<Rect2>& parent_clip);
    // Lays out the controls found under a node that is not a control (a
    // canvas layer, a plain node): each is placed against the viewport.
    static void _layout_detached(Node* node);
    void _set_clip(std::optional<Rect2> clip);
    void _set_hovered(bool h);
    void _focus_changed(bool focused);
    void _offsets_from_rect(Vector2 position, Vector2 size, Vector2 parent_size);
    Vector2 _parent_size() const;
    bool _managed_by_parent() const;

    std::array<float, 4> _anchor{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 4> _offset{0.0f, 0.0f, 0.0f, 0.0f};
    GrowDirection _grow_h = GrowDirection::END;
    GrowDirection _grow_v = GrowDirection::END;
    Vector2 _position;
    Vector2 _size;
    Vector2 _custom_min;
    mutable std::optional<Vector2> _min_cache;
    int _h_flags = SizeFlags::FILL;
    int _v_flags = SizeFlags::FILL;
    float _stretch_ratio = 1.0f;

    MouseFilter _mouse_filter = MouseFilter::STOP;
    FocusMode _focus_mode = FocusMode::NONE;
    CursorShape _cursor = CursorShape::ARROW;
    std::string _tooltip;
    bool _clip_contents = false;
    std::optional<Rect2> _clip_rect;
    bool _hovered = false;

    ThemeRef _theme;
    std::string _variation;
    std::unique_ptr<Overrides> _overrides;
    mutable std::vector<ThemeRef> _theme_chain;
    mutable const Node* _theme_chain_parent = nullptr;
    mutable bool _theme_chain_valid = false;

    std::array<NodeRef<Control>, 4> _neighbor;
    NodeRef<Control> _focus_next;
    NodeRef<Control> _focus_previous;
};

}  // namespace qel
