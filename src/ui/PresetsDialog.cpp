/*
 * Shows a modal list of saved entries, each with Use and Delete, above a field that saves the
 * current one under a name. Storage is reached only through list_fn, use_fn, delete_fn and
 * save_fn. The first entry into the tree builds the widgets, so title and suggested_name must be
 * set before it; refresh then fills the rows from list_fn, and runs again after a confirmed delete
 * or a successful save. _pending_delete and _pending_replace remember the name that a second press
 * would confirm.
 */
#include "ui/PresetsDialog.h"

#include <cstdio>

#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/VBoxContainer.h"
#include "ui/UiFrames.h"
#include "ui/UiKit.h"

namespace qel {
namespace {

// Replaces the first %s only and treats the value as plain text, so a name containing "%s" comes
// through unchanged.
std::string fill(const char* pattern, const std::string& value) {
    std::string out = pattern;
    const auto at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}

// Strips ASCII blanks only; a string of nothing but blanks comes back empty, which _save relies on
// to refuse it.
std::string trim(const std::string& s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a])) ++a;
    while (b > a && blank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Changes ASCII letters only, so names that differ in the case of an accented letter count as
// different in _save.
std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Valid UTF-8 of at most a sane length: invalid bytes become U+FFFD.
std::string clean(const std::string& s) {
    const auto cps = Utf8::to_code_points(s);
    return Utf8::from_code_points(std::u32string(cps.begin(), cps.end()));
}

std::shared_ptr<StyleBoxFlat> flat_box(Color fill_colour, Color border, float l, float t, float r, float b) {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = fill_colour;
    box->set_border_width_all(1);
    box->border_color = border;
    box->set_corner_radius_all(static_cast<float>(UiFrames::radius(6)));
    box->set_content_margins(l, t, r, b);
    return box;
}

template <typename T>
T* adopt(Node* parent, std::unique_ptr<T> child) {
    // Taken before the move, which leaves child empty. The parent owns the node from then on and
    // the result is only borrowed.
    T* raw = child.get();
    parent->add_child(std::move(child));
    return raw;
}

}  // namespace

PresetsDialog::PresetsDialog() {
    set_name("PresetsDialog");
    add_theme_color_override("veil_color", Color{0.0f, 0.0f, 0.0f, 0.55f});
    set_close_on_veil_press(true);
    set_close_on_escape(true);
    set_free_on_close(true);
}

void PresetsDialog::on_enter_tree() {
    ModalDialog::on_enter_tree();
    // refresh needs the _rows that _build makes, so the order matters. A dialog that enters the
    // tree again keeps its widgets but gets fresh rows.
    if (!_built) _build();
    refresh();
    open();
}

void PresetsDialog::_build() {
    _built = true;
    PanelContainer* card = panel();
    auto box = std::const_pointer_cast<StyleBox>(UiKit::card_style(UiKit::INK));
    box->set_content_margins(22, 16, 22, 18);
    card->add_theme_stylebox_override("panel", box);
    card->set_anchors_preset(LayoutPreset::CENTER);
    // Offsets around the centre make the card 620 by 480; growing in both directions keeps it
    // centred if its contents need more.
    card->set_offsets(-310, -240, 310, 240);
    card->set_grow_horizontal(GrowDirection::BOTH);
    card->set_grow_vertical(GrowDirection::BOTH);

    auto* column = card->make_child<VBoxContainer>();
    column->add_theme_constant_override("separation", 12);

    auto* head = column->make_child<HBoxContainer>();
    Label* heading = adopt(head, UiKit::label(title, 26, UiKit::GOLD, true));
    heading->set_h_size_flags(SizeFlags::EXPAND_FILL);
    _close_link = adopt(head, UiKit::link("\xE2\x9C\x95", 18));
    _close_link->set_tooltip_text("Close (Esc)");
    _close_link->pressed.connect(this, [this] { close(); });

    auto* well = column->make_child<PanelContainer>("Well");
    well->add_theme_stylebox_override(
        "panel", flat_box(UiKit::tint({0.02f, 0.01f, 0.04f, 0.8f}), UiKit::MUTED.with_alpha(0.22f), 10, 8, 10, 8));
    well->set_custom_minimum_size({0, 300});
    well->set_v_size_flags(SizeFlags::EXPAND_FILL);
    auto* scroll = well->make_child<ScrollContainer>();
    _rows = scroll->make_child<VBoxContainer>("Rows");
    _rows->add_theme_constant_override("separation", 6);

    adopt(column, UiKit::label(fill("Save the current %s as", noun), 13, UiKit::MUTED, true));

    auto* save_row = column->make_child<HBoxContainer>();
    save_row->add_theme_constant_override("separation", 10);
    _field = adopt(save_row, UiKit::field("A name for it"));
    _field->set_max_length(MAX_NAME);
    _field->set_text(clean(suggested_name));
    _field->set_h_size_flags(SizeFlags::EXPAND_FILL);
    // Enter does the same as the Save button, so a second Enter also confirms a replacement.
    _field->text_submitted.connect(this, [this](const std::string&) { _save(); });
    // Any edit withdraws the pending replacement, so a confirmation counts only for the name the
    // warning was about.
    _field->text_changed.connect(this, [this](const std::string&) { _pending_replace.clear(); });
    _save_button = adopt(save_row, UiKit::button("Save", 26, true));
    _save_button->set_custom_minimum_size({140, 0});
    _save_button->pressed.connect(this, [this] { _save(); });

    _status = adopt(column, UiKit::label("", 14, UiKit::MUTED));
}

