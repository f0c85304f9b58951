#pragma once
// The match's on-screen controls for a touch screen: buttons to walk, jump,
// cancel, switch unit, open the menu and cast, a power slider in place of
// holding fire, one-finger aiming with a lifted point, one-finger panning
// and two-finger zoom of the camera.
//
// What reaches the match: as the sample's touch source, the fire state
// (take_fire, taps queued) and the pointer (pointer_world); held buttons
// press input actions, which the sample reads as action bits; "cycle" and
// "cast" are queued as commands. Panning, zoom, the menu button, the
// retarget toggle, the pending homing point and the charge preview are
// presentation only.
//
// Leaving, the overlay unregisters itself as the touch source (when it is
// the registered one), lets go of every held button and puts the router's
// mouse-to-touch emulation back as it found it.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/InputDevice.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/Rect2.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputRouter.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Game;
class GameCamera;
class InputMap;
class InputRouter;
class LocalInput;
class Node;

class TouchControls : public CanvasItem, public TouchSource {
public:
    static constexpr const char* ENV = "QEL_TOUCH";
    static constexpr int FLASH_ID = 10;
    static constexpr int FULL_INCREMENTS = 600;

    // QEL_TOUCH set and not empty: on unless "0". Otherwise the "touch" entry
    // of section "ui" of the settings: "on", "off", or anything else (the
    // default "auto") for on exactly on a mobile device.
    static bool wanted();
    static double hud_scale_for(Vector2 window);
    static double zoom_for(Vector2 window);
    // The slider's position, kept for the whole process.
    static double power_frac;

    enum class Mode { NONE, AIM, HOLD, TARGET, PAN, PINCH };
    struct Button {
        std::string id;
        Vector2 centre;
        float radius = 0;
        std::string action;  // held action, "" for none
        std::string glyph;
        Vector2 home;
    };

    TouchControls();
    ~TouchControls() override;

    // The match's side, each with the offline answer unset.
    Game* game = nullptr;
    GameCamera* camera = nullptr;
    LocalInput* local = nullptr;
    InputMap* input_map = nullptr;
    // This machine drives the seat to move (offline: it is not a bot).
    std::function<bool()> local_input;
    // The pause menu opens or closes.
    std::function<void()> toggle_menu;
    std::function<bool()> menu_open;
    // The HUD's familiar circle in overlay pixels (x, y, radius).
    std::function<std::array<float, 3>()> familiar_circle;
    // The unit's charge preview (the active unit's ui_charge).
    std::function<void(bool on, double power)> charge_preview;
    // The display's safe area in window pixels (clear of notches and rounded
    // corners) and the window's size in pixels. On a mobile device the
    // buttons keep inside it; unset, none or not mobile: the whole overlay.
    std::function<std::optional<Rect2>()> safe_area;
    std::function<Vector2()> window_pixels;
    // The safe area in overlay pixels: the display's, scaled from window
    // pixels to the overlay and cut to it, on a mobile device; else the overlay.
    static Rect2 safe_rect_for(std::optional<Rect2> window_safe, Vector2 window, Vector2 overlay, bool mobile);
    Rect2 safe_rect() const;

    // Registers as the touch source and turns on mouse-to-touch emulation.
    void attach(LocalInput& input, InputRouter* router, bool mobile);
    void detach();

    // --- TouchSource ---
    bool take_fire() override;
    Vec2 pointer_world() override;

    void set_size(Vector2 size);
    Vector2 size() const { return _size; }
    float right_column_width() const;
    // The width at the right edge that the right-hand controls may take (the
    // menu and cycle column, the jump, cast and retarget buttons within their
    // reach, the slider's grab area and its label), with a small gap: what a
    // panel at the top right keeps clear of, so that none of them is covered.
    float right_side_width() const;
    const std::vector<Button>& buttons() const { return _buttons; }
    const Button* button(const std::string& id) const;
    Rect2 slider_rect() const { return _slider; }

    // States asked of the match.
    bool pick_open() const;
    bool picking_point() const;
    bool slider_shown() const;
    bool click_cast() const;
    bool needs_aim() const;
    bool arrow_spell() const;
    bool flash_spell() const;
    bool shown(const std::string& id) const;

    // The passes: before the widgets, and for touches nothing else took.
    bool first_pass(InputEvent& event);
    bool second_pass(InputEvent& event);
    // Every frame.
    void frame();
    void cast_step();
    int64_t increments() const;
    static int64_t full_increments(const std::function<double(int64_t)>& charge_power);

    Mode mode() const { return _mode; }
    Vector2 pointer{0, 0};
    bool aimed() const { return _aimed; }
    std::optional<Vector2> homing_target() const { return _homing; }
    // The match's view of the arrow's homing point, renewed every frame: the
    // homing target while the slider shows for an arrow spell, else none.
    // (World pixels; what the targeted reticle reads.)
    std::optional<Vector2> arrow_target_view() const { return _arrow_target_view; }
    bool retarget() const { return _retarget; }
    bool far_flash() const { return _far; }
    float left_shift() const { return _shift; }
    Vector2 lift() const;
    bool held_fire() const { return _held_fire; }
    size_t queued_fire() const { return _fire_queue.size(); }

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;
    void on_exit_tree() override;

private:
    void _layout();
    void _keep_clear();
    void _press(const std::string& id);
    void _release(const std::string& id);
    const Button* _hit_button(Vector2 at) const;
    void _set_power(float y);
    bool _started() const;
    bool _driving() const;
    Vector2 _screen_to_world(Vector2 at) const;
    void _draw_button(CanvasCommandList& c, const Button& b) const;
    void _draw_slider(CanvasCommandList& c) const;
    void _draw_leash(CanvasCommandList& c) const;
    void _label(CanvasCommandList& c, const std::string& text, Vector2 centre, float r, bool gold, bool lit,
                float alpha) const;

    Vector2 _size{0, 0};
    std::vector<Button> _buttons;
    std::map<int, std::string> _finger_button;
    std::map<std::string, int> _button_fingers;
    std::map<int, Vector2> _touches;
    int _primary = -1;
    Mode _mode = Mode::NONE;
    float _pinch_dist = 1;
    float _pinch_zoom = 1;
    Rect2 _slider;
    int _slider_finger = -1;
    bool _was_slider = false;
    bool _was_click_cast = false;
    bool _aimed = false;
    bool _held_fire = false;
    std::vector<bool> _fire_queue;
    const Node* _previewed = nullptr;
    int64_t _full = 0;
    std::optional<Vector2> _homing;
    std::optional<Vector2> _arrow_target_view;
    bool _retarget = false;
    Vector2 _primary_pos;
    bool _lifted = false;
    bool _far = false;
    float _shift = -1;
    double _clock = 0;
    LocalInput* _registered = nullptr;
    ObjectRef<InputRouter> _router;
    bool _mobile = false;
    bool _router_emulated_before = false;
};

}  // namespace qel
