#include "menu/ProfileCard.h"

#include <algorithm>
#include <cctype>

#include "menu/HubLists.h"
#include "menu/HubPages.h"
#include "menu/MenuPortraits.h"
#include "online/LobbyClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/League.h"
#include "progression/WendrelPortrait.h"
#include "ui/UiKit.h"
#include "units/Outfit.h"

namespace qel {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

int64_t number(const nlohmann::json& p, const char* key) {
    auto it = p.find(key);
    return it != p.end() && it->is_number() ? it->get<int64_t>() : 0;
}

}  // namespace

ProfileCard::ProfileCard(LobbyClient& lobby) : _lobby(lobby) {
    set_name("ProfileCard");
    _portrait = add(MenuPortraits::portrait(nlohmann::json::object(), 0, 0, PORTRAIT));
    _title = add(UiKit::label("", 22, UiKit::TEXT, true));
    _record = add(UiKit::label("", 15));
    auto* view_all = add(UiKit::link(VIEW_ALL));
    view_all->pressed.connect(this, [this] { show_for(_profile); });
    for (const char* tab : {"Achievements", "Progression"}) {
        auto* b = add(UiKit::button(tab, 15));
        std::string name = tab;
        b->pressed.connect(this, [this, name] { open_tab(name); });
    }
    _slot = _lobby.profile_received.connect(this, &ProfileCard::_on_profile);
    open_tab(_tab);
}

ProfileCard::~ProfileCard() = default;

void ProfileCard::show_name(const std::string& name) {
    _name = HubLists::plain(name, 32);
    _profile = {{"name", _name}};
    for (const nlohmann::json& e : _lobby.online) {
        if (lower(e.value("name", std::string())) == lower(name)) _profile = e;
    }
    update_profile(_profile);
    _lobby.request_profile(name);
}

void ProfileCard::_on_profile(const nlohmann::json& profile) {
    if (!profile.is_object() || !profile.contains("name") || !profile["name"].is_string()) return;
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
    open_tab(_tab);
}

std::string ProfileCard::summary() const {
    return "Rating " + std::to_string(number(_profile, "rating")) + "  ·  " + std::to_string(number(_profile, "wins")) +
           " wins, " + std::to_string(number(_profile, "losses")) + " losses";
}

void ProfileCard::open_tab(const std::string& tab) {
    _tab = tab == "Progression" ? "Progression" : "Achievements";
    if (_page) _page->free_now();
    _page = add(HubPages::make(_tab == "Progression" ? "profile_progression" : "profile_achievements", _profile));
}

void ProfileCard::show_for(const nlohmann::json& profile) {
    if (_page) _page->free_now();
    _page = add(HubPages::make("achievements", profile));
}

void ProfileCard::show_achievements(const nlohmann::json& profile) {
    _alone = true;
    _portrait->hide();
    _title->hide();
    _record->hide();
    show_for(profile);
}

void ProfileCard::close() {
    hide();
    if (on_close) on_close();
}

}  // namespace qel
