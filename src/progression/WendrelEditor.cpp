/*
 * Builds the wendrel page and keeps its widgets in step with the wardrobe, which holds the
 * choices. A press first changes the wardrobe, then refreshes the widgets that show that choice;
 * the preview and the saved file both come from the wardrobe's outfit. The cells are rebuilt
 * whenever a tab opens, so the pointers kept to them last only until the next fill. Saving,
 * loading and the dialog's save all end in save(), which sets the status, sends the signal and
 * leaves an own screen.
 */
#include "progression/WendrelEditor.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "core/Loadout.h"
#include "online/LobbyClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/FlowContainer.h"
#include "platform/ui/GridContainer.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/LinkButton.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/VBoxContainer.h"
#include "presentation/EntranceFx.h"
#include "presentation/OriginalFigure.h"
#include "progression/OutfitUnlocks.h"
#include "progression/PieceCell.h"
#include "progression/SavedWendrels.h"
#include "progression/SwatchCell.h"
#include "progression/WardrobeTab.h"
#include "progression/WendrelPortrait.h"
#include "ui/PresetsDialog.h"
#include "ui/UiIcons.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"
#include "units/Outfit.h"

namespace qel {

namespace {

// Replaces the first %s only; a pattern without one comes back unchanged. The value is inserted as
// plain text, so a percent sign inside it has no effect.
std::string filled(const char* pattern, const std::string& value) {
    std::string out(pattern);
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}

// Text made up of nothing but blanks gives an empty string, which save() then treats as a missing
// name.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The first `n` characters of UTF-8 text.
std::string first_characters(const std::string& s, size_t n) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut never splits
    // one. For "aéb" with n = 2, the loop counts a and é, passes over the second byte of é and
    // stops at b, keeping three bytes.
    size_t chars = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n) break;
    }
    return s.substr(0, i);
}

// Null means the tab has no picture of its own, and _build takes its icon from UiIcons instead.
const char* tab_picture(const std::string& key) {
    if (key == "necklace") return "UI/Character Creation/necklace.png";
    if (key == "earring") return "UI/Character Creation/earring.png";
    if (key == "entrance") return "UI/Character Creation/entrance.png";
    return nullptr;
}

}  // namespace

// The order matters: the wardrobe is built and given the latest outfit before the widgets exist,
// and the name, tab, swatches and preview are filled in after _build has created the widgets they
// write to. A wendrel without a name takes the logged-in user's name.
WendrelEditor::WendrelEditor(bool embedded_page) : Control("WendrelEditor"), embedded(embedded_page) {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    std::random_device entropy;
    // Two draws of entropy fill the upper and lower 32 bits of the seed.
    rng = Pcg32((uint64_t(entropy()) << 32) | entropy());
    _wardrobe.build();
    const nlohmann::json current = Outfit::latest_character_data();
    std::string name =
        current.contains("name") && current["name"].is_string() ? current["name"].get<std::string>() : "";
    if (name.empty() && LobbyClient::instance().is_logged_in()) name = LobbyClient::instance().user;
    if (current.contains("outfit")) _wardrobe.apply_outfit(current["outfit"]);
    _build();
    _name->set_text(first_characters(trimmed(name), SavedWendrels::NAME_CHARACTERS));
    open_tab("body");
    _refresh_swatches();
    _refresh_preview();
    set_process(true);
}

WendrelEditor::~WendrelEditor() = default;

