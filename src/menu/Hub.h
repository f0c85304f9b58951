#pragma once
// The main menu. Tabs: Home (a local match, quick play, practice,
// achievements), Ranked (the queue with 60 or 8 second turns and the arena,
// the ladder, the league, the arena run draft over the hub with "Later",
// the player-hosted ranked host), Custom (the games list; another build's
// games show the version refusal; host, private join, ask to join, watch,
// a server game), Wendrel and Spellbook (the embedded editors), Replays
// (newest first), Learn, and Settings ("Show FPS", the key bindings at page
// height). The tabs make one row over a centred page card of bounded width
// that scrolls what does not fit; the social dock stands beside the page.
// Home's practice opens the practice page in the card (with "Back"); its
// achievements open the browser over the whole hub.
//
// A match hands back through the statics: the tab to open, a toast to show
// once, and whether to rejoin at once when the lobby offers it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "menu/HubLists.h"
#include "platform/ui/Control.h"

namespace qel {

class Button;
class FpsDisplay;
class HBoxContainer;
class InputRouter;
class Label;
class LineEdit;
class LobbyClient;
class OriginalFigure;
class ProfileCard;
class ScrollContainer;
class SocialDock;
class VBoxContainer;

class Hub : public Control {
public:
    static inline std::string start_tab = "Home";
    static inline std::string pending_toast;
    static inline bool pending_rejoin = false;

    static constexpr int DIRECT_PORT = 7777;
    // The own profile's name while offline.
    static constexpr const char* OFFLINE_NAME = "You";
    static constexpr int ARENA_LAYER = 20;
    static constexpr float DOCK_WIDTH = 340.0f;
    static constexpr int TAB_TEXT = 17;
    static constexpr double STANDING_ZOOM = 1.0;
    // Rows of the games list built at once; the rest are counted.
    static constexpr size_t GAMES_SHOWN = 100;
    static const std::vector<std::string>& tabs();

    // `router`: where the key binding panel looks at keys before the widgets
    // (none: the panel shows the bindings but cannot capture).
    Hub(LobbyClient& lobby, FpsDisplay* fps = nullptr, InputRouter* router = nullptr);
    ~Hub() override;

    void open_tab(const std::string& tab);
    // A page of HubPages in the card, under its title, with "Back" to the tab.
    void open_page(const std::string& page, const std::string& title);
    const std::string& current_page() const { return _subpage; }
    const std::string& current_tab() const { return _tab; }
    const std::string& toast() const { return _toast; }
    // Rebuilds what the current tab lists from the lobby's state.
    void refresh();
    // Escape's way back: the arena draft ("Later"), the profile card or the
    // achievements browser over the hub, else a page's "Back"; false when
    // nothing is open over the tab.
    bool close_top();

    // ---- what the flow around the hub does ---------------------------------
    std::function<void(const nlohmann::json& settings)> start_local_match;
    std::function<void(int arena)> start_practice;
    std::function<void(const std::filesystem::path& replay)> play_replay;
    // Join or watch a listed game (id, watch); a private one with its password.
    std::function<void(int64_t id, bool watch)> join_game;
    std::function<void(int64_t id, const std::string& password, bool watch)> join_with_password;
    // Ask the host of a private game to be let in.
    std::function<void(int64_t id)> ask_to_join;
    // Host a custom game with this listing.
    std::function<void(const nlohmann::json& listing)> host_game;
    // The lobby offered a running game back.
    std::function<void(const nlohmann::json& offer)> rejoin;
    // A text size or theme change: the flow builds the screen again.
    std::function<void()> reload;
    std::function<void()> log_out;

    // ---- actions (buttons call these; so do tests) --------------------------
    void quick_play();
    void queue_ranked(int turn_time, const std::string& mode);
    void host_ranked(const std::string& map);
    void open_arena_draft();
    void close_arena_draft();
    void host_custom(const nlohmann::json& listing);
    void join_private(int64_t id, const std::string& password, bool watch);
    void ask_join(int64_t id);
    void decline_rejoin();
    void editor_saved();
    void show_profile(const std::string& name);
    void set_show_fps(bool on);
    // The settings' counter switch: named SHOW_FPS, its text saying its state.
    static constexpr const char* SHOW_FPS = "Show FPS";
    static std::string show_fps_text(bool on);

    // The password field of a private game's row (none when not listed).
    LineEdit* password_field(int64_t id) const;
    const std::vector<GameRow>& game_rows() const { return _games; }
    const std::vector<ReplayRow>& replay_rows() const { return _replays; }
    bool arena_draft_open() const { return _arena != nullptr; }
    bool rejoin_shown() const { return !_offer.empty(); }
    SocialDock* dock() const { return _dock; }
    // The player's current wendrel, standing beside the tabs.
    OriginalFigure* standing_wendrel() const { return _wendrel; }
    ProfileCard* profile_card() const { return _card; }
    // Patch notes are shown once per version (QEL_SHOW_NOTES shows them again).
    bool notes_shown() const { return _notes_shown; }

private:
    void _build_page();
    void _page_home();
    void _page_ranked();
    void _page_custom();
    void _page_replays();
    void _page_settings();
    void _on_rejoin_offer(const nlohmann::json& offer);
    void _maybe_show_notes();
    void _rebuild_wendrel();
    Button* _action(const std::string& text, std::function<void()> act, bool primary = false);
    void _build_frame();
    void _show_card();

    LobbyClient& _lobby;
    FpsDisplay* _fps;
    InputRouter* _router;
    std::string _tab;
    std::string _subpage;
    std::string _subpage_title;
    std::vector<Button*> _tab_buttons;
    Label* _title = nullptr;
    ScrollContainer* _scroll = nullptr;
    std::string _toast;
    VBoxContainer* _main = nullptr;
    VBoxContainer* _page = nullptr;
    VBoxContainer* _page_card = nullptr;
    Control* _arena = nullptr;
    SocialDock* _dock = nullptr;
    HBoxContainer* _wendrel_spot = nullptr;
    OriginalFigure* _wendrel = nullptr;
    ProfileCard* _card = nullptr;
    Control* _card_shade = nullptr;
    nlohmann::json _offer = nlohmann::json::object();
    std::vector<GameRow> _games;
    std::vector<std::pair<int64_t, LineEdit*>> _password_fields;
    std::vector<ReplayRow> _replays;
    bool _notes_shown = false;
};

}  // namespace qel