// Asks list_fn anew on every call, so refresh and the name check in _save both see the current
// entries. An entry without a name is dropped whole, while an unsuitable preview costs the entry
// only its picture.
std::vector<PresetsDialog::Listed> PresetsDialog::_entries() {
    std::vector<Listed> out;
    if (!list_fn) return out;
    for (PresetEntry& e : list_fn()) {
        if (!e.name) {
            Log::warn("UI ", "a saved entry without a name is left out");
            continue;
        }
        Listed l;
        l.name = clean(*e.name);
        if (e.preview && dynamic_cast<Control*>(e.preview.get())) l.preview = std::move(e.preview);
        else if (e.preview) Log::warn("UI ", "a preview that is not a widget is left out");
        out.push_back(std::move(l));
    }
    return out;
}

void PresetsDialog::refresh() {
    // Without _rows nothing has been built yet, so there is nothing to fill.
    if (!_rows) return;
    // Rows leave the tree now but live until the next rebuild: the press
    // that asked for this one may still be running in one of them.
    _graveyard.clear();
    while (!_rows->children().empty()) _graveyard.push_back(_rows->remove_child(_rows->children().back().get()));
    std::vector<Listed> entries = _entries();
    if (entries.empty()) {
        Label* empty = adopt(_rows, UiKit::label(fill("Nothing saved yet. Name the current %s below and save it.", noun), 14, UiKit::MUTED));
        empty->set_autowrap(AutowrapMode::WORD);
        return;
    }
    for (Listed& e : entries) _add_row(std::move(e));
}

void PresetsDialog::_add_row(Listed entry) {
    auto* row_box = _rows->make_child<PanelContainer>("Row");
    row_box->add_theme_stylebox_override("panel",
                                         flat_box({1, 1, 1, 0.035f}, UiKit::MUTED.with_alpha(0.14f), 10, 6, 8, 6));
    auto* row = row_box->make_child<HBoxContainer>();
    row->add_theme_constant_override("separation", 12);
    // A preview tagged as a portrait stands to the left of the text; any other goes under the
    // name. The answer is kept because the pointer may be moved away on the next line.
    const bool portrait = entry.preview && entry.preview->get_tag("portrait", false) == true;
    if (portrait) row->add_child(std::move(entry.preview));
    auto* text_column = row->make_child<VBoxContainer>();
    text_column->add_theme_constant_override("separation", 4);
    text_column->set_h_size_flags(SizeFlags::EXPAND_FILL);
    Label* name = adopt(text_column, UiKit::label(entry.name, 16, UiKit::TEXT));
    name->add_theme_font_override("font", UiKit::bold_font());
    name->set_overrun(OverrunBehavior::ELLIPSIS);
    // A portrait has been moved out by now and left the pointer null, so it isn't added twice.
    if (entry.preview) text_column->add_child(std::move(entry.preview));
    Button* use = adopt(row, UiKit::button("Use", 26, true));
    use->set_custom_minimum_size({84, 0});
    use->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    // The handlers capture this copy by value, because entry is gone by the time a button is
    // pressed.
    const std::string n = entry.name;
    use->pressed.connect(this, [this, n] {
        // The callback comes before close, since the dialog is set to be freed on closing.
        if (use_fn) use_fn(n);
        close();
    });
    Button* del = adopt(row, UiKit::link("Delete", 14));
    del->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    NodeRef<Button> del_ref = del;
    del->pressed.connect(this, [this, n, del_ref] { _delete(n, del_ref.get()); });
}

void PresetsDialog::_delete(const std::string& name, Button* link) {
    // The first press only records the name and marks the link; the next press for the same name
    // deletes. Pressing Delete on another row moves the pending name there, so after A, then B,
    // row A needs two more presses.
    if (_pending_delete != name) {
        _pending_delete = name;
        if (link) {
            link->set_text("Sure?");
            link->add_theme_color_override("font_color", UiKit::BAD);
        }
        return;
    }
    // Cleared before the rows are rebuilt, so that a later entry of the same name starts
    // unconfirmed.
    _pending_delete.clear();
    if (delete_fn) delete_fn(name);
    _set_status(fill("Deleted %s.", name), UiKit::MUTED);
    refresh();
}

void PresetsDialog::_save() {
    if (!_field) return;
    const std::string name = trim(_field->text());
    if (name.empty()) {
        _set_status("Give it a name first.", UiKit::BAD);
        _field->grab_focus();
        return;
    }
    bool taken = false;
    // Compares without ASCII case: with "Fire" saved, typing "fire" counts as taken. The first
    // press stores "fire" as pending and warns, and the second goes on to save_fn.
    for (const Listed& e : _entries())
        if (lower(e.name) == lower(name)) taken = true;
    if (taken && _pending_replace != lower(name)) {
        _pending_replace = lower(name);
        _set_status(fill("%s is already saved - press Save again to replace it.", name), UiKit::GOLD);
        return;
    }
    // Forgotten before the attempt, so a replacement that fails has to be confirmed again.
    _pending_replace.clear();
    // An empty string from save_fn means success; any other text is the reason shown to the
    // player, and the rows stay as they are. With no save_fn set, the attempt counts as failed.
    const std::string reason = save_fn ? save_fn(name) : std::string("Can't save.");
    if (!reason.empty()) {
        _set_status(reason, UiKit::BAD);
        return;
    }
    _set_status(fill("Saved %s.", name), UiKit::GOOD);
    refresh();
}

void PresetsDialog::_set_status(const std::string& text, Color colour) {
    if (!_status) return;
    _status->set_text(text);
    _status->add_theme_color_override("font_color", colour);
}

}  // namespace qel
