/*
 * Puts a match on screen: the constructor settles the arena, has the match assembled, binds its
 * ports, then hangs the camera, looks, HUD and stages around it. Input events go through handle,
 * which offers them to the chat, stages, touch controls, HUD and camera in a fixed order. Commands
 * gather in _local until the match asks _sample for its next input. Each frame on_process reads
 * the match back, makes the pieces that had to wait for start-up and steers the camera. Leaving
 * goes through on_return or on_leave, so the owner of the screen decides what opens next.
 */
#include "MatchScreen.h"

#include "ArenaChoice.h"
#include "MatchScreenViews.h"
#include "PauseMenu.h"

#include <algorithm>
#include <cmath>

#include "app/MatchAssembly.h"
#include "combat/Projectile.h"
#include "core/PixelTerrain.h"
#include "core/SampleJson.h"
#include "core/TerrainTiles.h"
#include "combat/Projectile.h"
#include "bot/BotSeating.h"
#include "forms/FlameAura.h"
#include "forms/FlameSheetView.h"
#include "forms/StaffMode.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/MatchCombat.h"
#include "match/SmokeView.h"
#include "online/LobbyMatchLink.h"
#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/gl/ShaderFile.h"
#include "platform/io/UserPaths.h"
#include "platform/input/InputMap.h"
#include "platform/input/InputRouter.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/log/Log.h"
#include "platform/os/Device.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/DefaultTheme.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/UiViewport.h"
#include "presentation/AudioManager.h"
#include "presentation/ClassicHud.h"
#include "presentation/FlameLooks.h"
#include "presentation/GameFx.h"
#include "presentation/GameCamera.h"
#include "presentation/LastingPiecesView.h"
#include "presentation/MatchFx.h"
#include "progression/MatchProgression.h"
#include "presentation/LookShaders.h"
#include "presentation/HudPortrait.h"
#include "presentation/MatchBackdrop.h"
#include "presentation/MatchLooks.h"
#include "presentation/QuakeShake.h"
#include "presentation/RunePictures.h"
#include "presentation/WendrelLook.h"
#include "presentation/MinionPartsPanel.h"
#include "presentation/MatchStage.h"
#include "presentation/Minimap.h"
#include "presentation/Keybinds.h"
#include "presentation/SpellbookPanelView.h"
#include "presentation/SpellbookPanelWidget.h"
#include "presentation/TouchControls.h"
#include "practice/PracticeOverlay.h"
#include "practice/Tutorial.h"
#include "world/MapRegistry.h"
#include "menu/SocialDock.h"
#include "online/LobbyClient.h"
#include "presentation/GameChat.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/ResimBar.h"
#include "presentation/ResimBarView.h"
#include "replay/ReplayRecorder.h"

namespace qel {

namespace {

FontHandle overlay_font() {
    // Registered on the first call and kept for the program's life, so drawing each frame does not
    // add the font again.
    static FontHandle f =
        FontRegistry::shared().add({FontKind::TTF_FILE, std::string(DefaultTheme::FONT_DIR) + "DejaVuSans.ttf"});
    return f;
}

}  // namespace

// Over the HUD: the start line and the verdict.
class MatchScreen::Overlay : public CanvasItem {
public:
    explicit Overlay(MatchScreen& screen) : CanvasItem("MatchOverlay"), _s(screen) { set_process(true); }

protected:
    // On frame time, also while the match is held or frozen at rest.
    void on_process(double delta) override {
        // A negative _lost_left means no countdown is running. With 0.1 s left, a frame of 0.25 s
        // takes it to -0.15; it is then set to -1 before the return, so the screen is left once
        // and later frames stop here.
        if (_s._lost_left < 0.0) return;
        _s._lost_left -= delta;
        queue_redraw();
        if (_s._lost_left < 0.0) {
            _s._lost_left = -1.0;
            _s._return("Home", "", false);
        }
    }