void WendrelEditor::_build() {
    if (!embedded) _stars = UiKit::background(this);
    auto* root = make_child<VBoxContainer>();
    root->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT, 16.0f);
    if (!embedded) {
        // The larger top offset leaves room for the "Back" link, which is placed on the page
        // itself and not inside the column.
        root->set_offset(Side::TOP, static_cast<float>(OWN_SCREEN_TOP));
        Button* back = add(UiKit::link("\xe2\x80\xb9  Back", 15));
        back->set_position({20, 14});
        back->pressed.connect(this, [this] {
            if (back_to_hub) back_to_hub();
        });
    }
    root->add_theme_constant_override("separation", 10);

    auto* top = root->make_child<HBoxContainer>();
    top->set_v_size_flags(SizeFlags::EXPAND_FILL);
    top->add_theme_constant_override("separation", 12);
    auto* left = top->make_child<VBoxContainer>();
    left->set_h_size_flags(SizeFlags::EXPAND_FILL);
    auto* tabs = left->make_child<HBoxContainer>();
    tabs->add_theme_constant_override("separation", 6);
    for (const WendrelWardrobe::Category& c : WendrelWardrobe::CATEGORIES()) {
        // The key is copied into the press handler and into _tabs, where open_tab compares it to
        // mark the open tab.
        const std::string key = c.key;
        WardrobeTab* t = nullptr;
        if (const char* pic = tab_picture(key)) {
            t = tabs->make_child<WardrobeTab>(UiPictures::texture(pic), Rect2{}, c.tooltip);
        } else {
            const UiIcon icon = UiIcons::outfit(key);
            t = tabs->make_child<WardrobeTab>(icon.texture, icon.region, c.tooltip);
        }
        t->on_press = [this, key] { open_tab(key); };
        _tabs.emplace_back(key, t);
    }
    const UiIcon dice = UiIcons::outfit("random");
    // Looks like a tab but is not added to _tabs, so open_tab never marks it as open.
    auto* random = tabs->make_child<WardrobeTab>(dice.texture, dice.region, "Random wendrel");
    random->on_press = [this] { press_random(); };

    auto* pieces_card = left->make_child<PanelContainer>();
    pieces_card->set_v_size_flags(SizeFlags::EXPAND_FILL);
    pieces_card->add_theme_stylebox_override("panel", UiKit::card_style());
    auto* pieces_box = pieces_card->make_child<VBoxContainer>();
    _pieces_title = pieces_box->add(UiKit::label("", 15, UiKit::GOLD));
    _pieces = pieces_box->make_child<VBoxContainer>();
    _pieces->add_theme_constant_override("separation", 6);

    auto* preview = top->make_child<PanelContainer>();
    preview->add_theme_stylebox_override("panel", UiKit::card_style());
    preview->set_custom_minimum_size({250, 0});
    _preview_card = preview;
    _figure = preview->make_child<OriginalFigure>();
    _figure->set_zoom(PREVIEW_ZOOM);

    auto* colours = root->make_child<HBoxContainer>();
    colours->add_theme_constant_override("separation", 10);
    for (int c = 0; c < 4; ++c) {
        auto* card = colours->make_child<PanelContainer>();
        card->add_theme_stylebox_override("panel", UiKit::card_style());
        card->set_h_size_flags(SizeFlags::EXPAND_FILL);
        // Cards share the row's width by their number of swatch columns, plus a constant that
        // keeps narrow ones from shrinking too far: 5 columns weigh 8 and 10 weigh 13.
        card->set_stretch_ratio(static_cast<float>(WendrelWardrobe::COLOUR_COLUMNS[c] + 3));
        auto* box = card->make_child<VBoxContainer>();
        box->add(UiKit::label(WendrelWardrobe::COLOUR_NAMES[c], 14, UiKit::MUTED));
        auto* grid = box->make_child<GridContainer>();
        grid->set_columns(WendrelWardrobe::COLOUR_COLUMNS[c]);
        grid->add_theme_constant_override("h_separation", 4);
        grid->add_theme_constant_override("v_separation", 4);
        std::vector<SwatchCell*> row;
        // A swatch's place in the palette is the index its press reports, and _refresh_swatches
        // compares that same index with the wardrobe's choice.
        const std::vector<std::string> pal = WendrelWardrobe::palette(c);
        for (int i = 0; i < int(pal.size()); ++i) {
            SwatchCell* s = grid->make_child<SwatchCell>(pal[i]);
            s->on_press = [this, c, i] { press_swatch(c, i); };
            row.push_back(s);
        }
        _swatches.push_back(std::move(row));
    }

    auto* bottom = root->make_child<HBoxContainer>();
    bottom->add_theme_constant_override("separation", 10);
    bottom->add(UiKit::label("Name", 15, UiKit::TEXT))->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    _name = bottom->add(UiKit::field(PLACEHOLDER));
    _name->set_max_length(static_cast<int>(SavedWendrels::NAME_CHARACTERS));
    _name->set_custom_minimum_size({240, 0});
    // Enter in the name field does the same as the Save button.
    _name->text_submitted.connect(this, [this](const std::string&) { save(); });
    Button* save_button = bottom->add(UiKit::button("Save", 16, true));
    save_button->set_custom_minimum_size({180, 0});
    save_button->pressed.connect(this, [this] { save(); });
    Button* load = bottom->add(UiKit::button("Load", 16));
    load->set_custom_minimum_size({150, 0});
    load->pressed.connect(this, [this] { open_saved_dialog(); });
    _status = bottom->add(UiKit::label("", 14, UiKit::MUTED));
    _status->set_h_size_flags(SizeFlags::EXPAND_FILL);
    _status->set_v_size_flags(SizeFlags::SHRINK_CENTER);
}

