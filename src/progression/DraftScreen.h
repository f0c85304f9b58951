#pragma once
// The draft screen: shows a draft source (the in-match draft or the ranked
// arena run) - the title, the round, the kind, whose turn it is, a pick
// timer, the offer as cards and the books growing slot by slot, with each
// new spell flying from its card to its slot. It rebuilds on the source's
// `changed` and sends the local picks through `choose`. Once the draft is
// done it shows the books for 2 s of real time, fades out over 0.3 s and
// closes its layer.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/Control.h"
#include "progression/SpellRing.h"

namespace qel {

class DraftSource;
class Game;
class MatchDraft;

class DraftScreen : public Control {
public:
    static constexpr int LAYER = 9;
    static constexpr float CARD_W = 230.0f;
    static constexpr float CARD_H = 200.0f;
    static constexpr float ICON = 64.0f;
    static constexpr float SLOT = 50.0f;
    static constexpr float STAGGER = 15.0f;
    static constexpr double DONE_HOLD = 2.0;
    static constexpr double FADE = 0.3;
    static constexpr double FLIGHT_SECONDS = 0.5;
    static constexpr double FLIGHT_GAP = 0.08;
    static const std::vector<std::string>& book_names();
    static Color rarity_colour(const std::string& rarity);

    DraftScreen();
    ~DraftScreen() override;

    void setup(DraftSource& draft);
    // The match's hook: the screen on its own layer, running while the match is held.
    static void show_in_match(Game& game, MatchDraft& draft);

    // --- what the tests read -------------------------------------------------------
    struct Card {
        int index = 0;
        int id = -1;
        Rect2 rect;
        bool takeable = false;
    };
    struct Slot {
        Rect2 rect;
        SpellRing::Look look;
        std::string tooltip;
    };
    struct Row {
        int seat = 0;
        std::string heading;
        Vector2 at;
        std::vector<Slot> slots;
    };
    int _my_seat() const;
    const std::string& title() const { return _title; }
    const std::string& round_line() const { return _round; }
    const std::string& kind_line() const { return _kind; }
    const std::string& status_line() const { return _status; }
    const std::vector<Card>& cards() const { return _cards; }
    const std::vector<Row>& rows() const { return _rows; }
    // The timer's fill fraction; below 0 when no fill is shown.
    double timer_fraction() const;
    bool closed() const { return _closed; }
    int flights_running() const { return static_cast<int>(_flights.size()); }
    // Takes the card under a point (control pixels), as a click does.
    bool press_at(Vector2 at);
    void rebuild();
    void step(double dt);
    void draw_now(CanvasCommandList& canvas) { _draw(canvas); }
    // Closes the layer (the parent by default).
    std::function<void()> on_closed;
    // Plays a spell's selection sound when its card is taken (none headless).
    std::function<void(int spell_id)> play_select;
    // A card's spell text, a slot's name; "" elsewhere.
    std::string tooltip_at(Vector2 local) const override;

protected:
    void on_process(double delta) override;
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;

private:
    struct Flight {
        int seat = 0;
        size_t slot = 0;
        int id = -1;
        Vector2 from;
        double wait = 0.0;
        double t = 0.0;
        bool started = false;
    };
    void _add_books(float y);
    // The spell's text from the description file, read once.
    static std::string _text_of(int id);

    DraftSource* _draft = nullptr;
    int _listener = 0;
    std::vector<size_t> _seen;
    std::map<int, Rect2> _last_cards;
    Rect2 _last_row;
    std::string _title, _round, _kind, _status;
    std::vector<Card> _cards;
    std::vector<Row> _rows;
    std::vector<Flight> _flights;
    float _timer_y = 0.0f;
    Vector2 _mouse{-1e4f, -1e4f};
    double _time = 0.0;
    double _done_for = -1.0;
    bool _closed = false;
    bool _layout_pending = false;
};

}  // namespace qel