    void on_draw(CanvasCommandList& c) override {
        Game* g = _s._game;
        if (!g) return;
        const Vector2 size = _s._viewport;
        const FontHandle f = overlay_font();
        TextStyle st;
        st.size = 18;
        st.color = Color::white();
        st.outline_size = 2;
        // Until the match has started there is no verdict or banner to show, so the start line is
        // all that is drawn.
        if (!g->game_started()) {
            c.draw_text(f, {12, 24}, "Starting the match...", st);
            return;
        }
        // The results stage names the winner itself once it stands over the match.
        if (g->state().game_over && !_s._stages.results()) {
            TextStyle big = st;
            big.size = 48;
            big.outline_size = 4;
            big.align = TextAlign::CENTER;
            big.max_width = size.x;
            // A negative game_winner stands for a draw, so the name lookup runs with a real seat
            // only.
            const std::string text = g->state().game_winner >= 0 ? "WINNER - " + g->player_name(g->state().game_winner)
                                                                 : std::string("DRAW GAME");
            c.draw_text(f, {0, size.y / 2}, text, big);
        }
        if (!g->spectating().banner().empty()) {
            TextStyle banner = st;
            banner.align = TextAlign::CENTER;
            banner.max_width = size.x;
            c.draw_rect(Rect2{0, 0, size.x, 34}, Color(0, 0, 0, 0.5f));
            c.draw_text(f, {0, 24}, g->spectating().banner(), banner);
        }
        if (_s._lost_left >= 0.0) {
            // The box is centred by taking off half its size: in a 1280 x 720 window it starts at
            // 440, 290. It is drawn last, so it covers the verdict and the banner where they
            // overlap.
            const Rect2 box{size.x / 2 - 200, size.y / 2 - 70, 400, 140};
            c.draw_rect(box, Color(0.12f, 0.12f, 0.18f, 0.95f));
            c.draw_rect(box, Color(0.8f, 0.7f, 0.4f), false, 2.0f);
            TextStyle t = st;
            t.align = TextAlign::CENTER;
            t.max_width = box.size.x;
            t.size = 22;
            c.draw_text(f, {box.position.x, box.position.y + 44}, HOST_LOST_TITLE, t);
            t.size = 16;
            c.draw_text(f, {box.position.x, box.position.y + 94}, HOST_LOST_TEXT, t);
        }
    }

private:
    MatchScreen& _s;
};

// The order here matters. The camera exists before the match is assembled, the ports are bound
// before the game enters the tree, and _build_hud runs once _game, _combat, _camera and _looks are
// set, because its callbacks and its setup use them. The stages attach at the end, when the HUD
// they ask for its scale and edges is there.
MatchScreen::MatchScreen(nlohmann::json settings, int map_type, std::shared_ptr<GameConnection> connection)
    : Node2D("MatchScreen") {
    set_process(true);
    MapRegistry& reg = MapRegistry::instance();
    // A match of this window names its arena in its settings, so that its
    // replay builds the same one; a replay and a peer's match bring theirs.
    const bool replays = reg.has_meta(MapRegistry::REPLAY_PATH) || reg.has_meta(MapRegistry::INPUT_REPLAY);
    // Three cases: a peer's match or a replay takes the arena choice without touching the
    // settings, a map_type of 0 or more is applied and written to them, and a negative one records
    // the arena already current. The settings go into the registry after this, so the stored copy
    // includes the arena.
    if (connection || replays) ArenaChoice::select(reg, map_type);
    else if (map_type >= 0) ArenaChoice::apply(reg, settings, map_type);
    else ArenaChoice::name_current(reg, settings);
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings);
    // The match starts with the key bindings in force.
    Keybinds::install_packaged_map(InputMap::shared());
    _camera = make_child<GameCamera>();
    MatchNeeds needs;
    needs.local_sample = [this](Game& game) { return _sample(game); };
    // This copy is kept for connection(), because the next line moves the parameter away; from
    // there on needs.connection is the one to test.
    _connection = connection;
    needs.connection = std::move(connection);
    // A networked match reports its ranked verdict to the lobby this menu is logged in to.
    if (needs.connection && lobby) needs.lobby = std::make_shared<LobbyMatchLink>(*lobby);
    needs.achievement_reports = achievement_reports;
    needs.views = std::make_shared<MatchScreenViews>(*this);
    needs.reload_screen = [this] {
        if (on_reload) on_reload();
        else if (on_restart) on_restart();
        else Log::warn("The match asked to be loaded anew, but nothing opens a new screen");
    };
    AssembledMatch made = MatchAssembly::build(kind_for(settings, needs.connection != nullptr), std::move(needs));
    auto g = std::move(made.game);
    _combat = made.combat;
    // The assembled match brings its own ports. They are taken, changed where the screen has its
    // own answer, and bound again as a set, so the ports not named here keep the values they came
    // with.
    MatchPorts ports = g->ports();
    // Commands raised by the match join the same _local queue as the skip and unit keys, and reach
    // the rules with the next sample instead of acting at once.
    ports.queue_command = [this](const std::string& name, std::vector<double> args) {
        _local.push(name, std::move(args));
    };
    // Offline, this machine's staff account and switch decide its staff seats.
    ports.staff_switch_on = [] { return StaffMode::wanted(); };
    if (lobby) {
        const LobbyClient* l = lobby;
        ports.lobby_staff = [l] { return l->is_staff(); };
        ports.lobby_tuning = [l] { return l->tuning; };
    }
    g->bind(std::move(ports));
    _combat->on_leave_to_menu = [this](Game&, const std::string& tab, const std::string& toast) {
        _leave_to_menu(tab, toast);
    };
    // The tree owns the game from here on; _game is a plain pointer into it.
    _game = add(std::move(g));
    _hud_layer = make_child<CanvasLayer>(5, "HUD");
    // The interface and the camera run on frame time, also while the match
    // is held waiting for a sample or frozen at rest.
    _hud_layer->set_process_mode(ProcessMode::ALWAYS);
    _camera->set_process_mode(ProcessMode::ALWAYS);
    _device.camera = _camera;
    _camera->make_current();
    // The view holds still while typed keys belong elsewhere: the chat line, a text field, the pause menu.
    _camera->keys_blocked = [this]() { return _local.keys_blocked || _menu_open || _text_field_focused(); };
    _camera->unseen = [this](const Node& unit) { return SmokeView::unseen_in(*_game, unit); };
    _director.shots = [this]() { return _combat->combat().shots(); };
    _looks = make_child<MatchLooks>(*_game, TextureRegistry::shared());
    _looks->shots = [this]() { return _combat->combat().shots(); };
    // The flame shields and walls from their flame sheets.
    make_child<FlameSheetView>(_combat->combat(), TextureRegistry::shared());
    // The clouds, the night and the other pieces a cast leaves, drawn from
    // the container the rules keep outside the tree.
    LastingPiecesView::load_pictures();
    RunePictures::install();
    make_child<LastingPiecesView>(_combat->combat());
    // The flame form's puffs, sea, minimap sky and aura; the aura's shader is read once.
    auto flame = std::make_shared<FlameLooks>();
    flame->aura_shader = []() {
        static const ShaderHandle aura = [] {
            // The static keeps whatever the first call gave. If the file does not resolve, an
            // empty handle is kept too, and the file is not looked for again while the program
            // runs.
            const auto file = UserPaths::resolve(std::string(FlameAura::SHADER) + ".glsl");
            return file.empty() ? ShaderHandle{} : ShaderFile::load(file.string(), ShaderRegistry::shared());
        }();
        return aura;
    };
    _looks->flame_world = flame;
    // The lambda holds its own share of flame, the same object as flame_world, so the state drawn
    // in the world and on the wendrels is one and lives as long as either needs it.
    _looks->dress_wendrel = [flame](WendrelLook& look, const Player& wendrel) { flame->dress(look, wendrel); };
    _looks->viewport_size = [this]() { return _viewport; };
    _looks->visible_world_width = [this]() {
        // A 1280 pixel wide window at zoom 2 shows 640 world units. A zoom of 0 or less would give
        // no usable width, so the window's own width is returned instead.
        const float z = _camera->zoom().x;
        return z > 0 ? _viewport.x / z : _viewport.x;
    };
    // The camera follows nodes, but a flock is only a point. This empty node is moved to the point
    // each time the director asks, and a null answer means there is no flock to follow.
    _flock_focus = make_child<Node2D>("FlockFocus");
    _director.carrying_flock = [this]() -> Node* {
        const auto at = CameraDirector::flock_point(_map_events());
        if (!at) return nullptr;
        _flock_focus->set_position(*at);
        return _flock_focus;
    };
    _camera->pick_focus = [this]() { _director.pick_camera_focus(*_game, *_camera); };
    // The shake is read from the combat state on each request, so nothing here has to start or
    // stop it.
    _camera->shake = [this]() { return _combat ? QuakeShake::of(_combat->combat()) : Vector2{}; };
    _build_hud();
    if (Device::is_developer_build()) {
        // The minion parts panel, under the HUD, shown by its key (F5 unless bound).
        _hud_layer->make_child<MinionPartsPanel>();
        InputMap& map = InputMap::shared();
        // The default key is bound only when the action is not in the map yet. A binding the
        // player has set, or one left by an earlier screen, stays as it is.
        if (!map.has_action(MinionPartsPanel::TOGGLE_ACTION)) {
            map.add_action(MinionPartsPanel::TOGGLE_ACTION);
            map.add_binding(MinionPartsPanel::TOGGLE_ACTION, InputBinding::key(Key::F5));
        }
    }
    _stages.camera = _camera;
    // The program turns the get-ready stage on for its window; screens made elsewhere begin at once.
    _stages.intro_on = false;
    _stages.world_click = &_local.world_click;
    _stages.hud_scale = [this]() { return _hud ? _hud->ui_scale : 1.0; };
    _stages.viewport = [this]() { return _viewport; };
    _stages.play_entrances = [this](const EntranceTour& tour) {
        MatchFx* fx = MatchFx::of(*_game);
        return fx ? fx->play_entrances(tour) : 0.0;
    };
    _stages.entrance_seats = [this]() {
        const MatchFx* fx = MatchFx::of(*_game);
        return fx ? fx->entrance_seats() : std::vector<EntranceTour::Seat>{};
    };
    // Below the seat cards, above the spell bar and the minimap.
    _stages.clear_of_hud = [this](Vector2 viewport) {
        // In a 720 high window with a bar of 100 the bottom is 620; a minimap at y 500 pulls it up
        // to 500, and with seat cards down to 80 the free area is 420 high. The height is held at
        // 0 or more when the pieces meet in a small window.
        const float top = _hud ? _hud->top_left_bottom() : 0.0f;
        float bottom = _hud ? viewport.y - _hud->bar_height() : viewport.y;
        if (const Minimap* m = _stages.minimap()) bottom = std::min(bottom, m->position().y);
        return Rect2{0.0f, top, viewport.x, std::max(0.0f, bottom - top)};
    };
    _stages.return_to_hub = [this]() { _leave_match(); };
    _stages.attach(*_game, _combat->combat(), *this, *_hud_layer);
}

