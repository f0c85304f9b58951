#pragma once
// A player's card: name, rating and record, with tabs for achievements and
// progression (pages from HubPages, empty until installed). It asks the
// lobby for the profile and updates itself when the lobby's answer for the
// same name arrives. "View all  ›" opens the achievements view for the
// shown profile over the whole screen; show_achievements() opens the view
// alone and closes the card when the view closes. The card stands in the
// middle of what holds it, on a panel of its own.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/PanelContainer.h"

namespace qel {

class Label;
class VBoxContainer;
class WendrelPortrait;
class LobbyClient;

class ProfileCard : public PanelContainer {
public:
    static constexpr const char* VIEW_ALL = "View all  \u203a";
    static constexpr float PORTRAIT = 64.0f;
    static constexpr float WIDTH = 460.0f;

    explicit ProfileCard(LobbyClient& lobby);
    ~ProfileCard() override;

    // Shows what is known of the name at once and asks the lobby for the rest.
    void show_name(const std::string& name);
    void update_profile(const nlohmann::json& profile);
    // The achievements view for the shown profile.
    void show_for(const nlohmann::json& profile);
    void show_achievements(const nlohmann::json& profile);
    void open_tab(const std::string& tab);  // "Achievements" or "Progression"
    void close();
    // Escape: closes what is on top (an achievement shown large, the
    // browser, else the card); false when the card is not showing.
    bool close_top();

    const std::string& shown_name() const { return _name; }
    const nlohmann::json& profile() const { return _profile; }
    const std::string& tab() const { return _tab; }
    bool alone() const { return _alone; }
    WendrelPortrait* portrait() const { return _portrait; }
    // The achievements view while one is open.
    Control* view() const { return _view; }
    std::string summary() const;
    std::function<void()> on_close;

private:
    void _on_profile(const nlohmann::json& profile);
    void _inside_hidden(bool on);

    LobbyClient& _lobby;
    WendrelPortrait* _portrait = nullptr;
    Label* _title = nullptr;
    Label* _record = nullptr;
    VBoxContainer* _box = nullptr;
    Control* _page = nullptr;
    Control* _view = nullptr;
    std::string _name;
    std::string _tab = "Achievements";
    nlohmann::json _profile = nlohmann::json::object();
    bool _alone = false;
    uint64_t _slot = 0;
};

}  // namespace qel
