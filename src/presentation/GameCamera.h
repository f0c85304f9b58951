#pragma once
// The match's one camera. It follows a target (the wendrel to move, a shot,
// a hurt or moving unit) with its own smoothing, lets a person take the view
// by hand (middle-button drag, wheel zoom, the four camera keys, a finger,
// the minimap) and keeps the view within one screen past the arena's sides
// and top and BELOW_FLOOR under it. Presentation only: nothing of it
// reaches the input sample.
//
// Smoothing moves the followed point toward the target by 3 x frame time
// of the way, capped at the whole way, so a long frame lands on the target
// instead of overshooting and swinging back.

#include <functional>
#include <optional>
#include <string_view>

#include "platform/gfx/Camera2D.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class InputMap;

class GameCamera : public Camera2D {
public:
    static constexpr double LERP_SPEED = 3.0;
    static constexpr float ZOOM_SPEED = 0.1f;
    static constexpr float ZOOM_MIN = 1.0f;
    static constexpr float ZOOM_MAX = 4.0f;
    static constexpr int BELOW_FLOOR = 64;
    static constexpr int KEY_STEP = 2;
    static constexpr int KEY_MAX = 16;
    static constexpr double KEY_FRAME = 1.0 / 50.0;
    static constexpr int KEY_STORE_STEPS = 8;
    static constexpr double CLEAR_OF_HIDDEN = 160.0;

    GameCamera();

    ObjectRef<Node> follow_target;
    bool manual = false;
    bool is_panning = false;
    Vector2 _follow_pos;

    // Seams to the match, each with a neutral answer when unset.
    // The director (pick_camera_focus); may call follow_auto.
    std::function<void()> pick_focus;
    // Whether the viewing side cannot see a node (smoke, night).
    std::function<bool(const Node&)> unseen;
    // Key scrolling is off: the chat line or a text field has the keys, the
    // pause menu is open.
    std::function<bool()> keys_blocked;
    // The shake the match's quakes give the view now (added as the view
    // offset every frame); unset: none.
    std::function<Vector2()> shake;
    // A replay's controls own the arrow keys.
    bool replay = false;
    // The input map whose camera actions scroll (the process's by default).
    InputMap* input_map = nullptr;

    // A hard choice of the match: follows and ends manual control.
    void set_target(Node* target);
    // A hard choice that also lands the view on the target at once, without
    // the smoothing (a unit placed far from where the view was).
    void jump_to(Node* target);
    // Centres the view on a point at once and follows nothing, so that the
    // match's next choice takes it again (the entrances' shots).
    void frame_at(Vector2 at);
    // An automatic choice: ignored while manual or already followed.
    void follow_auto(Node* target);
    // A new arena size in pixels: refits the limits and centres on it.
    void update_dimensions(Vector2 map_px);
    Vector2 map_size() const { return _map; }

    // Takes the view by hand at a point (the minimap, a finger).
    void take_manual(Vector2 at);
    void set_zoom_clamped(float z);

    void fit_limits();
    void clamp_position();
    // Mouse events no widget took; true when consumed.
    bool handle_input(const InputEvent& event);
    // One frame: limits, key scroll, the director, the follow.
    void step(double delta);

    // A node's world position (units, shots, plain 2D nodes).
    static std::optional<Vector2> position_of(const Node* node);
    bool target_unseen(const Node& node) const;
    Vector2 key_velocity() const { return {static_cast<float>(_kvx), static_cast<float>(_kvy)}; }

protected:
    void on_process(double delta) override;

private:
    Vector2 _view_size() const;
    bool _held(std::string_view action) const;
    void _key_scroll(double delta);
    void _key_step();
    void _set_whole(Vector2 p);

    int _kvx = 0;
    int _kvy = 0;
    double _key_store = 0.0;
    Vector2 _map{1920.0f, 960.0f};
};

}  // namespace qel