// An unknown key leaves the page as it was. _tab has to be set before _fill_pieces, which reads it
// to decide what to show.
void WendrelEditor::open_tab(const std::string& key) {
    const auto& cats = WendrelWardrobe::CATEGORIES();
    const auto cat = std::find_if(cats.begin(), cats.end(), [&](const auto& c) { return key == c.key; });
    if (cat == cats.end()) return;
    // The effect plays on the preview figure, so it ends when its tab is left. The chosen entrance
    // stays in the wardrobe, and coming back marks it again without replaying it.
    if (_tab == "entrance" && key != "entrance") _stop_entrance();
    _tab = key;
    for (auto& [k, t] : _tabs) t->set_open(k == key);
    std::string title = cat->tooltip;
    // The unsigned char parameter matters, as toupper is undefined for negative values other than
    // EOF.
    std::transform(title.begin(), title.end(), title.begin(), [](unsigned char ch) { return std::toupper(ch); });
    _pieces_title->set_text(title);
    _fill_pieces();
}

// Rebuilds the card for the open tab from the wardrobe, including chosen marks, locks and colours.
// Callers therefore change the wardrobe first.
void WendrelEditor::_fill_pieces() {
    while (_pieces->child_count() > 0) _pieces->remove_child(_pieces->child(0));
    // Both lists hold plain pointers to the widgets just removed, so they are emptied before new
    // ones are made. On the entrance tab _cells stays empty, and on the others _entrance_cells
    // does.
    _cells.clear();
    _entrance_cells.clear();
    const auto& cats = WendrelWardrobe::CATEGORIES();
    const auto cat = std::find_if(cats.begin(), cats.end(), [&](const auto& c) { return _tab == c.key; });
    const ShaderMaterial recolour = WendrelPortrait::material_for(_wardrobe.outfit());
    if (_tab == "entrance") {
        auto* flow = _pieces->make_child<HBoxContainer>();
        flow->add_theme_constant_override("separation", 6);
        for (const EntranceFx::KindInfo& k : EntranceFx::KINDS) {
            TextureHandle icon;
            // A negative spell number, a spell that is not in the catalog or one without an icon
            // leaves the handle unset, and the cell is then made without a picture.
            if (k.icon_spell >= 0) {
                const auto& cat_spells = Loadout::catalog();
                const auto it = cat_spells.find(k.icon_spell);
                if (it != cat_spells.end() && it->second && !it->second->icon.empty())
                    icon = UiPictures::texture(it->second->icon.path);
            }
            WardrobeTab* cell = flow->make_child<WardrobeTab>(icon, Rect2{}, std::string(k.name));
            cell->set_labelled({124, 92}, 44, std::string(k.name), k.kind.empty() ? UiKit::MUTED : UiKit::TEXT);
            cell->set_open(_wardrobe.entrance == k.kind);
            const std::string kind(k.kind);
            cell->on_press = [this, kind] { press_entrance(kind); };
            // Cells are added in the order of KINDS, without gaps, because press_entrance pairs
            // the two by position.
            _entrance_cells.push_back(cell);
        }
        return;
    }
    for (const char* part : cat->parts) {
        const WendrelWardrobe::PieceList* list = _wardrobe.list(part);
        if (!list) continue;
        // Part headings appear only where a tab holds more than one part; on such a tab any part
        // other than the head is headed "Mouth".
        if (cat->parts.size() > 1)
            _pieces->add(UiKit::label(std::string(part) == "head" ? "Head" : "Mouth", 13, UiKit::MUTED));
        auto* flow = _pieces->make_child<FlowContainer>();
        flow->add_theme_constant_override("h_separation", 6);
        flow->add_theme_constant_override("v_separation", 6);
        std::vector<PieceCell*>& row = _cells[part];
        // Two numbers are in play: e is the place in the list, index the piece itself. With
        // indices {0, 4, 7}, entry 2 is piece 7. Locks and achievements are looked up by piece,
        // while thumbnails, the chosen mark and presses go by entry.
        for (int e = 0; e < int(list->indices.size()); ++e) {
            const int index = list->indices[e];
            const bool locked = !_wardrobe.unlocked(part, index);
            PieceCell* cell =
                flow->make_child<PieceCell>(list->thumbs[e], std::string(part) == "mouth" ? "Random" : "None", locked);
            cell->set_material(recolour);
            cell->set_chosen(e == list->chosen);
            if (locked)
                cell->set_tooltip_text(
                    filled(LOCKED_TIP, OutfitUnlocks::achievement_name(OutfitUnlocks::requirement(part, index))));
            // Locked cells get the handler too, so that pressing one can explain in the status
            // line how to unlock it.
            const std::string p(part);
            cell->on_press = [this, p, e] { press_piece(p, e); };
            row.push_back(cell);
        }
    }
}

