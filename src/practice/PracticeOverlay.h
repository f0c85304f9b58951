#pragma once
// The practice match's interface on the HUD layer: a lesson's note box and
// end panel, the sandbox's panel and its placing overlay. It reads the rules'
// state every frame and hands presses to them; a page turn is queued for the
// next input sample, the sandbox's buttons act at once (offline, unrecorded).
// Every press it takes is swallowed, so none reaches the arena as a cast.
// The boxes are the kit's widgets (cards, labels, buttons); the match screen
// routes input itself, so presses reach them through `handle`, which finds
// the widget under the pointer and presses it.

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/Rect2.h"

namespace qel {

class BoxContainer;
class Button;
class Control;
class Game;
class InputEvent;
class Label;
class PanelContainer;
class Sandbox;
class Tutorial;
class DummyReticle;
class TargetDrawer;

class PracticeOverlay : public CanvasItem {
public:
    static constexpr float NOTE_TOP = 70.0f;
    static constexpr float PANEL_MARGIN = 8.0f;
    static constexpr float HINT_TOP = 60.0f;
    static constexpr float HEALTH_LINE_WIDTH = 170.0f;
    static constexpr int TEXT_SIZE = 16;

    explicit PracticeOverlay(Game& game);

    void set_viewport(Vector2 size) { _viewport = size; }
    // The touch controls' right column, kept clear by the sandbox panel.
    float touch_column = 0.0f;
    // The end panel's "Next lesson" and "Again" (lesson index) and "Menu".
    std::function<void(int lesson)> start_lesson;
    std::function<void()> to_menu;
    // Lands the view on a unit at once (the lesson's start); unset: nothing.
    std::function<void(Node* unit)> jump_camera;
    // Where the reticle is drawn: the node whose children are drawn in the world (the match screen).
    Node* world = nullptr;
    // Takes an input event; true when it was the overlay's.
    bool handle(InputEvent& e);

    // --- layout (also for tests) ----------------------------------------------------------
    Tutorial* tutorial() const;
    Sandbox* sandbox() const;
    Rect2 note_rect() const;
    struct Button {
        std::string label;
        Rect2 rect;
        bool disabled = false;
    };
    std::vector<Button> end_buttons() const;
    std::vector<Button> sandbox_buttons() const;
    Rect2 sandbox_rect() const;
    // The end panel ((0, 0, 0, 0) while the lesson runs) and whether the note box shows.
    Rect2 end_rect() const;
    bool note_shown() const;
    // The note box is rebuilt only when its line or the waiting flag changes.
    int note_builds = 0;
    int note_fits = 0;

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& c) override;

private:
    void _press_sandbox(size_t index);
    void _refresh_note();
    void _build_note();
    void _refresh_end();
    void _build_sandbox();
    void _refresh_sandbox();
    void _layout();
    static std::vector<Button> _rows_of(const BoxContainer* row);
    Game& _game;
    Vector2 _viewport{1280.0f, 720.0f};
    int _note_text = -2;
    bool _note_waiting = false;
    int _fit_frames = 0;
    int _seen_jumps = 0;
    PanelContainer* _note = nullptr;
    Label* _note_label = nullptr;
    Label* _note_hint = nullptr;
    PanelContainer* _end = nullptr;
    BoxContainer* _end_row = nullptr;
    Control* _placing = nullptr;
    PanelContainer* _sandbox = nullptr;
    Label* _health = nullptr;
    BoxContainer* _sandbox_column = nullptr;
    std::vector<qel::Button*> _sandbox_buttons;
    DummyReticle* _reticle = nullptr;
    TargetDrawer* _targets = nullptr;
};

}  // namespace qel
