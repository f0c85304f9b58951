#pragma once
// The full-screen stage the match shows before its first turn (get-ready:
// seats on pedestals around an oval floor, their level-3 spells, who plays
// first and a five-second countdown) and after its last (results: the
// winners raised, an endless roll of the winner and the awards, and the
// ways out). One class for both. It only reads the match, runs on wall
// time while the match is held or paused, and changes nothing of it except
// that finishing the get-ready stage starts the entrances (which release
// the intro hold).
//
// Everything is drawn in a 640 x 480 space at scale 1, its corner at half of
// (screen − 640 x 480).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/image/Image.h"
#include "platform/ui/Control.h"
#include "presentation/StageLayout.h"
#include "presentation/StageSource.h"

namespace qel {

class Button;
class ClassicButton;
class InputEvent;
class MatchBreakdown;

class MatchStage : public Control {
public:
    static constexpr int LAYER = 9;
    static constexpr double FADE = 0.35;
    static constexpr double FORM_CHECK = 0.5;
    static constexpr Color RING_DARK = Color::from_rgba8(120, 106, 79);
    static constexpr Color RING_LIGHT = Color::from_rgba8(175, 164, 141);
    static constexpr Color PEDESTAL_TOP = Color::from_rgba8(205, 193, 179);
    static constexpr Color DRAW_OVAL = Color::from_rgba8(80, 80, 80);
    static constexpr Color ARCANE_FORM_COLOUR = Color::from_rgba8(204, 187, 221);
    static constexpr int SMALL = 15;
    static constexpr int BIG = 28;
    static constexpr const char* TITLE_READY = "UI/Classic Menu/title_get_ready.png";
    static constexpr const char* TITLE_RESULTS = "UI/Classic Menu/title_results.png";
    static constexpr const char* STARS = "UI/Classic HUD/stars.png";
    static constexpr const char* LOGS_SENT = "Logs sent - thanks!";
    static constexpr const char* LOGS_REFUSED = "Too big to send";
    // Disc colours of level-3 spells by book (Flame, Stone, Storm, Frost, Underdark).
    static std::optional<Color> LEVEL3_DISC(int book);

    struct Seat {
        int index = 0;
        Vector2 pos;
        int uber = 0;
        bool winner = false;
        Color colour;
        std::string name;
        StageFigure figure;
        Image plaque;
        TextureHandle plaque_texture;
    };

    enum class State { SHOWN, FADING, REMOVED };

    // The get-ready stage; null (with one line) for fewer than two seats.
    static std::unique_ptr<MatchStage> intro(StageSource source);
    static std::unique_ptr<MatchStage> show_results(StageSource source, int winner);

    // --- state ---------------------------------------------------------------------
    bool results = false;
    int winner = -1;
    const std::vector<Seat>& seats() const { return _seats; }
    double time() const { return _t; }
    bool done() const { return _done; }
    State state() const { return _state; }
    float fade_alpha() const;
    Color oval_colour() const { return _oval_colour; }
    const Image& oval_picture() const { return _oval; }
    const std::vector<std::pair<std::string, Color>>& roll_lines() const { return _lines; }
    std::string first_line() const;
    const StageSource& source() const { return _src; }

    // One frame of wall time (the stage's whole per-frame work).
    void advance(double seconds);
    void _finish();
    // A key press nothing else took: finishes the get-ready stage.
    bool unhandled_key(const InputEvent& event);
    // A mouse-button press or wheel step on the stage.
    bool pointer_pressed();
    // A left press at a screen point where no widget layer routes clicks: the
    // breakdown's veil and Close, the results' buttons; true when the stage took it.
    bool click(Vector2 at);

    // Stage space: the corner on a screen.
    static Vector2 corner(Vector2 screen);
    Vector2 screen{1280.0f, 720.0f};

    // --- results ---------------------------------------------------------------------
    ClassicButton* breakdown_button() const { return _show_breakdown; }
    ClassicButton* leave_button() const { return _leave; }
    Button* logs_button() const { return _logs; }
    MatchBreakdown* open_breakdown();
    // Closes the breakdown while it is open (Escape, as its Close); false when none is.
    bool close_breakdown();
    void press_logs();
    // Places the buttons again for the current screen size.
    void place_buttons();

    // The text's left end for a centred text (floor(centre − width / 2)).
    static float text_left(float centre, float width);

protected:
    void on_process(double delta) override { advance(delta); }
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;

private:
    MatchStage(StageSource source, bool results, int winner);
    void _build();
    void _build_seat(Seat& s);
    void _check_forms();
    bool _same_side(int seat) const;
    Vector2 _screen() const;
    void _text(CanvasCommandList& c, const std::string& text, float centre, float baseline, Color colour,
               bool big) const;
    void _draw_figure(CanvasCommandList& c, const Seat& s, int k, int f) const;
    void _draw_level3(CanvasCommandList& c, const Seat& s) const;

    StageSource _src;
    std::vector<Seat> _seats;
    std::vector<std::pair<std::string, Color>> _lines;
    Image _oval;
    TextureHandle _oval_texture;
    Image _stars;
    TextureHandle _title;
    Color _oval_colour;
    double _t = 0.0;
    double _next_form_check = 0.0;
    double _fade_t = 0.0;
    bool _done = false;
    State _state = State::SHOWN;
    ClassicButton* _show_breakdown = nullptr;
    ClassicButton* _leave = nullptr;
    Button* _logs = nullptr;
    Vector2 _placed_for{-1.0f, -1.0f};
};

}  // namespace qel
