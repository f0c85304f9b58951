/*
 * Builds a card from what is already known of a player and fills it in as more arrives.
 * show_name() starts from the lobby's online list and asks for the full profile; the answer passes
 * through _on_profile() into update_profile(), which redraws portrait, record and current tab from
 * _profile. The tab page and the full-screen browser are children that are freed and made anew, so
 * _page and _view must be replaced or nulled with each free. Alone mode hides the card's contents
 * and ties its closing to the browser's.
 */
#include "menu/ProfileCard.h"

#include <algorithm>
#include <cctype>

#include "menu/HubLists.h"
#include "menu/HubPages.h"
#include "menu/MenuPortraits.h"
#include "online/LobbyClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarginContainer.h"
#include "platform/ui/VBoxContainer.h"
#include "progression/AchievementsView.h"
#include "progression/League.h"
#include "progression/WendrelPortrait.h"
#include "ui/MenuKit.h"
#include "ui/UiKit.h"
#include "units/Outfit.h"

namespace qel {

namespace {

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// A missing key or a value that is not a number reads as 0, and a fraction is cut: 12.7 gives 12.
int64_t number(const nlohmann::json& p, const char* key) {
    auto it = p.find(key);
    return it != p.end() && it->is_number() ? it->get<int64_t>() : 0;
}

}  // namespace

ProfileCard::ProfileCard(LobbyClient& lobby) : _lobby(lobby) {
    set_name("ProfileCard");
    set_anchors_and_offsets_preset(LayoutPreset::CENTER);
    set_grow_horizontal(GrowDirection::BOTH);
    set_grow_vertical(GrowDirection::BOTH);
    set_custom_minimum_size({WIDTH, 0.0f});
    add_theme_stylebox_override("panel", UiKit::card_style(UiKit::ink()));
    auto* inside = add(std::make_unique<MarginContainer>());
    inside->set_margins(MenuKit::GAP, MenuKit::GAP, MenuKit::GAP, MenuKit::GAP);
    _box = inside->add(std::make_unique<VBoxContainer>());
    _box->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    auto* head = _box->add(std::make_unique<HBoxContainer>());
    head->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    _portrait = head->add(MenuPortraits::portrait(nlohmann::json::object(), 0, 0, PORTRAIT));
    _title = head->add(UiKit::label("", 22, UiKit::TEXT, true));
    _title->set_h_size_flags(SizeFlags::EXPAND_FILL);
    _title->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    head->add(UiKit::button("Close", 14))->pressed.connect(this, [this] { close(); });
    _record = _box->add(UiKit::label("", 15));
    auto* tabs = _box->add(std::make_unique<HBoxContainer>());
    tabs->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    for (const char* tab : {"Achievements", "Progression"}) {
        auto* b = tabs->add(UiKit::button(tab, 15));
        b->set_h_size_flags(SizeFlags::EXPAND_FILL);
        std::string name = tab;
        b->pressed.connect(this, [this, name] { open_tab(name); });
    }
    auto* view_all = tabs->add(UiKit::link(VIEW_ALL));
    // Reads _profile when pressed, so the browser gets the latest profile and not the one from
    // construction.
    view_all->pressed.connect(this, [this] { show_for(_profile); });
    _slot = _lobby.profile_received.connect(this, &ProfileCard::_on_profile);
    // Comes last because the page is added to the end of _box, which puts it below the head, the
    // record and the tabs.
    open_tab(_tab);
}

ProfileCard::~ProfileCard() = default;

void ProfileCard::show_name(const std::string& name) {
    _name = HubLists::plain(name, 32);
    // A record holding just the name stands in until something better is found, so a previous
    // player's rating and outfit do not linger.
    _profile = {{"name", _name}};
    for (const nlohmann::json& e : _lobby.online) {
        if (lower(e.value("name", std::string())) == lower(name)) _profile = e;
    }
    // Draws the card before the request goes out, so it never waits on the lobby to show
    // something.
    update_profile(_profile);
    _lobby.request_profile(name);
}

void ProfileCard::_on_profile(const nlohmann::json& profile) {
    if (!profile.is_object() || !profile.contains("name") || !profile["name"].is_string()) return;
    // The signal also brings answers for other names, such as a late one for the player shown
    // before; only the name on show may change the card. Case is ignored, so "Ann" matches "ann".
    if (lower(profile["name"].get<std::string>()) != lower(_name)) return;
    update_profile(profile);
}

void ProfileCard::update_profile(const nlohmann::json& profile) {
    if (!profile.is_object()) return;
    _profile = profile;
    _title->set_text(HubLists::plain(_profile.value("name", _name), 32));
    auto outfit = _profile.find("outfit");
    _portrait->set_outfit(Outfit::network_dict(outfit != _profile.end() ? *outfit : nlohmann::json::object()));
    _portrait->set_league(League::of_profile(_profile));
    _record->set_text(summary());
    // Rebuilds the page on the same tab, since a page is made from the profile it is given.
    open_tab(_tab);
}

std::string ProfileCard::summary() const {
    return "Rating " + std::to_string(number(_profile, "rating")) + "  ·  " + std::to_string(number(_profile, "wins")) +
           " wins, " + std::to_string(number(_profile, "losses")) + " losses";
}

void ProfileCard::open_tab(const std::string& tab) {
    // Any name other than "Progression" falls back to "Achievements", so _tab holds one of two
    // values.
    _tab = tab == "Progression" ? "Progression" : "Achievements";
    if (_page) _page->free_now();
    _page = _box->add(HubPages::make(_tab == "Progression" ? "profile_progression" : "profile_achievements", _profile));
}

void ProfileCard::show_for(const nlohmann::json& profile) {
    if (_view) _view->free_now();
    // The browser covers the whole screen, above the card.
    _view = add(HubPages::make("achievements", profile));
    _view->set_top_level(true);
    _view->set_z_index(1);
    _view->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    // The page may be of another type, in which case there is no closed signal to listen to and
    // close() is what frees it.
    if (auto* browser = dynamic_cast<AchievementsView*>(_view)) {
        browser->closed.connect(this, [this] {
            if (_view) _view->free_now();
            // Nulled before close() runs below, which would otherwise free the same view a second
            // time.
            _view = nullptr;
            if (_alone) close();
        });
    }
}

void ProfileCard::show_achievements(const nlohmann::json& profile) {
    _alone = true;
    // Alone, the browser is all that shows: the card's own panel stays out of sight.
    set_self_modulate({1.0f, 1.0f, 1.0f, 0.0f});
    // Hides just the contents: the browser is a child of the card, so hiding the card itself would
    // take the browser with it.
    _inside_hidden(true);
    show_for(profile);
}

bool ProfileCard::close_top() {
    if (!is_visible()) return false;
    if (auto* browser = dynamic_cast<AchievementsView*>(_view); browser && browser->showing()) {
        // Peels one layer per call: with achievement 3 shown large, the first call shrinks it, the
        // second closes the browser and a third closes the card, unless it was opened alone.
        if (browser->large() >= 0) browser->show_large(-1);
        else browser->close();
        return true;
    }
    close();
    return true;
}

void ProfileCard::_inside_hidden(bool on) { _box->set_visible(!on); }

void ProfileCard::close() {
    if (_view) _view->free_now();
    _view = nullptr;
    // Undoes what show_achievements() hid, so the next show_name() finds a visible panel.
    if (_alone) {
        _alone = false;
        set_self_modulate({1.0f, 1.0f, 1.0f, 1.0f});
        _inside_hidden(false);
    }
    hide();
    // Runs last, when the view is gone and the card is hidden and reset, so the handler sees the
    // final state.
    if (on_close) on_close();
}

}  // namespace qel
