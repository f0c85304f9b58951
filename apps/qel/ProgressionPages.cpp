/*
 * Registers page factories with the hub under fixed names; each takes a JSON context and returns a
 * new control that the caller owns. The achievement and progression pages share profile_of, which
 * decides whose data they show. The spellbook and arena draft factories also wire their screens to
 * the lobby, the sounds and the hub's callbacks.
 */
#include "ProgressionPages.h"

#include <memory>

#include "forms/StaffMode.h"
#include "menu/HubPages.h"
#include "online/LobbyClient.h"
#include "online/LobbyStaff.h"
#include "platform/scene/SceneTree.h"
#include "presentation/OriginalSounds.h"
#include "ui/MenuKit.h"
#include "ui/UiKit.h"
#include "platform/ui/Label.h"
#include "platform/ui/VBoxContainer.h"
#include "progression/AchievementsView.h"
#include "progression/ArenaRunDraft.h"
#include "progression/ClassicSpellbookView.h"
#include "progression/DraftScreen.h"
#include "progression/ProgressionPage.h"
#include "progression/SpellbookPage.h"
#include "progression/SpellbookScreen.h"

namespace qel {

namespace {

// The editor page, its sounds, and the staff switch asked again on a role change.
std::unique_ptr<Control> spellbook_page(const nlohmann::json& context) {
    // Embedded is the default: a context that is no object or lacks the key counts as true, and it
    // takes an explicit false to get the standalone form.
    const bool embedded = !context.is_object() || context.value("embedded", true);
    // LobbyStaff is built inside the callback, so each call asks about the lobby as it is then and
    // not as it was when the page was made.
    auto screen = std::make_unique<SpellbookScreen>(embedded, [] {
        const LobbyStaff lobby(LobbyClient::instance());
        return StaffMode::offered(&lobby);
    });
    // The handlers need a plain pointer, since ownership leaves this function with the return.
    SpellbookScreen* s = screen.get();
    s->page.play_book = [s](int book) { OriginalSounds::play(s, OriginalSounds::select_spell_of_book(book)); };
    LobbyClient::instance().role_changed.connect(s, [s] { s->refresh_staff(); });
    s->page.saved.connect(s, [] { HubPages::saved().emit("spellbook"); });
    return screen;
}

// The ranked arena run: the lobby's run as a draft source and its screen.
class ArenaDraftPage : public Control {
public:
    // The run is added as a child beside the screen that draws it, so both live as long as this
    // page.
    explicit ArenaDraftPage(std::function<void()> close) {
        set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        set_custom_minimum_size({1000, 620});
        auto* run = add(std::make_unique<ArenaRunDraft>(LobbyClient::instance()));
        auto* screen = add(std::make_unique<DraftScreen>());
        screen->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
        // Closing is deferred because it may remove this page, and with it the screen whose
        // callback is still running. The deferred call holds its own copy of `close` and does not
        // touch the page. Outside a scene tree nothing is called.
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
        // Comes last, so that the close and sound callbacks are in place before the screen gets
        // its run.
        screen->setup(*run);
    }
};

// The profile the page is for: the context when it names one, else the
// player's own account as the lobby last sent it.
nlohmann::json profile_of(const nlohmann::json& context) {
    // A context naming another player is returned untouched, so none of the own account's fields
    // leak into it. Otherwise the account is copied and the context's keys are laid over it: an
    // account with points 40 and a context with points 55 give 55. With no account received yet,
    // the base is an empty object.
    LobbyClient& lobby = LobbyClient::instance();
    const std::string own = lobby.user;
    if (context.is_object() && context.contains("name") && context["name"].is_string() &&
        context["name"].get<std::string>() != own)
        return context;
    nlohmann::json p = lobby.account.is_object() ? lobby.account : nlohmann::json::object();
    if (context.is_object())
        for (const auto& [k, v] : context.items()) p[k] = v;
    // Written after the merge so the lobby's name wins over an empty or non-text one in the
    // context. While no user is known, the context's value stays.
    if (!own.empty()) p["name"] = own;
    return p;
}

// The browser, opened for the profile at once.
std::unique_ptr<Control> achievements_view(const nlohmann::json& context) {
    auto view = std::make_unique<AchievementsView>();
    view->show_for(profile_of(context));
    return view;
}

// The card's summary: the count, the points and the latest wins.
std::unique_ptr<Control> achievements_summary(const nlohmann::json& context) {
    const nlohmann::json profile = profile_of(context);
    auto page = std::make_unique<VBoxContainer>();
    page->set_name("AchievementsSummary");
    page->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    const AchievementsView::Header h = AchievementsView::header(profile);
    page->add(UiKit::label(h.count, 18, UiKit::GOLD, true));
    page->add(UiKit::label(h.line, 14, UiKit::MUTED))->set_autowrap(AutowrapMode::WORD);
    // The side column holds rows of several uses; the summary picks out those marked "latest" and
    // keeps their order.
    for (const AchievementsView::SideRow& row : AchievementsView::side_column(profile, "all", -1))
        if (row.kind == "latest")
            page->add(UiKit::label(row.text + "  " + row.detail, 14))->set_overrun(OverrunBehavior::ELLIPSIS);
    return page;
}

std::unique_ptr<Control> progression_page(const nlohmann::json& context) {
    return std::make_unique<ProgressionPage>(profile_of(context));
}

}  // namespace

// One progression factory serves both the profile card and the hub's own page. close_arena is
// copied into the draft factory, and again into each page it makes.
void ProgressionPages::install(std::function<void()> close_arena) {
    HubPages::install("spellbook", spellbook_page);
    HubPages::install("achievements", achievements_view);
    HubPages::install("profile_achievements", achievements_summary);
    HubPages::install("profile_progression", progression_page);
    HubPages::install("progression", progression_page);
    HubPages::install("arena_draft", [close_arena](const nlohmann::json&) -> std::unique_ptr<Control> {
        return std::make_unique<ArenaDraftPage>(close_arena);
    });
}

}  // namespace qel
