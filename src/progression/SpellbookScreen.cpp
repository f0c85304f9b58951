/*
 * Puts the spellbook page and its drawn view on screen and connects the page to the presets
 * dialog. The page is loaded before the view is built over it, and the dialog's actions all go
 * back through the page, so a chosen preset is saved like any other change. The backdrop, Back
 * link and frame updates exist only when the screen is not embedded.
 */
#include "progression/SpellbookScreen.h"

#include "forms/StaffMode.h"
#include "platform/ui/Button.h"
#include "progression/ClassicSpellbookView.h"
#include "progression/SpellStrip.h"
#include "ui/PresetsDialog.h"
#include "ui/UiKit.h"

namespace qel {

SpellbookScreen::SpellbookScreen(bool is_embedded, std::function<bool()> staff_offered)
    : embedded(is_embedded), _staff_offered(std::move(staff_offered)) {
    set_name("Spellbook");
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // A caller's own test takes precedence; refresh_staff asks the same function again later.
    if (!_staff_offered) _staff_offered = [] { return StaffMode::offered(nullptr); };
    if (!embedded) _stars = UiKit::background(this);
    page.show_staff = _staff_offered();
    page.arcane_on = StaffMode::wanted();
    page.open();
    page.open_presets = [this] { open_presets(); };
    _view = add(std::make_unique<ClassicSpellbookView>(page));
    _view->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    if (!embedded) {
        _view->set_offset(Side::TOP, OWN_SCREEN_TOP);
        _back = add(UiKit::link("\xe2\x80\xb9  Back", BACK_SIZE));
        _back->set_position({20, 14});
        _back->pressed.connect(this, [this] {
            if (back_to_menu) back_to_menu();
        });
        // Only the drifting stars need frame updates, so an embedded screen does without them.
        set_process(true);
    }
}

SpellbookScreen::~SpellbookScreen() = default;

void SpellbookScreen::refresh_staff() { page.show_staff = _staff_offered(); }

void SpellbookScreen::on_process(double delta) {
    if (_stars) UiKit::drift(_stars, delta);
}

PresetsDialog* SpellbookScreen::open_presets() {
    auto dialog = std::make_unique<PresetsDialog>();
    dialog->title = "Saved Spellbooks";
    dialog->noun = "spellbook";
    // The strips are built afresh at each call, and each entry takes ownership of its own.
    dialog->list_fn = [] {
        std::vector<PresetEntry> out;
        for (const LoadoutPreset& p : Loadout::presets()) out.push_back(PresetEntry{p.name, SpellStrip::of_ids(p.ids)});
        return out;
    };
    dialog->use_fn = [this](const std::string& name) { page.use_preset(name); };
    dialog->delete_fn = [this](const std::string& name) { page.delete_preset(name); };
    dialog->save_fn = [this](const std::string& name) { return page.save_preset(name); };
    // The screen owns the dialog from here on; the returned pointer is only for access.
    PresetsDialog* shown = add(std::move(dialog));
    shown->open();
    return shown;
}

}  // namespace qel
