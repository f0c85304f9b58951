#pragma once
// A local match on screen: the controller with its combat side, this
// machine's seat sample (shared keyboard and mouse for every seat a person
// plays, through the rebindable keys: walking, jumps, picks by number key or
// on the spell bar, the charge of a held click sent as one "cast" command on
// release, skip, next unit, Esc the pause menu), the match camera that
// follows the action, the classic HUD, the touch controls when wanted, the
// terrain's tiles, the looks of the sea, border and wendrels, and plain
// placeholders for minions (seat-coloured discs) and shots (dots).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/MatchProfile.h"
#include "core/LocalInput.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/CameraDirector.h"
#include "presentation/MapInputDevice.h"
#include "presentation/MatchHudSetup.h"
#include "presentation/MatchStages.h"

namespace qel {

class ClassicHud;
class Game;
class GameCamera;
class InputRouter;
class MatchCombat;
class MapEvents;
class MapRegistry;
class MatchLooks;
class SpellbookPanel;
class TouchControls;
class PauseMenu;

class PracticeOverlay;

class AchievementReportSink;
class GameChat;
class GameConnection;
class LobbyClient;
class ReplayPlayer;
class ResimBar;

class MatchScreen : public Node2D {
public:
    // `connection`: the game connection of a networked match (none: a local match).
    MatchScreen(nlohmann::json settings, int map_type, std::shared_ptr<GameConnection> connection = nullptr);
    ~MatchScreen() override;
    // The kind of match a screen with those settings plays.
    static MatchKind kind_for(const nlohmann::json& settings, bool networked);

    // Where the matches' achievement reports go (the lobby client once the
    // menu runs); none: nothing is reported.
    static inline std::shared_ptr<AchievementReportSink> achievement_reports;

    // The lobby connection while the menu runs (chat commands, lobby lines,
    // reconnection); none: the match is alone.
    static inline LobbyClient* lobby = nullptr;
    static constexpr const char* HOST_LOST_TITLE = "Connection Lost";
    static constexpr const char* HOST_LOST_TEXT = "Host disconnected. Returning to lobby.";
    static constexpr const char* RECONNECTING_TOAST = "Connection lost - reconnecting to your game...";
    static constexpr double HOST_LOST_SECONDS = 3.0;
    // The menu's tab a lesson hands back to.
    static constexpr const char* LESSONS_TAB = "Learn";

    // The pause menu's Leave Match (there is no main menu yet: the program closes).
    std::function<void()> on_leave;
    // The match sends this machine back to the menu on a tab with a toast
    // (and a rejoin once the lobby offers it); none: on_leave.
    std::function<void(const std::string& tab, const std::string& toast, bool rejoin)> on_return;
    // A lesson's end panel asks for a lesson (its settings are already on the registry).
    std::function<void()> on_restart;
    // The match asks to be loaded anew (a joiner's late land check, a resync,
    // the sandbox re-roll, a replay's fallback or seeking back; the keys it
    // starts from are on the registry): the owner opens a fresh screen on the
    // same connection once the frame is over. None: on_restart.
    std::function<void()> on_reload;
    // The connection this screen's match plays over (none: a local match).
    std::shared_ptr<GameConnection> connection() const;

    // Every input event of the window, before any widget.
    void handle(InputEvent& e);
    void focus_lost();
    // The window's size: the camera, the HUD and the touch controls follow it.
    void fit(Vector2 viewport);
    // The router whose mouse-to-touch emulation the touch controls use (taken
    // at once: the screen is made and fitted before it is given one).
    void set_router(InputRouter* router);

    // The arena's dressing, kept by the match: the background blur (0..5 in
    // steps of 0.1) and picture (a content path; empty: the arena's own)
    // show at once. The texture adjustments shape the land, so they count
    // from the next arena built, never in a match already playing.
    void set_background_blur(double amount);
    void set_background_texture(const std::string& content_path);
    void set_texture_adjustments(double dirt_edge_expansion, double grass_vertical_offset,
                                 double grass_horizontal_offset, double edge_grass_inset);

