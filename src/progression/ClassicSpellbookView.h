#pragma once
// The spellbook editor drawn as one immediate-mode picture: the rail of book
// emblems, the wheel of the current book's twelve spells (opening with an
// animation), a detail card, the tray of chosen spells, the familiar box,
// the staff switch and a toast. It keeps no spellbook of its own and reads
// its page every frame. While drawing it records the element under the
// pointer (the hot spot); a left click is answered after the next drawing by
// handing a copy of that record to the page.
//
// Everything is laid out in a design space of 1280 x 810 scaled by
// u = clamp(min(w / 1280, h / 810), 0.5, 1); text and frames are drawn at
// screen pixels so they stay sharp.

#include <array>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Control.h"

namespace qel {

class SpellbookArt;
class SpellbookPage;

class ClassicSpellbookView : public Control {
public:
    static constexpr float DW = 1280.0f;
    static constexpr float DH = 810.0f;
    static constexpr float RAIL_Y = 78.0f;
    static constexpr float RAIL_R = 54.0f;
    static constexpr float STAGE_X = 340.0f;
    static constexpr float STAGE_Y = 462.0f;
    static constexpr float STAGE_R = 204.0f;
    static constexpr float WHEEL_R = 160.0f;
    static constexpr double OPEN_RATE = 2.6;
    static constexpr double HOVER_FROM = 0.95;
    static constexpr double TOAST_SECONDS = 5.0;
    static constexpr double TOAST_CUT = 0.25;
    // The wheel place of book slot k: level 1 on the left, each partner its
    // mirror image on the right, the level-3 slots at the top and the bottom.
    static constexpr std::array<int, 12> RING_SLOT = {2, 4, 1, 5, 0, 6, 11, 7, 10, 8, 3, 9};
    static constexpr const char* HELP =
        "Pick a book above, then take spells from its wheel - or click the book in the middle to take all twelve. "
        "A whole book earns its familiar.";

    explicit ClassicSpellbookView(SpellbookPage& page);
    ~ClassicSpellbookView() override;

    // The menu text scale the texts follow (capped when drawn).
    double text_scale;
    const SpellbookArt& art() const { return *_art; }

    // Scale and origin of the design space in a control of this size.
    static float scale_for(Vector2 size);
    static Vector2 origin_for(Vector2 size);
    // Ring slot k's level (the Arcane book has no level 3).
    static int _level(int k, int book);
    // Where wheel place p stands at this opening value, in design units.
    static Vector2 wheel_position(int p, double opening);

    // A familiar's text split into its cost line (without the brackets, first
    // letter in capitals) and its body (the lines after the name, joined).
    struct FamiliarText {
        std::string cost;
        std::string body;
    };
    static FamiliarText _familiar_text(int familiar);
    // The familiar the box shows and whether it is already earned; -1 for none.
    int shown_familiar(bool& earned) const;

    // One frame: time, the opening, the toast, the switch and the lifts.
    void advance(double dt);
    // The pointer in control pixels; far away when it leaves.
    void set_pointer(Vector2 local);
    void pointer_left();
    void click() { _click_pending = true; }

    // --- read by tests and the page ------------------------------------------------
    const nlohmann::json& hot() const { return _hot; }
    double opening() const { return _opening; }
    const std::string& toast() const { return _toast; }
    double toast_left() const { return _toast_left; }
    Vector2 mouse() const { return _mouse; }
    // Records the picture (what the frame builder calls through on_draw).
    void draw_now(CanvasCommandList& canvas) { _draw(canvas); }

protected:
    void on_process(double delta) override;
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;

private:
    struct Frame;
    void _rail(Frame& f);
    void _stage(Frame& f);
    void _wheel(Frame& f);
    void _card(Frame& f);
    void _tray(Frame& f);
    void _familiar_box(Frame& f);
    void _toast_box(Frame& f);

    SpellbookPage& _page;
    Vector2 _mouse{-10000.0f, -10000.0f};
    nlohmann::json _hot = nlohmann::json::object();
    bool _click_pending = false;
    double _time = 0.0;
    double _opening = 0.0;
    std::string _book_drawn;
    std::map<int, double> _lifts;
    int _hovered_slot = -1;
    std::string _toast;
    double _toast_left = 0.0;
    std::string _last_status;
    double _switch = 0.0;
    std::unique_ptr<SpellbookArt> _art;
};

}  // namespace qel