// The touch controls hold this screen's input; they let go of it before the
// screen's members go (its children are freed after them).
MatchKind MatchScreen::kind_for(const nlohmann::json& settings, bool networked) {
    // The order is the priority: a connection wins over whatever the settings say, and a lesson
    // over the sandbox flag. The replay is looked up in the registry last, and only REPLAY_PATH
    // counts here; a match with just INPUT_REPLAY set ends as WINDOW.
    if (networked) return MatchKind::ONLINE;
    if (settings.is_object() && settings.contains("tutorial")) return MatchKind::LESSON;
    if (settings.is_object() && settings.value("sandbox", false)) return MatchKind::SANDBOX;
    // The type is checked before the value is read, since the entry may be absent and come back as
    // null; an empty path also means no picture replay.
    const nlohmann::json replay = MapRegistry::instance().get_meta(MapRegistry::REPLAY_PATH, nullptr);
    if (replay.is_string() && !replay.get<std::string>().empty()) return MatchKind::PICTURE_REPLAY;
    return MatchKind::WINDOW;
}

std::shared_ptr<GameConnection> MatchScreen::connection() const { return _connection; }

MatchScreen::~MatchScreen() {
    if (_touch) _touch->detach();
}

// Builds the layer from the bottom up: HUD, touch controls, overlay, practice panels. The HUD gets
// callbacks instead of values because much of what it asks about, such as _touch, _practice and
// the minimap, is made after it and can still be null when it is set up.
void MatchScreen::_build_hud() {
    auto hud = std::make_unique<ClassicHud>();
    hud->camera = _camera;
    hud->local = &_local;
    hud->device = &_device;
    hud->seams.local_charge = [this]() { return _charging; };
    hud->seams.cooldown_left = [this](int seat, const Spell& spell) {
        return _combat->combat().seat_tables.cooldown_left(seat, spell.resource_path);
    };
    hud->seams.touch = [this]() { return _touch != nullptr; };
    hud->seams.unseen = [this](const Node& unit) { return SmokeView::unseen_in(*_game, unit); };
    // A lesson's page hides the spell bar: it stays closed for picks while the page waits.
    // Another machine's or a computer's turn takes no picks here either.
    hud->seams.local_input = [this]() {
        // practice() may be null or something other than a lesson; the cast then gives null and
        // the check falls through to the turn's owner.
        if (const auto* t = dynamic_cast<const Tutorial*>(_game->practice()); t && t->bar_hidden) return false;
        return _game->peer_links().local_input() && !_game->is_bot(_game->current_player_index());
    };
    // The HUD rings the minimap it shows (the minimap's own border is off under this HUD).
    hud->seams.minimap_rect = [this]() -> std::optional<Rect2> {
        const Minimap* m = _stages.minimap();
        // No rectangle is given while the minimap or a parent of it is hidden, so no ring is drawn
        // around an empty spot.
        if (!m || !m->is_visible_in_tree()) return std::nullopt;
        return m->global_rect();
    };
    hud->seams.strikes = [this]() { return _hud_setup.strikes(_map_events(), *_game); };
    // The tooltip leaves the touch controls' right-hand side and the practice panels uncovered.
    hud->seams.tip_keep_clear = [this]() {
        // The list is built anew on each call because the touch column follows the window size and
        // the note box comes and goes.
        std::vector<Rect2> clear;
        if (_touch) {
            const float side = _touch->right_side_width();
            clear.push_back({_viewport.x - side, 0.0f, side, _viewport.y});
        }
        if (_practice) {
            clear.push_back(_practice->sandbox_rect());
            if (_practice->note_shown()) clear.push_back(_practice->note_rect());
        }
        return clear;
    };
    // The cards' portraits from the wendrels' figures.
    hud->seams.portrait = [this](const Player& p) -> std::optional<ClassicHud::Portrait> {
        const WendrelLook* look = _looks ? _looks->wendrel(p.player_index()) : nullptr;
        // The look found by seat must also belong to this very player object. Without the second
        // check a card could show the figure of another player that had the same seat index.
        if (!look || look->player() != &p) return std::nullopt;
        return HudPortrait::of(*look);
    };
    double hud_scale = 1.0;
    // A replay gets no touch controls even on a touch device. The scale starts at 1 and can only
    // be raised: a proposal of 1.5 is used, one of 0.8 leaves it at 1.
    const bool touch = TouchControls::wanted() && !_game->replaying();
    if (touch) hud_scale = std::max(hud_scale, TouchControls::hud_scale_for(_viewport));
    _hud = _hud_layer->add(std::move(hud));
    _hud->setup(*_game, hud_scale);
    if (touch) {
        auto tc = std::make_unique<TouchControls>();
        tc->game = _game;
        tc->camera = _camera;
        tc->local = &_local;
        tc->toggle_menu = [this]() { _toggle_pause_menu(); };
        tc->menu_open = [this]() { return _menu_open; };
        tc->familiar_circle = [this]() { return _hud->familiar_circle(); };
        // Touch aiming shows its charge through this callback, because _sample leaves its own
        // charge preview alone as long as _touch is set.
        tc->charge_preview = [this](bool on, double power) {
            if (Player* p = _game->unit_control().active_wendrel()) p->ui_charge(on, power);
        };
        _touch = _hud_layer->add(std::move(tc));
        // The router may not be known yet; set_router and fit attach again once it is.
        _touch->attach(_local, _router, Device::is_mobile());
        const float z = static_cast<float>(TouchControls::zoom_for(_viewport));
        _camera->set_zoom({z, z});
    }
    _overlay = _hud_layer->add(std::make_unique<Overlay>(*this));
    _build_pause_menu();
    // A lesson's note box and end panel, or the sandbox's panel (nothing in other matches).
    _practice = _hud_layer->add(std::make_unique<PracticeOverlay>(*_game));
    _practice->world = this;
    _practice->start_lesson = [this](int n) {
        // The lesson's setup goes into the registry first, since the screen opened by on_restart
        // reads its match from there.
        Tutorial::start(MapRegistry::instance(), n);
        if (on_restart) on_restart();
    };
    _practice->to_menu = [this]() { _leave_match(); };
    _practice->jump_camera = [this](Node* unit) { _camera->jump_to(unit); };
}

