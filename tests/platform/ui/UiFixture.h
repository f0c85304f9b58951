/*
 * Drives the widgets as the running program would: the helpers push pointer, key and text events
 * into the viewport and return whether something used them. Controls made with add() hang under
 * the root control, and layout() has to run before events or checks that depend on their places.
 * The tree owns the controls, so the pointers held here and in the tests are valid only while it
 * lives.
 */
#pragma once
// A scene tree with a viewport of 800 x 600 and a full-screen root control
// whose theme sets the default font size to 10, so the fixed monospace
// metric gives 6 px per character and 10 px lines (8 above the baseline).

#include <memory>

#include <gtest/gtest.h>

#include "platform/gfx/CanvasItem.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Control.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UiViewport.h"

namespace qel::test {

class UiFixture : public ::testing::Test {
protected:
    static constexpr float CHAR_W = 6.0f;
    static constexpr float LINE_H = 10.0f;

    UiFixture() {
        vp = UiViewport::install(tree, {800.0f, 600.0f});
        auto theme = std::make_shared<Theme>();
        theme->set_default_font_size(10);
        base_theme = theme;
        auto s = std::make_unique<Control>("Screen");
        s->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        // The root control covers the whole viewport. If it took the mouse, a miss would look like
        // a hit and no event would come back unused.
        s->set_mouse_filter(MouseFilter::IGNORE);
        s->set_theme(theme);
        screen = tree.root()->add(std::move(s));
    }

    template <typename T, typename... A>
    T* add(A&&... args) {
        return screen->make_child<T>(std::forward<A>(args)...);
    }

    void layout() { vp->update_layout(); }
    bool move(Vector2 at) { return vp->push_event(UiEvent::motion(at)); }
    bool press(Vector2 at) { return vp->push_event(UiEvent::button_event(at, true)); }
    bool release(Vector2 at) { return vp->push_event(UiEvent::button_event(at, false)); }
    bool click(Vector2 at) {
        // Moves first, as a real mouse does, so that the control is hovered before it is pressed.
        move(at);
        const bool a = press(at);
        const bool b = release(at);
        // Both events have been sent by now, whichever was used. A direct press(at) || release(at)
        // would skip the release after a used press and leave the button held.
        return a || b;
    }
    bool key(UiKey k, KeyModifiers mods = {}) {
        const bool down = vp->push_event(UiEvent::key_event(k, true, mods));
        // The release is sent as well so that no key stays down, but its result is dropped:
        // callers learn only whether the press was used.
        vp->push_event(UiEvent::key_event(k, false, mods));
        return down;
    }
    bool ctrl(UiKey k) {
        KeyModifiers m;
        m.ctrl = true;
        return key(k, m);
    }
    bool shift(UiKey k) {
        KeyModifiers m;
        m.shift = true;
        return key(k, m);
    }
    bool type(const std::string& text) { return vp->push_event(UiEvent::text_input(text)); }
    // Runs frames of the tree (layout, tooltips).
    void frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) tree.run_frame_ticks(0, dt);
    }
    static const CanvasCommandList& drawn(CanvasItem& item) {
        // Forces a new recording even when nothing marked the item as changed. The list returned
        // belongs to the item, so a later call for the same item may replace what it holds.
        item.queue_redraw();
        item.update_drawing();
        return item.commands();
    }

    SceneTree tree;
    UiViewport* vp = nullptr;
    Control* screen = nullptr;
    std::shared_ptr<const Theme> base_theme;
};

}  // namespace qel::test