// Takes the entry in the part's list, not the piece number. A part without a list or an entry out
// of range is ignored; a locked piece changes only the status line.
void WendrelEditor::press_piece(const std::string& part, int entry) {
    const WendrelWardrobe::PieceList* list = _wardrobe.list(part);
    if (!list || entry < 0 || entry >= int(list->indices.size())) return;
    const int index = list->indices[entry];
    if (!_wardrobe.unlocked(part, index)) {
        _set_status(filled(LOCKED_PRESS, OutfitUnlocks::achievement_name(OutfitUnlocks::requirement(part, index))),
                    UiKit::MUTED);
        return;
    }
    _wardrobe.choose(part, entry);
    // The part has cells only while its tab is open. The choice is stored in the wardrobe either
    // way, and the next fill marks it.
    if (auto it = _cells.find(part); it != _cells.end())
        for (int e = 0; e < int(it->second.size()); ++e) it->second[e]->set_chosen(e == entry);
    _refresh_preview();
    _set_status("", UiKit::MUTED);
}

// A colour affects more than its own swatch: the preview and the piece cells on the open tab are
// recoloured as well. If the wardrobe refuses the swatch, nothing is refreshed.
void WendrelEditor::press_swatch(int colour, int index) {
    if (!_wardrobe.choose_swatch(colour, index)) return;
    _refresh_swatches();
    _refresh_preview();
    _refresh_cell_colours();
    _set_status("", UiKit::MUTED);
}