void MatchScreen::set_background_blur(double amount) { _game->dressing().set_background_blur(amount); }

void MatchScreen::set_background_texture(const std::string& content_path) {
    _game->dressing().set_background_texture(content_path);
}

void MatchScreen::set_texture_adjustments(double dirt_edge_expansion, double grass_vertical_offset,
                                          double grass_horizontal_offset, double edge_grass_inset) {
    _game->dressing().set_dirt_edge_expansion(dirt_edge_expansion);
    _game->dressing().set_grass_vertical_offset(grass_vertical_offset);
    _game->dressing().set_grass_horizontal_offset(grass_horizontal_offset);
    _game->dressing().set_edge_grass_inset(edge_grass_inset);
}

// Gives null when the combat behind this match is not a GameCombat, so callers have to cope with a
// match that has no map events.
const MapEvents* MatchScreen::_map_events() const {
    const auto* combat = dynamic_cast<const GameCombat*>(&_combat->combat());
    return combat ? combat->map_events : nullptr;
}

void MatchScreen::fit(Vector2 viewport) {
    // Written as a negated comparison so that NaN is refused as well as 0 and negative sizes. A
    // refused size changes neither _viewport nor _sized, and the last good layout stays.
    if (!(viewport.x > 0) || !(viewport.y > 0)) {
        Log::warn("MATCH ", "ignoring a window of ", viewport.x, " x ", viewport.y);
        return;
    }
    _viewport = viewport;
    _camera->set_viewport_size(viewport);
    _camera->fit_limits();
    _hud->pixel_size = viewport;
    MatchHudSetup::fit(*_hud_layer, viewport);
    if (_touch) {
        _touch->set_size(viewport);
        if (_router) _touch->attach(_local, _router, Device::is_mobile());
        // The minimum scale only grows: after a window that asked for 1.5, a smaller one asking
        // for 1.2 leaves it at 1.5.
        _hud->min_scale = std::max(_hud->min_scale, TouchControls::hud_scale_for(viewport));
        // With touch controls every accepted resize sets the zoom from the window size, replacing
        // the zoom in use.
        const float z = static_cast<float>(TouchControls::zoom_for(viewport));
        _camera->set_zoom({z, z});
    }
    // After the touch controls' layout: the sandbox panel keeps clear of their right-hand side.
    if (_practice) {
        _practice->touch_column = _touch ? _touch->right_side_width() : 0.0f;
        _practice->set_viewport(viewport);
    }
    // Tells on_process that a real size has arrived; until then it fits the screen to the stored
    // _viewport itself.
    _sized = true;
}

// The router may be null. It is stored either way, which lets fit skip the attach, while an
// earlier attachment is not undone here.
void MatchScreen::set_router(InputRouter* router) {
    _router = router;
    if (_touch && router) _touch->attach(_local, router, Device::is_mobile());
}

// False outside a tree or without a viewport. With nothing focused, the cast of a null owner gives
// null and the answer is false as well.
bool MatchScreen::_text_field_focused() const {
    const SceneTree* t = tree();
    const UiViewport* vp = t ? UiViewport::of(*t) : nullptr;
    return vp && dynamic_cast<const LineEdit*>(vp->focus_owner()) != nullptr;
}

