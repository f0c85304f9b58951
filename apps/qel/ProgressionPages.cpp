#include "ProgressionPages.h"

#include <memory>

#include "forms/StaffMode.h"
#include "menu/HubPages.h"
#include "online/LobbyClient.h"
#include "online/LobbyStaff.h"
#include "platform/scene/SceneTree.h"
#include "presentation/OriginalSounds.h"
#include "progression/ArenaRunDraft.h"
#include "progression/ClassicSpellbookView.h"
#include "progression/DraftScreen.h"
#include "progression/SpellbookPage.h"
#include "progression/SpellbookScreen.h"

namespace qel {

namespace {

// The editor page, its sounds, and the staff switch asked again on a role change.
std::unique_ptr<Control> spellbook_page(const nlohmann::json& context) {
    const bool embedded = !context.is_object() || context.value("embedded", true);
    auto screen = std::make_unique<SpellbookScreen>(embedded, [] {
        const LobbyStaff lobby(LobbyClient::instance());
        return StaffMode::offered(&lobby);
    });
    SpellbookScreen* s = screen.get();
    s->page.play_book = [s](int book) { OriginalSounds::play(s, OriginalSounds::select_spell_of_book(book)); };
    LobbyClient::instance().role_changed.connect(s, [s] { s->refresh_staff(); });
    s->page.saved.connect(s, [] { HubPages::saved().emit("spellbook"); });
    return screen;
}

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
    HubPages::install("spellbook", spellbook_page);
    HubPages::install("arena_draft", [close_arena](const nlohmann::json&) -> std::unique_ptr<Control> {
        return std::make_unique<ArenaDraftPage>(close_arena);
    });
}

}  // namespace qel
