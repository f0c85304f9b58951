#include "ProgressionPages.h"

#include <memory>

#include "forms/StaffMode.h"
#include "menu/HubPages.h"
#include "online/LobbyClient.h"
#include "platform/scene/SceneTree.h"
#include "presentation/OriginalSounds.h"
#include "progression/ArenaRunDraft.h"
#include "progression/ClassicSpellbookView.h"
#include "progression/DraftScreen.h"
#include "progression/SpellbookPage.h"
#include "ui/PresetsDialog.h"

namespace qel {

namespace {

// The editor page: the spellbook and its rules, and the drawn view over them.
class SpellbookTab : public Control {
public:
    SpellbookTab() {
        set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        page.show_staff = StaffMode::offered(nullptr);
        page.arcane_on = StaffMode::wanted();
        page.open();
        page.open_presets = [this] { _presets(); };
        auto* view = add(std::make_unique<ClassicSpellbookView>(page));
        view->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        page.play_book = [view](int book) { OriginalSounds::play(view, OriginalSounds::select_spell_of_book(book)); };
    }
    SpellbookPage page;

private:
    void _presets() {
        auto dialog = std::make_unique<PresetsDialog>();
        dialog->title = "Saved Spellbooks";
        dialog->noun = "spellbook";
        dialog->list_fn = [] {
            std::vector<PresetEntry> out;
            for (const LoadoutPreset& p : Loadout::presets()) out.push_back(PresetEntry{p.name, nullptr});
            return out;
        };
        dialog->use_fn = [this](const std::string& name) { page.use_preset(name); };
        dialog->delete_fn = [this](const std::string& name) { page.delete_preset(name); };
        dialog->save_fn = [this](const std::string& name) { return page.save_preset(name); };
        add(std::move(dialog))->open();
    }
};

// The ranked arena run: the lobby's run as a draft source and its screen.
class ArenaDraftPage : public Control {
public:
    explicit ArenaDraftPage(std::function<void()> close) {
        set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        set_custom_minimum_size({1000, 620});
        auto* run = add(std::make_unique<ArenaRunDraft>(LobbyClient::instance()));
        auto* screen = add(std::make_unique<DraftScreen>());
        screen->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        screen->on_closed = [this, close] {
            if (SceneTree* t = tree())
                t->call_deferred(this, [close] {
                    if (close) close();
                });
        };
        screen->play_select = [screen](int id) {
            const SpellPtr s = Loadout::by_id(id);
            OriginalSounds::play(screen, OriginalSounds::select_spell(s.get()));
        };
        screen->setup(*run);
    }
};

}  // namespace

void ProgressionPages::install(std::function<void()> close_arena) {
    HubPages::install("spellbook", [](const nlohmann::json&) -> std::unique_ptr<Control> {
        return std::make_unique<SpellbookTab>();
    });
    HubPages::install("arena_draft", [close_arena](const nlohmann::json&) -> std::unique_ptr<Control> {
        return std::make_unique<ArenaDraftPage>(close_arena);
    });
}

}  // namespace qel