// The key releases of a window without focus go elsewhere, so an action held at that moment would
// stay down until the key is pressed again.
void MatchScreen::focus_lost() { InputMap::shared().release_all(); }

void MatchScreen::_build_pause_menu() {
    _pause = make_child<PauseMenu>();
    _pause->on_resume = [this]() { _set_menu_open(false); };
    _pause->on_skip = [this]() {
        // The menu's hold is let go before the skip is queued: while the tree is paused the match
        // would not take the command.
        _set_menu_open(false);
        _local.push("skip");
    };
    _pause->on_resign = [this]() {
        _set_menu_open(false);
        _game->resignations().ask();
    };
    _pause->on_leave = [this]() { _leave_match(); };
    _pause->volume = [this]() {
        // Outside a tree, or without an audio singleton, the menu shows the default volume and a
        // change made there goes nowhere.
        const auto* audio = tree() ? tree()->singleton_as<AudioManager>("AudioManager") : nullptr;
        return audio ? audio->get_volume() : AudioManager::DEFAULT_VOLUME;
    };
    _pause->set_volume = [this](double v) {
        if (auto* audio = tree() ? tree()->singleton_as<AudioManager>("AudioManager") : nullptr) audio->set_volume(v);
    };
}

// Online a player resigns their own seat, also during another's turn. On a shared machine it is
// the seat whose turn it is, so the same menu entry serves each player in turn.
int MatchScreen::_resign_seat() const { return _game->online() ? _game->local_seat() : _game->current_player_index(); }

// The match reads the menu's hold at once: while it holds, the tree is paused
// and this screen's own frame step does not run, so it could not let go later.
void MatchScreen::_set_menu_open(bool open) {
    _menu_open = open;
    if (_game) _game->hold().set_menu_paused(open);
}

void MatchScreen::_toggle_pause_menu() {
    _set_menu_open(!_menu_open);
    if (!_menu_open) {
        _pause->close();
        return;
    }
    // Keys held as the menu opens are let go, or the wendrel would go on walking when the match
    // resumes.
    InputMap::shared().release_all();
    Game& g = *_game;
    const int seat = _resign_seat();
    // The range is checked before the seat is used as an index. The resigned list can be shorter
    // than the number of seats: with 4 seats and a list of 2, seat 3 counts as not resigned. A
    // dead or computer seat has nothing to resign.
    const bool seat_plays =
        seat >= 0 && seat < g.seat_count() &&
        !(seat < static_cast<int>(g.state().resigned.size()) && g.state().resigned[static_cast<size_t>(seat)]) &&
        !g.player_dead(seat) && !g.is_bot(seat);
    PauseMenu::Opening how;
    how.resign = g.game_started() && !g.state().game_over && !g.replaying() && !g.log_replay().active() &&
                 !g.watching() && !GameSettings::has(g.setup().settings, "tutorial") && seat_plays;
    how.touch = _touch != nullptr;
    // Skipping needs a turn that is played from this machine and is still in its moving or aiming
    // phase; once a shot is under way there is nothing left to skip.
    how.skip = g.peer_links().local_input() && !g.state().game_over &&
               (g.turn_phase() == TurnPhase::MOVE || g.turn_phase() == TurnPhase::AIM);
    how.window = _viewport;
    _pause->open(how);
}

// Sets the camera target on changes only. Doing it every frame would pull the view back from any
// other focus picked in the meantime, so the last turn, seat, unit and shots are remembered and
// compared.
void MatchScreen::_hard_camera_choices() {
    if (!_game->game_started()) return;
    // The turn's own choices: the wendrel at its turn start or a switch of
    // unit, and every new shot.
    Node* unit = _game->unit_control().selected();
    // With no unit selected the current player's wendrel stands in, so a turn start has a target
    // even before a choice is made.
    if (!unit) unit = _game->player(_game->current_player_index());
    // Going from turn 4 to turn 5, or from the wendrel to another unit within turn 5, sets the
    // target once; the following frames find all three values equal and leave the camera alone.
    if (_game->turns().number() != _seen_turn || _game->current_player_index() != _seen_seat ||
        _seen_unit.get() != unit) {
        _seen_turn = _game->turns().number();
        _seen_seat = _game->current_player_index();
        _seen_unit = unit;
        if (unit) _camera->set_target(unit);
    }
    // The list is rebuilt from the living shots, so those that are gone drop out. If A and B were
    // seen and the frame has A, B and C, C becomes the target; of several new shots the last in
    // the list wins. This comes after the unit's choice and therefore overrides it within the same
    // frame.
    std::vector<ObjectRef<Node>> now;
    Projectile* newest = nullptr;
    for (Projectile* shot : _combat->combat().shots()) {
        if (!shot || shot->due_free()) continue;
        const bool seen = std::any_of(_seen_shots.begin(), _seen_shots.end(),
                                      [&](const ObjectRef<Node>& r) { return r.get() == shot; });
        if (!seen) newest = shot;
        now.emplace_back(shot);
    }
    _seen_shots = std::move(now);
    if (newest) _camera->set_target(newest);
}