// Stores the entrance and plays it on the preview. The empty kind means no entrance: it is stored
// and marked like the others, but nothing plays.
void WendrelEditor::press_entrance(const std::string& kind) {
    if (!Outfit::is_entrance_kind(kind)) return;
    _wardrobe.entrance = kind;
    for (size_t i = 0; i < _entrance_cells.size() && i < EntranceFx::KINDS.size(); ++i)
        static_cast<WardrobeTab*>(_entrance_cells[i])->set_open(EntranceFx::KINDS[i].kind == kind);
    _set_status("", UiKit::MUTED);
    // The previous effect is ended first, so quick presses never stack two on the figure, and
    // pressing the same kind again starts it afresh.
    _stop_entrance();
    if (kind.empty()) return;
    _entrance_fx = _preview_card->make_child<EntranceFx>();
    _entrance_fx->preview = true;
    _entrance_fx->set_kind(kind);
    _entrance_fx->target = ObjectRef<CanvasItem>(_figure);
    // Twice the preview zoom, so 3 at a zoom of 1.5.
    _entrance_fx->set_scale({static_cast<float>(2 * PREVIEW_ZOOM), static_cast<float>(2 * PREVIEW_ZOOM)});
}

void WendrelEditor::_stop_entrance() {
    if (_entrance_fx) {
        // queue_free puts off the deletion; clearing the pointer at once keeps on_process from
        // moving an effect that is on its way out.
        _entrance_fx->queue_free();
        _entrance_fx = nullptr;
    }
    // The figure is shown again whatever state the effect left it in when it was cut short.
    if (_figure) _figure->set_visible(true);
}

void WendrelEditor::on_process(double delta) {
    if (_stars) UiKit::drift(_stars, delta);
    if (_entrance_fx && _figure) {
        const float z = static_cast<float>(PREVIEW_ZOOM);
        // Set on each pass so that the effect follows the figure when the layout moves it. The
        // offset is in unscaled figure pixels: at a zoom of 1.5 it comes to 48 across and 87 down.
        _entrance_fx->set_position(_figure->position() + _figure->origin() + Vector2{32.0f * z, 58.0f * z});
    }
}

void WendrelEditor::press_random() {
    _wardrobe.randomise(rng);
    // The refill makes new cells with the new colours and marks, so _refresh_cell_colours is not
    // needed here.
    _fill_pieces();
    _refresh_swatches();
    _refresh_preview();
    _set_status("", UiKit::MUTED);
}

void WendrelEditor::_refresh_swatches() {
    // A stored choice that matches no index leaves that whole row unmarked.
    for (int c = 0; c < int(_swatches.size()); ++c)
        for (int i = 0; i < int(_swatches[c].size()); ++i) _swatches[c][i]->set_chosen(i == _wardrobe.swatch[c]);
}

void WendrelEditor::_refresh_cell_colours() {
    // The cells were given a material made from the earlier colours, so a new one is built and
    // handed out. This avoids rebuilding the cells, as the pieces themselves have not changed.
    const ShaderMaterial recolour = WendrelPortrait::material_for(_wardrobe.outfit());
    for (auto& [part, row] : _cells)
        for (PieceCell* cell : row) cell->set_material(recolour);
}

void WendrelEditor::_refresh_preview() {
    const Outfit o = Outfit::from_dict(_wardrobe.outfit());
    // The parts are copied into a JSON object, the form the figure takes. An outfit without any
    // original parts shows the default ones, so the preview is never bare.
    nlohmann::json parts = nlohmann::json::object();
    for (const auto& [part, index] : o.original) parts[part] = index;
    if (parts.empty()) parts = Outfit::ORIGINAL_DEFAULT();
    _figure->set_outfit(parts,
                        OriginalFigure::colours_of(o.primary_color, o.secondary_color, o.hair_color, o.skin_color));
}

void WendrelEditor::_set_status(const std::string& text, Color colour) {
    // Text and colour are also kept in fields, which is where status_text() and status_colour()
    // read them.
    _status_text = text;
    _status_colour = colour;
    _status->set_text(text);
    _status->add_theme_color_override("font_color", colour);
}

