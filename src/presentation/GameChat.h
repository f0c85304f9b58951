#pragma once
// The chat of a running match: a small log in the bottom-left corner above
// the spell bar, where lines show for ten seconds and fade, and an entry line
// that the chat key opens. The match sends what is typed (send_chat) and
// feeds received lines in; this overlay only formats, shows, limits and
// filters. It runs on its own wall clock and never touches the simulation:
// the only thing it changes outside itself is the blocked-keyboard flag of
// this machine's input while the entry is open.
//
// Lines are kept newest last, at most KEEP of them, so a flooding peer
// cannot grow the log without bound (never more than LINES_OPEN are shown).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/ui/Control.h"

namespace qel {

class InputEvent;
class Label;
class LineEdit;
class LocalInput;
class RichTextLabel;
class VBoxContainer;

class GameChat : public Control {
public:
    static constexpr double SHOW_SECONDS = 10.0;
    static constexpr double FADE_SECONDS = 1.5;
    static constexpr int LINES_CLOSED = 6;
    static constexpr int LINES_OPEN = 12;
    static constexpr int MAX_LEN = 200;
    static constexpr float WIDTH = 460.0f;
    static constexpr std::size_t KEEP = 500;
    static constexpr int SEND_LIMIT = 5;
    static constexpr double SEND_WINDOW = 5.0;
    static constexpr float NO_HUD_BAR = 120.0f;
    static constexpr int TEXT_SIZE = 15;
    static constexpr Color DEFAULT_COLOUR{1.0f, 0.8f, 0.4f};
    static constexpr Color TEXT_COLOUR{0.96f, 0.93f, 1.0f};
    static constexpr const char* SLOW_DOWN = "Slow down a little.";
    static constexpr const char* PLACEHOLDER = "Say something - Enter sends, Esc closes";
    static constexpr const char* ACTION = "open_chat";

    struct Line {
        std::string text;  // rich text
        double at = 0.0;   // chat clock when it arrived
    };
    struct Shown {
        std::string text;
        float alpha = 1.0f;
        bool operator==(const Shown&) const = default;
    };

    GameChat();

    // --- what the match sets ------------------------------------------------------
    bool read_only = false;
    std::function<void(const std::string&)> send_chat;
    // The classic HUD's bar height; none: NO_HUD_BAR.
    std::function<float()> bar_height;
    // The player's ignore list (the social dock's); none: nobody ignored.
    std::function<std::vector<std::string>()> ignored;
    // This machine's input, whose keyboard actions the open entry blocks.
    LocalInput* local_input = nullptr;
    // Whether another control holds the keyboard focus; none: the viewport's focus.
    std::function<bool()> focus_taken;
    // Screen size when the overlay is not in a viewport (headless).
    Vector2 screen{1280.0f, 720.0f};

    // --- lines ----------------------------------------------------------------------
    void add_line(const std::string& sender, const std::string& text, Color colour = DEFAULT_COLOUR);
    void add_system(const std::string& text);
    const std::deque<Line>& lines() const { return _lines; }

    bool is_open() const { return _open; }
    void open();
    void close();
    // What Enter in the entry does with its text.
    void submit(const std::string& text);

    // The chat key, checked before any other handling of the event; true
    // when the chat used (and consumed) it.
    bool handle_chat_key(InputEvent& event);

    // The wall clock and the per-frame work (placement, unforced refresh).
    void advance(double seconds);
    double clock() const { return _clock; }
    // Rebuilds the log when what it shows changed (always when forced).
    void refresh(bool force);
    const std::vector<Shown>& shown() const { return _shown; }
    // Where the panel's top-left goes for a panel of this height.
    Vector2 panel_position(float panel_height) const;

    LineEdit* entry() const { return _entry; }
    Label* hint() const { return _hint; }
    VBoxContainer* log() const { return _log; }
    float panel_alpha() const { return _panel_alpha; }

protected:
    void on_process(double delta) override { advance(delta); }
    void on_exit_tree() override;
    void _draw(CanvasCommandList& canvas) override;

private:
    void _push(std::string text);
    void _set_keys_blocked(bool on);
    Vector2 _screen() const;
    bool _focus_elsewhere() const;
    std::vector<Shown> _visible_now() const;

    std::deque<Line> _lines;
    std::deque<double> _sent;
    std::vector<Shown> _shown;
    std::string _key;
    double _clock = 0.0;
    bool _open = false;
    float _panel_alpha = 0.0f;
    VBoxContainer* _column = nullptr;
    VBoxContainer* _log = nullptr;
    LineEdit* _entry = nullptr;
    Label* _hint = nullptr;
};

}  // namespace qel