void MatchScreen::on_process(double delta) {
    (void)delta;
    PixelTerrain* t = _game ? _game->pixel_terrain() : nullptr;
    // The terrain appears during start-up, not in the constructor, so it is looked for each frame.
    // Setting the display makes this test fail from then on, and the tiles are built once for each
    // terrain. The camera learns the land's size at the same moment.
    if (t && !t->display()) {
        auto tiles = std::make_unique<TerrainTiles>(TextureRegistry::shared());
        // The arcane and flame forms' palettes; a missing or broken shader draws the land plain.
        const auto fire = UserPaths::resolve("shaders/terrain_fire.glsl");
        tiles->set_effect_shaders(
            LookShaders::shader(LookShaders::TERRAIN_NEUTRAL),
            fire.empty() ? ShaderHandle{} : ShaderFile::load(fire.string(), ShaderRegistry::shared()));
        t->set_display(std::move(tiles));
        _camera->update_dimensions({static_cast<float>(t->width), static_cast<float>(t->height)});
    }
    if (!_sized) fit(_viewport);
    // A replay's controls own the arrow keys (known once start-up has read the replay).
    _camera->replay = _game->replaying() || _game->log_replay().active();
    // The pause menu stays over the pieces made as start-up goes on.
    if (_hud_setup.step(*_game, *_hud_layer)) {
        // Pieces just added sit at the end of the layer and would cover the overlay, so it moves
        // back to the last place: with 5 children that is index 4. The new pieces have no size yet
        // either, hence the second fit.
        _hud_layer->move_child(_overlay, static_cast<int>(_hud_layer->child_count()) - 1);
        MatchHudSetup::fit(*_hud_layer, _viewport);
    }
    // The turn's own choice comes first and the replay's turn after it, so in a picture replay the
    // seat being shown has the last word on the target.
    _hard_camera_choices();
    _ensure_chat();
    _follow_replay_turn();
    // A replay's recorded lines show as they are reached (a seek back starts them again).
    if (ReplayPlayer* player = _replay.get(); player && _chat) {
        // With 10 lines shown and the list cut to 4 by a seek back, the counter drops to 4 and the
        // line at index 4 is shown again when the replay reaches it. Without this the next lines
        // would stay hidden until the list passed 10.
        if (player->chat_lines.size() < _replay_chat_seen) _replay_chat_seen = player->chat_lines.size();
        for (; _replay_chat_seen < player->chat_lines.size(); ++_replay_chat_seen) {
            const auto& [who, text] = player->chat_lines[_replay_chat_seen];
            _chat->add_line(who, text, _game->chat().colour_of(who));
        }
    }
    _overlay->queue_redraw();
}

// A picture replay's view goes to the wendrel of the seat whose turn it shows, as each turn is reached.
void MatchScreen::_follow_replay_turn() {
    const ReplayPlayer* player = _replay.get();
    if (!player || player->current_seat == _replay_seat) return;
    // The seat is stored before the player is looked up, so each change is handled once. A
    // negative seat, or one without a player, leaves the camera where it is.
    _replay_seat = player->current_seat;
    if (Player* p = _replay_seat >= 0 ? _game->player(_replay_seat) : nullptr) _camera->set_target(p);
}

void MatchScreen::on_frame() {}

float MatchScreen::top_left_bottom() const { return _hud ? _hud->top_left_bottom() : 0.0f; }

// Handles the screen's own keys, for fresh presses only, so a held key does not open and close the
// menu by repeating. It is called both from the normal path in handle and from the get-ready
// stage's path.
void MatchScreen::_key(const InputEvent& e) {
    const KeyInput* k = e.as_key();
    if (!k || !k->pressed || k->echo || !_game || !_game->game_started()) return;
    const InputMap& map = InputMap::shared();
    // A spectator has no match of their own to pause, so cancel leaves at once. While the view is
    // rejoining or resyncing this is skipped and the same key opens the menu below.
    if (map.event_matches(e, Keybinds::MENU_CANCEL) && _game->watching() && !_game->spectating().rejoining() &&
        !_game->spectating().resyncing()) {
        _return("Home", "", false);
        return;
    }
    if (map.event_matches(e, Keybinds::MENU_CANCEL)) {
        // Escape closes the results' breakdown as its Close does, before it opens the menu.
        if (MatchStage* r = _stages.results();
            !_menu_open && r && r->state() == MatchStage::State::SHOWN && r->close_breakdown())
            return;
        _toggle_pause_menu();
        return;
    }
    // Cancel is dealt with above this point, so it is the one key that still works with the menu
    // open or after the game is over.
    if (_menu_open) return;
    if (_game->state().game_over) return;
    // The action is registered for developer builds only, so it is looked up before it is matched.
    // If the panel is not on the layer, the key goes on to the checks below.
    if (map.has_action(MinionPartsPanel::TOGGLE_ACTION) && map.event_matches(e, MinionPartsPanel::TOGGLE_ACTION))
        if (auto* panel = dynamic_cast<MinionPartsPanel*>(_hud_layer->find_child("MinionPartsPanel"))) {
            panel->toggle();
            return;
        }
    if (map.event_matches(e, "skip_turn")) _local.push("skip");
    else if (map.event_matches(e, "next_unit")) _local.push("cycle");
}

// Offers an event to one receiver after another, and the first that takes it ends the walk. The
// order is the rule: whatever lies on top on the screen, or owns the keyboard, must come before
// the match's own keys, and the camera comes near the end so that it gets only what no panel
// wanted.
void MatchScreen::handle(InputEvent& e) {
    // The chat key comes before any other handling; an open entry keeps the keys.
    if (_chat && _chat->handle_chat_key(e)) return;
    // The event is not consumed here, just kept from the match, so the text entry can still
    // receive the key while letters typed there do not skip a turn.
    if (_chat && _chat->is_open() && e.as_key()) return;
    if (!_menu_open && _replay_key(e)) {
        e.consume();
        return;
    }
    // A stage over the match takes every pointer press, and a key nothing else took.
    for (MatchStage* st : {_stages.stage(), _stages.results()}) {
        // Either stage may be null or not on show; such a one lets the event pass to the next.
        if (!st || st->state() != MatchStage::State::SHOWN) continue;
        if (const MouseButtonInput* b = e.as_mouse_button(); b && b->pressed) {
            if (b->button == MouseButton::LEFT) st->click(b->position);
            else st->pointer_pressed();
            e.consume();
            return;
        }
        // The get-ready stage gives _key the first look, so cancel still opens the menu, and the
        // stage hears the key only if the menu stayed shut. The results stage skips this block,
        // and its keys take the normal way below.
        if (!st->results && e.as_key() && e.is_pressed() && !e.is_echo()) {
            _key(e);
            if (!e.is_consumed() && !_menu_open) st->unhandled_key(e);
            e.consume();
            return;
        }
    }
    // The touch controls are asked twice: here, ahead of the HUD, and in second_pass at the end,
    // for touches that neither the panels nor the camera took.
    if (_touch && _touch->first_pass(e)) return;
    if (!_menu_open && _practice && _practice->handle(e)) return;
    _key(e);
    // If _key has just opened the menu, the same event must not go on to the HUD or the world
    // behind it.
    if (_menu_open || e.is_consumed()) return;
    if (_hud->handle_pointer(e)) {
        e.consume();
        return;
    }
    for (SpellbookPanelWidget* bar : MatchHudSetup::spell_bars(*_hud_layer))
        if (bar->handle_pointer(e, &_local.world_click)) {
            e.consume();
            return;
        }
    if (SpellbookPanel* panel = _game->state().spell_panel) {
        // The current panel takes its keys while the match shows it and this machine plays its seat.
        const bool visible = panel->shown && _game->peer_links().local_input() &&
                             !_game->is_bot(_game->current_player_index()) && !_game->state().game_over;
        if (SpellbookPanelView::handle_key(*panel, visible, e)) return;
    }
    if (_camera->handle_input(e)) return;
    if (_touch) _touch->second_pass(e);
}