    Game* game() const { return _game; }
    GameCamera* camera() const { return _camera; }
    MatchStages& stages() { return _stages; }
    ClassicHud* hud() const { return _hud; }
    // A counter kept in the window's top left corner stands clear of the
    // HUD's cards below this (window pixels; 0 while there are none).
    float top_left_bottom() const;
    TouchControls* touch() const { return _touch; }
    const MatchHudSetup& hud_setup() const { return _hud_setup; }
    bool menu_open() const { return _menu_open; }
    PauseMenu* pause_menu() const { return _pause; }
    LocalInput& local_input() { return _local; }
    GameChat* chat() const { return _chat; }
    ReplayPlayer* replay_player() const { return _replay.get(); }
    ResimBar* resim_bar() const { return _resim.get(); }
    // The "Connection Lost" dialog is up (the menu follows after HOST_LOST_SECONDS).
    bool host_lost_shown() const { return _lost_left >= 0.0; }

protected:
    void on_frame() override;
    void on_process(double delta) override;

private:
    friend class MatchScreenViews;
    std::shared_ptr<GameConnection> _connection;
    class Overlay;
    // The views the match's start-up asks for.
    void _follow_backdrop(const Game& game);
    void _add_picture_player(Game& game, const nlohmann::json& data);
    void _add_resim_bar(Game& game);
    nlohmann::json _sample(Game& g);
    void _key(const InputEvent& e);
    void _build_pause_menu();
    void _toggle_pause_menu();
    // The seat the Resign button speaks for: online this machine's, else the current one.
    int _resign_seat() const;
    void _build_hud();
    void _hard_camera_choices();
    const MapEvents* _map_events() const;
    void _ensure_chat();
    // A text field of the window has the keyboard.
    bool _text_field_focused() const;
    void _leave_to_menu(const std::string& tab, const std::string& toast);
    void _return(const std::string& tab, const std::string& toast, bool rejoin);
    // This machine leaves the match for the menu (the pause menu, an end panel or stage).
    void _leave_match();
    bool _replay_key(const InputEvent& e);
    void _follow_replay_turn();

    Game* _game = nullptr;
    std::shared_ptr<MatchCombat> _combat;
    GameCamera* _camera = nullptr;
    CanvasLayer* _hud_layer = nullptr;
    ClassicHud* _hud = nullptr;
    TouchControls* _touch = nullptr;
    Overlay* _overlay = nullptr;
    PauseMenu* _pause = nullptr;
    PracticeOverlay* _practice = nullptr;
    MatchLooks* _looks = nullptr;
    InputRouter* _router = nullptr;
    CameraDirector _director;
    // The seed and timer labels and the plain health bars beside the classic HUD.
    MatchHudSetup _hud_setup{true};
    // The get-ready and results stages, the reticles, the minimap and the receiving cover.
    MatchStages _stages;
    // What the camera follows while a raven flock carries something.
    Node2D* _flock_focus = nullptr;
    MapInputDevice _device;
    LocalInput _local;
    bool _charging = false;
    int64_t _increments = 0;
    bool _menu_open = false;
    void _set_menu_open(bool open);
    bool _sized = false;
    Vector2 _viewport{1280.0f, 720.0f};
    // What the camera was last told to follow by the turn.
    int _seen_turn = -1;
    int _seen_seat = -1;
    ObjectRef<Node> _seen_unit;
    std::vector<ObjectRef<Node>> _seen_shots;
    GameChat* _chat = nullptr;
    ObjectRef<ReplayPlayer> _replay;
    ObjectRef<ResimBar> _resim;
    double _lost_left = -1.0;
    size_t _replay_chat_seen = 0;
    // The seat whose turn the picture replay showed last (-1: none yet).
    int _replay_seat = -1;
};

}  // namespace qel