// Returns true only once the wendrel is stored. An empty name is refused before anything is
// written, and the cursor goes to the name field. The signal is sent before the return to the hub,
// so listeners have run by the time the page is left.
bool WendrelEditor::save() {
    const std::string name = trimmed(_name->text());
    if (name.empty()) {
        _set_status(NAME_FIRST, UiKit::BAD);
        _name->grab_focus();
        return false;
    }
    if (!SavedWendrels::save(name, _wardrobe.outfit())) {
        _set_status(COULD_NOT_SAVE, UiKit::BAD);
        return false;
    }
    _set_status(SAVED, UiKit::GOOD);
    saved.emit(name);
    if (!embedded && back_to_hub) back_to_hub();
    return true;
}

// Loads the first saved wendrel whose name compares equal; if there is none, the page stays as it
// is.
void WendrelEditor::_use_saved(const std::string& name) {
    for (const nlohmann::json& w : SavedWendrels::saved_characters()) {
        if (Loadout::natural_compare(w["name"].get<std::string>(), name) != 0) continue;
        // Not cleaned first: applying keeps the current piece of a part whose
        // saved piece is locked, where cleaning would put on the default.
        _wardrobe.apply_outfit(w["outfit"]);
        _name->set_text(first_characters(w["name"].get<std::string>(), SavedWendrels::NAME_CHARACTERS));
        // The refill also redraws the cells in the loaded colours, so it has to come after
        // apply_outfit.
        _fill_pieces();
        _refresh_swatches();
        _refresh_preview();
        // Saves the loaded wendrel straight away under the name now in the field. On an own screen
        // a successful save also returns to the hub.
        save();
        return;
    }
}

void WendrelEditor::_delete_saved(const std::string& name) {
    for (const nlohmann::json& w : SavedWendrels::saved_characters())
        if (Loadout::natural_compare(w["name"].get<std::string>(), name) == 0) {
            // The dialog knows wendrels by name while removal needs the file, hence the search.
            // Only the first match is removed, and the outfit being edited is not touched.
            SavedWendrels::remove(w["file"].get<std::string>());
            return;
        }
}

// The dialog is handed functions for listing, using, deleting and saving, and the saved wendrels
// are read anew on each call to the list function. The last three capture this page, which is the
// dialog's parent.
PresetsDialog* WendrelEditor::open_saved_dialog() {
    auto* dialog = make_child<PresetsDialog>();
    dialog->title = "Saved Wendrels";
    dialog->noun = "wendrel";
    dialog->suggested_name = trimmed(_name->text());
    dialog->list_fn = [] {
        std::vector<PresetEntry> rows;
        for (const nlohmann::json& w : SavedWendrels::saved_characters()) {
            nlohmann::json shown = Outfit::network_dict(w["outfit"]);
            // The portraits show the pieces as cleaned for the local player. This works on a copy,
            // so the saved outfit is unchanged.
            if (shown.contains("original") && shown["original"].is_object())
                shown["original"] = OutfitUnlocks::local_clean(shown["original"]);
            auto portrait = std::make_unique<WendrelPortrait>();
            portrait->set_outfit(shown);
            portrait->set_custom_minimum_size({52, 52});
            portrait->set_tag("portrait", true);
            rows.push_back({w["name"].get<std::string>(), std::move(portrait)});
        }
        return rows;
    };
    dialog->use_fn = [this](const std::string& name) { _use_saved(name); };
    dialog->delete_fn = [this](const std::string& name) { _delete_saved(name); };
    dialog->save_fn = [this](const std::string& name) {
        _name->set_text(first_characters(trimmed(name), SavedWendrels::NAME_CHARACTERS));
        // An empty string tells the dialog that the save succeeded; any other text is the message
        // for a failure.
        return save() ? std::string() : std::string(COULD_NOT_SAVE);
    };
    return dialog;
}

}  // namespace qel