// Called by the match whenever it needs this machine's input. It takes the queued commands and the
// device state from _local, adds a cast if a charge was released, and writes it all as JSON. The
// charge in progress never enters the sample itself; _charging and _increments live on this screen
// between calls.
nlohmann::json MatchScreen::_sample(Game& g) {
    InputSample s = _local.live_sample(_device, g.world().input());
    Player* p = g.player(g.current_player_index());
    // A spell pick or a finished cast in the same sample ends a running charge, because the spell
    // or the shot that the charge was meant for is no longer the current one.
    const bool picks =
        std::any_of(s.commands.begin(), s.commands.end(), [](const SampleCommand& c) { return c.name == "spell"; });
    const bool casts =
        std::any_of(s.commands.begin(), s.commands.end(), [](const SampleCommand& c) { return c.name == "cast"; });
    const int64_t fire = SimInput::FIRE;
    // A charge is this machine's preview until its release becomes one "cast" command.
    const bool can_charge = p && g.turn_phase() == TurnPhase::AIM && g.current_spell() && !p->fixed_strength &&
                            g.click_mode() == Game::NO_MODE && p->phase == Player::Phase::AIM && !picks && !casts &&
                            !_touch;
    if (!can_charge) {
        // Losing the right to charge, for instance when the aiming phase ends, drops the charge
        // without a cast and puts the preview back to its minimum.
        if (_charging && p) p->ui_charge(false, Player::POWER_MIN);
        _charging = false;
    } else {
        // A charge starts on a fresh press. Fire held over from before the aiming phase does
        // nothing until it is let go and pressed again.
        if (!_charging && (s.pressed & fire)) {
            _charging = true;
            _increments = 0;
        }
        // Counts samples, not time. If fire is held in 30 samples the count is 30, the preview
        // shows charge_power(30), and the release sends a cast with the pointer's x, its y and 30.
        // The number sent is thus the count the player saw, whatever the frame rate.
        if (_charging && (s.held & fire)) ++_increments;
        if (_charging) p->ui_charge(true, p->charge_power(_increments));
        if (_charging && (s.released & fire)) {
            s.commands.push_back(SampleCommand{"cast", {s.pointer_x, s.pointer_y, static_cast<double>(_increments)}});
            _charging = false;
            p->ui_charge(false, Player::POWER_MIN);
        }
    }
    return SampleJson::write(s);
}

void MatchScreen::_ensure_chat() {
    // Runs every frame but builds the chat once. The match must have started, because only then is
    // it settled whether it is online or a replay.
    if (_chat || !_game || !_game->game_started()) return;
    const bool logged_in = lobby && lobby->is_logged_in();
    const bool sandbox = _game->setup().settings.is_object() && _game->setup().settings.value("sandbox", false) == true;
    // Other offline matches have nobody to talk to. The sandbox is the exception: when logged in,
    // it shows the lobby's chat.
    if (!_game->online() && !_game->replaying() && !(sandbox && logged_in)) return;
    auto chat = std::make_unique<GameChat>();
    chat->read_only = _game->replaying();
    chat->local_input = &_local;
    chat->screen = _viewport;
    chat->bar_height = [this]() { return _hud ? _hud->bar_height() : GameChat::NO_HUD_BAR; };
    chat->ignored = []() { return SocialDock::ignored(); };
    Game* g = _game;
    chat->send_chat = [g](const std::string& text) { g->chat().send(text); };
    _chat = _hud_layer->add(std::move(chat));
    // The match and the lobby keep the callbacks set below and may call them after the chat node
    // is gone. They hold this reference instead of the pointer and do nothing when it comes back
    // null.
    ObjectRef<GameChat> ref(_chat);
    g->chat().set_line_view([ref](const std::string& who, const std::string& text, Color colour) {
        if (GameChat* c = ref.get()) c->add_line(who, text, colour);
    });
    g->chat().set_system_view([ref](const std::string& text) {
        if (GameChat* c = ref.get()) c->add_system(text);
    });
    if (lobby) {
        LobbyClient* l = lobby;
        g->chat().set_lobby_login([l]() { return l->is_logged_in(); });
        g->chat().set_lobby_send([l](const std::string& line) { l->send_chat(line); });
        // Lobby notices show in the match while logged in; in the sandbox, the lobby's chat too.
        lobby->notice.connect(_chat, [ref, l](const std::string& text) {
            GameChat* c = ref.get();
            if (!c || !l->is_logged_in()) return;
            size_t at = 0;
            // Splits a notice into lines and drops empty ones. "Hello\n\nBye" gives Hello from 0
            // to 5, nothing at 6, and Bye from 7 to 10; the position then becomes 11, past the
            // size of 10, and the loop ends. A last line without a line break ends at the text's
            // size.
            while (at <= text.size()) {
                const size_t end = std::min(text.find('\n', at), text.size());
                if (end > at) c->add_system(text.substr(at, end - at));
                at = end + 1;
            }
        });
        if (sandbox && !_game->online()) {
            lobby->chat_received.connect(_chat, [ref, l](const nlohmann::json& entry) {
                GameChat* c = ref.get();
                if (!c || !entry.is_object()) return;
                // A missing field or one that is not a string reads as empty text, so an odd entry
                // shows a blank part instead of throwing here.
                auto text_of = [&](const char* k) {
                    return entry.contains(k) && entry[k].is_string() ? entry[k].get<std::string>() : std::string();
                };
                if (entry.value("system", false)) c->add_system(text_of("text"));
                else if (entry.value("whisper", false)) {
                    // A whisper comes back to its sender too. If the sender is this user, the line
                    // names the receiver, "To Ann"; otherwise it names the sender, "From Ann".
                    const bool mine = text_of("from") == l->user;
                    c->add_line(mine ? "To " + text_of("to") : "From " + text_of("from"), text_of("text"),
                                Color(0.85f, 0.6f, 1.0f));
                } else {
                    c->add_line(text_of("from"), text_of("text"), Color(0.7f, 0.85f, 1.0f));
                }
            });
        }
    }
    // The chat was added last and would lie over the overlay, so the overlay goes back to the end.
    _hud_layer->move_child(_overlay, static_cast<int>(_hud_layer->child_count()) - 1);
}

