#pragma once
// One line of editable text. Lengths, the caret and the selection count code
// points. Typed text arrives as TEXT_INPUT events (control characters are
// dropped); while an IME composes, its text is shown at the caret until it
// commits. A maximum length above 0 cuts what would pass it (the cut part is
// reported by text_change_rejected). Secret mode shows one secret character
// per code point and never lets the text reach the clipboard.
//
// Keys: Left/Right (Ctrl: by word, Shift: extend the selection), Home/End,
// Backspace/Delete (Ctrl: by word), Enter submits (text_submitted), Ctrl+A
// selects all, Ctrl+C / Ctrl+X / Ctrl+V copy, cut and paste (pasted line
// breaks become spaces). Other keys are used up while focused, except Tab,
// Escape, Up, Down, Page Up/Down and F11, so game keys never fire while
// typing. text_changed fires on edits by the user, not on set_text.
//
// Theme ("LineEdit"): boxes "normal", "focus", "read_only"; colours
// "font_color", "font_placeholder_color", "font_selected_color",
// "font_uneditable_color", "caret_color", "selection_color"; constants
// "caret_width", "minimum_character_width".

#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/TextLayout.h"

namespace qel {

class LineEdit : public Control {
public:
    static constexpr std::size_t MAX_TEXT_BYTES = 4096;

    explicit LineEdit(std::string name = "LineEdit");

    void set_text(std::string text);
    const std::string& text() const { return _text; }
    std::size_t length() const { return _cps.size(); }
    void set_placeholder(std::string text);
    const std::string& placeholder() const { return _placeholder; }
    void set_max_length(int max);
    int max_length() const { return _max_length; }
    void set_secret(bool on);
    bool is_secret() const { return _secret; }
    void set_secret_character(std::string c);
    void set_editable(bool on);
    bool is_editable() const { return _editable; }
    void set_select_all_on_focus(bool on) { _select_all_on_focus = on; }

    int caret_column() const { return static_cast<int>(_caret); }
    void set_caret_column(int column);
    bool has_selection() const { return _has_anchor && _anchor != _caret; }
    int selection_from() const;
    int selection_to() const;
    std::string selected_text() const;
    void select(int from, int to);
    void select_all();
    void deselect();
    // Inserts at the caret as if typed (replacing the selection).
    void insert_text_at_caret(std::string_view text);
    void delete_selection();
    // The text as drawn (secret characters, IME composition at the caret).
    std::string displayed_text() const;
    const std::string& ime_text() const { return _ime; }
    float scroll_offset() const { return _scroll; }
    // Caret column nearest to a local x.
    int column_at(float local_x) const;

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;
    Signal<const std::string&> text_change_rejected;

    std::string_view theme_class() const override { return "LineEdit"; }

protected:
    Vector2 _minimum_size() const override;
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;
    void _on_focus_changed(bool focused) override;
    void _on_resized() override { _keep_caret_visible(); }

private:
    bool _key(const UiEvent& event);
    void _move_caret(std::size_t to, bool extend);
    std::size_t _word_left(std::size_t from) const;
    std::size_t _word_right(std::size_t from) const;
    void _erase(std::size_t from, std::size_t to);
    void _changed_by_user();
    void _sync_text();
    void _keep_caret_visible();
    void _update_ime_rect();
    float _prefix_width(std::size_t column) const;
    std::u32string _shown_code_points() const;
    Rect2 _content_rect() const;
    TextFont _font() const { return {get_theme_font("font"), get_theme_font_size("font_size")}; }

    std::u32string _cps;
    std::string _text;
    std::string _placeholder;
    std::string _secret_char = "\xE2\x80\xA2";  // U+2022
    std::string _ime;
    int _ime_cursor = 0;
    int _max_length = 0;
    std::size_t _caret = 0;
    std::size_t _anchor = 0;
    bool _has_anchor = false;
    bool _secret = false;
    bool _editable = true;
    bool _select_all_on_focus = false;
    bool _dragging = false;
    float _scroll = 0.0f;
};

}  // namespace qel
