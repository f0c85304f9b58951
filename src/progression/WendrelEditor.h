#pragma once
// The wendrel editor page: nine tabs of outfit pieces and entrances with a
// "Random wendrel" button, the pieces card, a walking preview, four colour
// cards, and the name field with Save, Load (the saved-wendrels dialog) and a
// status line. Embedded in the hub's "Wendrel" tab, or a screen of its own
// with the menu background and a "Back" link. What it edits lives in
// WendrelWardrobe; this class only lays it out and answers presses.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Signal.h"
#include "platform/ui/Control.h"
#include "progression/WendrelWardrobe.h"

namespace qel {

class EntranceFx;
class HBoxContainer;
class Label;
class LineEdit;
class OriginalFigure;
class PieceCell;
class PresetsDialog;
class SwatchCell;
class VBoxContainer;
class WardrobeTab;

class WendrelEditor : public Control {
public:
    static constexpr const char* NAME_FIRST = "Give your wendrel a name first.";
    static constexpr const char* COULD_NOT_SAVE = "Couldn't save your wendrel.";
    static constexpr const char* SAVED = "Saved.";
    static constexpr const char* LOCKED_TIP = "Unlocked by the achievement %s";
    static constexpr const char* LOCKED_PRESS = "Win the achievement %s to unlock this.";
    static constexpr const char* PLACEHOLDER = "Name your wendrel";
    static constexpr int OWN_SCREEN_TOP = 48;
    static constexpr double PREVIEW_ZOOM = 1.5;

    explicit WendrelEditor(bool embedded = true);
    ~WendrelEditor() override;

    const bool embedded;
    // Sent after every successful save with the saved name.
    Signal<const std::string&> saved;
    // Own screen: the "Back" link and a successful save return to the hub.
    std::function<void()> back_to_hub;
    // The generator behind "Random wendrel" (presentation only; seeded from
    // the device's entropy, tests set their own).
    Pcg32 rng;

    WendrelWardrobe& wardrobe() { return _wardrobe; }
    const std::string& tab() const { return _tab; }
    void open_tab(const std::string& key);
    // Presses, as the widgets make them (tests call them too).
    void press_piece(const std::string& part, int entry);
    void press_swatch(int colour, int index);
    void press_entrance(const std::string& kind);
    void press_random();
    bool save();
    PresetsDialog* open_saved_dialog();

    LineEdit* name_field() const { return _name; }
    Label* status() const { return _status; }
    const std::string& status_text() const { return _status_text; }
    Color status_colour() const { return _status_colour; }
    OriginalFigure* figure() const { return _figure; }
    EntranceFx* entrance_preview() const { return _entrance_fx; }
    // The piece cells on the open tab, by part.
    const std::map<std::string, std::vector<PieceCell*>>& cells() const { return _cells; }
    const std::vector<std::vector<SwatchCell*>>& swatches() const { return _swatches; }
    // The page's outfit for the preview and the saved file.
    nlohmann::json outfit() const { return _wardrobe.outfit(); }

    std::string_view theme_class() const override { return "WendrelEditor"; }

protected:
    void on_process(double delta) override;

private:
    void _build();
    void _fill_pieces();
    void _refresh_swatches();
    void _refresh_preview();
    void _refresh_cell_colours();
    void _set_status(const std::string& text, Color colour);
    void _stop_entrance();
    void _use_saved(const std::string& name);
    void _delete_saved(const std::string& name);

    WendrelWardrobe _wardrobe;
    std::string _tab = "body";
    std::vector<std::pair<std::string, WardrobeTab*>> _tabs;
    Label* _pieces_title = nullptr;
    VBoxContainer* _pieces = nullptr;
    std::map<std::string, std::vector<PieceCell*>> _cells;
    std::vector<Control*> _entrance_cells;
    std::vector<std::vector<SwatchCell*>> _swatches;
    Control* _preview_card = nullptr;
    OriginalFigure* _figure = nullptr;
    EntranceFx* _entrance_fx = nullptr;
    LineEdit* _name = nullptr;
    Label* _status = nullptr;
    std::string _status_text;
    Color _status_colour;
    Control* _stars = nullptr;
};

}  // namespace qel