// True means the key was used, and handle then consumes it; other keys go on to the normal path. A
// picture replay's player takes precedence, and the bar gets the keys only when there is no
// player. The physical key is read, so the keyboard layout does not matter.
bool MatchScreen::_replay_key(const InputEvent& e) {
    ReplayPlayer* player = _replay.get();
    const KeyInput* k = e.as_key();
    if (!k || !k->pressed || k->echo) return false;
    if (ResimBar* bar = _resim.get(); bar && !player) {
        switch (k->physical) {
            case Key::LEFT: bar->step(-1); return true;
            case Key::RIGHT: bar->step(1); return true;
            case Key::UP: bar->change_speed(1); return true;
            case Key::DOWN: bar->change_speed(-1); return true;
            case Key::SPACE: bar->toggle_pause(); return true;
            default: return false;
        }
    }
    if (!player) return false;
    switch (k->physical) {
        case Key::LEFT: player->seek_by(-ReplayPlayer::SEEK_STEP); return true;
        case Key::RIGHT: player->seek_by(ReplayPlayer::SEEK_STEP); return true;
        // Speed moves in doublings between 0.25 and 16: from 1 up it goes 2, 4, 8, 16 and stays
        // there, and from 1 down 0.5, 0.25 and no lower.
        case Key::UP: player->set_speed(std::min(16.0, player->speed * 2.0)); return true;
        case Key::DOWN: player->set_speed(std::max(0.25, player->speed / 2.0)); return true;
        case Key::SPACE: player->toggle_pause(); return true;
        default: return false;
    }
}

// The toast text itself is the signal that the host was lost. Any other text returns to the menu
// at once. A lost host returns at once only if a rejoin is possible; otherwise the screen stays,
// and the overlay counts down and then leaves.
void MatchScreen::_leave_to_menu(const std::string& tab, const std::string& toast) {
    if (toast == HOST_LOST_TEXT) {
        // Still playing and the lobby is coming back: the menu rejoins as soon as it is offered.
        if (!_game->watching() && !_game->state().game_over && lobby && lobby->reconnecting()) {
            _return(tab, RECONNECTING_TOAST, true);
            return;
        }
        // A countdown already running is left alone, so a repeated report does not put off the
        // return.
        if (_lost_left < 0.0) _lost_left = HOST_LOST_SECONDS;
        return;
    }
    _return(tab, toast, false);
}

void MatchScreen::_leave_match() {
    // A lesson takes its spells and arena size with it, and the menu opens on its lessons.
    if (GameSettings::has(_game->setup().settings, "tutorial")) {
        Tutorial::leave(MapRegistry::instance());
        _return(LESSONS_TAB, "", false);
        return;
    }
    if (on_leave) on_leave();
}

void MatchScreen::_return(const std::string& tab, const std::string& toast, bool rejoin) {
    // on_leave is the fallback for an owner that did not set on_return; the tab, the toast and the
    // wish to rejoin are then lost.
    if (on_return) on_return(tab, toast, rejoin);
    else if (on_leave) on_leave();
}

void MatchScreen::_follow_backdrop(const Game& game) {
    // The background layer follows the match's picture and blur.
    if (MatchBackdrop* b = _looks ? _looks->backdrop() : nullptr) b->follow(game);
}

// The player node belongs to the game and goes away with it. Setting _replay is what switches on
// the replay keys, the recorded chat and the camera that follows the turns.
void MatchScreen::_add_picture_player(Game& game, const nlohmann::json& data) {
    auto* player = game.make_child<ReplayPlayer>();
    player->begin(game, data, _combat->combat().container_node());
    _replay = player;
}

void MatchScreen::_add_resim_bar(Game& game) {
    auto* bar = game.make_child<ResimBar>();
    bar->bind(game);
    _resim = bar;
    // The bar on screen, above the spell bar; it only reads the bar and seeks through it.
    auto* view = _hud_layer->make_child<ResimBarView>();
    // The bar lives under the game and its view under the HUD layer, so one can be freed before
    // the other. Each callback asks the reference first, and a missing bar reads as position 0, an
    // empty label and not paused.
    ObjectRef<ResimBar> ref(bar);
    view->progress = [ref] { return ref.get() ? ref.get()->position() : 0.0; };
    view->label = [ref] { return ref.get() ? ref.get()->label() : std::string(); };
    view->paused = [ref] {
        const Game* bound = ref.get() ? ref.get()->game.get() : nullptr;
        return bound && bound->log_replay().paused();
    };
    view->seek = [ref](double f) {
        if (ResimBar* b = ref.get()) b->seek_fraction(f);
    };
    view->bar_height = [this] { return _hud ? _hud->bar_height() : ResimBarView::NO_HUD_BAR; };
    view->screen_size = [this] { return _viewport; };
    // The first refresh comes after all the callbacks are set, since it draws on them for its
    // text, place and size.
    view->refresh();
}

}  // namespace qel
