/*
 * Builds the main menu as one lasting frame around a page that is thrown away and rebuilt. The
 * constructor makes the frame, subscribes to the lobby and opens the first tab; after that
 * open_tab, open_page and refresh all end in _build_page, which frees the page's children and
 * fills it again from _tab, _subpage and the lobby's state. Pointers to widgets inside the page,
 * such as the password fields, last only until the next build. Button presses leave through the
 * std::function members or go straight to the lobby, whose signals come back as rebuilds.
 */
#include "menu/Hub.h"

#include "menu/EscapeCloses.h"
#include "menu/HubPages.h"
#include "menu/MenuPortraits.h"
#include "menu/ProfileCard.h"
#include "menu/SettingsPage.h"
#include "menu/SocialDock.h"
#include "online/BuildInfo.h"
#include "online/LobbyClient.h"
#include "platform/io/ConfigFile.h"
#include "platform/io/Files.h"
#include "platform/io/UserPaths.h"
#include "platform/os/Env.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorRect.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextureRect.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/VBoxContainer.h"
#include "presentation/FpsDisplay.h"
#include "presentation/KeybindPanel.h"
#include "presentation/OriginalFigure.h"
#include "progression/WendrelPortrait.h"
#include "replay/ReplayFile.h"
#include "ui/MenuColumn.h"
#include "ui/MenuKit.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

using json = nlohmann::json;

constexpr const char* NOTES_FILE = "UI/patch_notes.txt";
constexpr size_t NOTES_MAX_BYTES = 64 << 10;

}  // namespace

// The names are both the button texts and the keys that open_tab and _build_page compare, so a new
// tab also needs its own branch in _build_page, or its page has no content of its own.
const std::vector<std::string>& Hub::tabs() {
    static const std::vector<std::string> names = {"Home",      "Ranked",  "Custom", "Wendrel",
                                                   "Spellbook", "Replays", "Learn",  "Settings"};
    return names;
}

// The frame comes first because open_tab writes to the title, the tab buttons and the page it
// creates. The notes come last because their label is added straight to the page, and a later
// build would free it.
Hub::Hub(LobbyClient& lobby, FpsDisplay* fps, InputRouter* router) : _lobby(lobby), _fps(fps), _router(router) {
    set_name("Hub");
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    _build_frame();
    add(std::make_unique<EscapeCloses>([this] { return close_top(); }));
    HubPages::saved().connect(this, [this](const std::string& page) {
        if (page == "wendrel") editor_saved();
    });
    _lobby.rejoin_offered.connect(this, &Hub::_on_rejoin_offer);
    _lobby.games_changed.connect(this, [this] {
        if (_tab == "Custom") refresh();
    });
    _lobby.ranked_changed.connect(this, [this] {
        if (_tab == "Ranked") refresh();
    });
    // The toast is taken before the first page is built, so that page can show it, and the static
    // is emptied so the next hub does not repeat it.
    _toast = pending_toast;
    pending_toast.clear();
    std::string first = start_tab;
    start_tab = "Home";
    bool known = false;
    for (const std::string& t : tabs()) known = known || t == first;
    open_tab(known ? first : "Home");
    // An offer that reached the lobby before the connection above raised no signal here, so it is
    // picked up from the lobby's stored copy.
    if (!_lobby.rejoin_offer.empty()) _on_rejoin_offer(_lobby.rejoin_offer);
    _maybe_show_notes();
}

Hub::~Hub() = default;

// Lays out what outlives a change of page: the tab row, the page card with its header and scroll
// area, the dock, and the hidden profile card with its shade. The pointers kept here stay valid
// across builds, except _wendrel, which _rebuild_wendrel replaces.
void Hub::_build_frame() {
    // The tabs, the page and the dock stand in one centred band, so the tab
    // row starts where the page does at every window width.
    auto* frame = add(std::make_unique<MenuColumn>(MenuKit::PAGE_WIDTH + MenuKit::GAP + DOCK_WIDTH, "HubColumn"));
    frame->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    _main = frame->add(std::make_unique<VBoxContainer>());
    _main->add_theme_constant_override("separation", MenuKit::GAP);
    // One row of tabs; the version stands at its far end.
    auto* top = _main->add(std::make_unique<HBoxContainer>());
    top->set_name("TopBar");
    top->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    for (const std::string& tab : tabs()) {
        // In the kit's bold face the eight tabs fit one row from a 1280-unit-wide window up.
        auto* b = top->add(UiKit::button(tab, TAB_TEXT));
        b->add_theme_font_override("font", UiKit::bold_font());
        b->add_theme_font_size_override("font_size", UiKit::fs(TAB_TEXT));
        b->set_name("Tab" + tab);
        b->set_toggle_mode(true);
        b->pressed.connect(this, [this, tab] { open_tab(tab); });
        _tab_buttons.push_back(b);
    }

    auto* body = _main->add(std::make_unique<HBoxContainer>());
    body->set_name("Body");
    body->set_v_size_flags(SizeFlags::EXPAND_FILL);
    body->add_theme_constant_override("separation", MenuKit::GAP);
    auto* column = body->add(std::make_unique<MenuColumn>(MenuKit::PAGE_WIDTH, "PageColumn"));
    column->set_margin(0.0f);
    column->set_h_size_flags(SizeFlags::EXPAND_FILL);
    _page_card = MenuKit::card(column, "PageCard");
    auto* header = _page_card->add(std::make_unique<HBoxContainer>());
    header->set_name("PageHeader");
    _title = header->add(UiKit::label("", 26, UiKit::TEXT, true));
    _title->set_name("PageTitle");
    _title->set_h_size_flags(SizeFlags::EXPAND_FILL);
    _title->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    // The own profile opens from beside the standing wendrel.
    auto* profile = header->add(UiKit::link("Profile", 15));
    profile->set_name("OwnProfile");
    profile->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    profile->pressed.connect(this, [this] { show_profile(_lobby.user.empty() ? OFFLINE_NAME : _lobby.user); });
    _wendrel_spot = header->add(std::make_unique<HBoxContainer>());
    _wendrel_spot->set_name("StandingWendrel");
    _rebuild_wendrel();
    _scroll = _page_card->add(std::make_unique<ScrollContainer>());
    _scroll->set_name("PageScroll");
    _scroll->set_v_size_flags(SizeFlags::EXPAND_FILL);
    _page = _scroll->add(std::make_unique<VBoxContainer>());
    _page->set_name("Page");
    _page->set_h_size_flags(SizeFlags::EXPAND_FILL);
    _page->add_theme_constant_override("separation", MenuKit::ROW_GAP);

    VBoxContainer* side = MenuKit::card(body, "DockCard", UiKit::INK);
    // MenuKit::card returns an inner column, so the dock's width is set on the node two levels
    // above it. The cast is unchecked: a change to the nesting that card builds has to be followed
    // here.
    static_cast<Control*>(side->parent()->parent())->set_custom_minimum_size({DOCK_WIDTH, 0});
    _dock = side->add(std::make_unique<SocialDock>(_lobby));
    _dock->set_v_size_flags(SizeFlags::EXPAND_FILL);
    auto* version = side->add(UiKit::label(UiKit::version_text(), 12, UiKit::MUTED));
    version->set_name("Version");
    version->set_autowrap(AutowrapMode::WORD);

    // The profile card stands over the dimmed hub, in the middle, when it opens.
    _card_shade = add(std::make_unique<ColorRect>(Color{0.0f, 0.0f, 0.0f, 0.55f}, "CardShade"));
    _card_shade->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    _card_shade->set_z_index(ARENA_LAYER - 1);
    _card_shade->hide();
    _card = add(std::make_unique<ProfileCard>(_lobby));
    _card->set_z_index(ARENA_LAYER - 1);
    _card->on_close = [this] { _card_shade->hide(); };
    _card->hide();
}

// Appends a button to the current page. The returned pointer lasts only until the next build, so
// callers use it at once, for instance to disable the button.
Button* Hub::_action(const std::string& text, std::function<void()> act, bool primary) {
    auto* b = _page->add(UiKit::button(text, 16, primary));
    b->pressed.connect(this, std::move(act));
    return b;
}

// Switching tabs also leaves any subpage, which is why "Back" and close_top call this with the
// current tab.
void Hub::open_tab(const std::string& tab) {
    _tab = tab;
    _subpage.clear();
    // The toggle buttons act as one choice: just the button whose text equals the tab stays down,
    // so pressing the open tab again cannot leave it raised.
    for (Button* b : _tab_buttons) b->set_pressed_no_signal(b->text() == tab);
    _build_page();
    if (_scroll) _scroll->set_scroll_vertical(0.0f);
}

void Hub::open_page(const std::string& page, const std::string& title) {
    _subpage = page;
    _subpage_title = title;
    _build_page();
    if (_scroll) _scroll->set_scroll_vertical(0.0f);
}

void Hub::refresh() { _build_page(); }

bool Hub::close_top() {
    // The order follows what lies on top: the draft at layer 20, the card at 19, then a subpage
    // inside the page itself. One Escape therefore closes one thing.
    if (_arena) {
        close_arena_draft();
        return true;
    }
    if (_card && _card->close_top()) return true;
    if (_subpage.empty()) return false;
    open_tab(_tab);
    return true;
}

void Hub::_build_page() {
    // These point at fields inside the page, so they are dropped together with its children;
    // otherwise password_field could hand out a dangling pointer.
    _password_fields.clear();
    while (!_page->children().empty()) _page->children().back()->free_now();
    _title->set_text(_subpage.empty() ? _tab : _subpage_title);
    if (!_toast.empty()) _page->add(UiKit::label(_toast, 15))->set_autowrap(AutowrapMode::WORD);
    // A subpage takes the whole card: the early return leaves out the rejoin offer and the tab's
    // own content until open_tab clears _subpage.
    if (!_subpage.empty()) {
        _action("Back", [this] { open_tab(_tab); });
        _page->add(HubPages::make(_subpage, {{"name", _lobby.user}}));
        return;
    }
    if (!_offer.empty()) {
        _page->add(UiKit::label("Your match is still running.", 15));
        _action(
            "Rejoin",
            [this] {
                // The offer is copied and the member emptied before the call, so the handler gets
                // a value of its own and later builds do not show the same offer again.
                json offer = _offer;
                _offer = json::object();
                if (rejoin) rejoin(offer);
            },
            true);
        _action("Decline", [this] { decline_rejoin(); });
    }
    if (_tab == "Home") _page_home();
    else if (_tab == "Ranked") _page_ranked();
    else if (_tab == "Custom") _page_custom();
    else if (_tab == "Replays") _page_replays();
    else if (_tab == "Settings") _page_settings();
    else if (_tab == "Wendrel") _page->add(HubPages::make("wendrel", {{"embedded", true}}));
    else if (_tab == "Spellbook") _page->add(HubPages::make("spellbook", {{"embedded", true}}));
    else if (_tab == "Learn") _page->add(HubPages::make("learn"));
}

void Hub::_page_home() {
    _action(
        "Local match",
        [this] {
            // The callback is tested at the press, because the constructor builds the first page
            // before the hub's owner can fill the callbacks in.
            if (start_local_match) start_local_match({{"players", 2}, {"local", true}});
        },
        true);
    auto* quick = _action("Quick play", [this] { quick_play(); });
    quick->set_disabled(!_lobby.is_logged_in());
    _action("Practice", [this] { open_page("practice", "Practice"); });
    _action("Achievements", [this] {
        _show_card();
        _card->show_achievements({{"name", _lobby.user}});
    });
    if (log_out) _action(_lobby.is_logged_in() ? "Log out" : "Log in", [this] { log_out(); });
}

void Hub::_page_ranked() {
    bool online = _lobby.is_logged_in();
    std::string league =
        online ? "Rating " + std::to_string(_lobby.account.value("rating", 0)) : "Log in to play ranked";
    auto* rank = _page->add(std::make_unique<HBoxContainer>());
    rank->set_name("RankCard");
    rank->add_theme_constant_override("separation", MenuKit::ROW_GAP);
    rank->add(MenuPortraits::portrait(MenuPortraits::own_outfit(), _lobby.account.value("rating", 0),
                                      online ? _lobby.account.value("games", 0) : 0));
    rank->add(UiKit::label(league, 16))->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    if (_lobby.is_ranked()) {
        _page->add(UiKit::label(
            "Match found against " + HubLists::plain(_lobby.ranked_match.value("opponent", std::string("?")), 32), 15));
    }
    for (auto [text, turn, mode] :
         {std::tuple{"Ranked (60 second turns)", 60, ""}, std::tuple{"Ranked blitz (8 second turns)", 8, ""},
          std::tuple{"Arena", 60, "arena"}}) {
        // Plain copies for the handler, which runs after the loop has ended; a C++17 lambda cannot
        // capture structured bindings.
        std::string m = mode;
        int t = turn;
        _action(text, [this, t, m] { queue_ranked(t, m); })->set_disabled(!online);
    }
    _action("Leave the queue", [this] { _lobby.queue_leave(); })->set_disabled(!online);
    _action("Arena draft", [this] { open_arena_draft(); })->set_disabled(!online);
    _action("Host a ranked match", [this] { host_ranked(""); })->set_disabled(!online);
    _action("Ladder", [this] { _lobby.request_ladder(""); })->set_disabled(!online);
    _page->add(HubPages::make("progression"));
}

void Hub::_page_custom() {
    _games = HubLists::games(_lobby.games, BuildInfo::current().id);
    _password_fields.clear();
    bool online = _lobby.is_logged_in();
    _action("Host a game", [this] {
        host_custom({{"title", _lobby.user + "'s game"}, {"max", 2}});
    })->set_disabled(!online);
    if (_lobby.welcome.value("custom_server", false)) {
        _action("Have the server host a game", [this] {
            _lobby.host_server_game({{"players", 2}, {"owner", _lobby.user}}, _lobby.user + "'s game", "", 2, false, "",
                                    true);
        })->set_disabled(!online);
    }
    // A disabled button alone would give no reason.
    if (!online) _page->add(UiKit::label("Log in to host and join games.", 15, UiKit::MUTED));
    else if (_games.empty())
        _page->add(UiKit::label("No games are open. Host one, or wait for one.", 15, UiKit::MUTED));
    size_t shown = 0;
    for (const GameRow& g : _games) {
        // With 130 games the first 100 get rows, then the 101st raises the count past the limit
        // and ends the loop with "30 more games". With exactly 100 games no such line appears.
        if (++shown > GAMES_SHOWN) {
            _page->add(UiKit::label(std::to_string(_games.size() - GAMES_SHOWN) + " more games", 14));
            break;
        }
        auto* line = _page->add(std::make_unique<HBoxContainer>());
        line->set_name("Game" + std::to_string(g.id));
        line->add_theme_constant_override("separation", MenuKit::ROW_GAP);
        line->add(MenuKit::map_icon(g.map));
        line->add(MenuPortraits::portrait_of(HubLists::presence_of(_lobby.online, g.host)));
        line->add(UiKit::label(g.title + "  " + g.map + "  " + g.seats + (g.playing ? "  playing" : ""), 15));
        // A refused game keeps its row but gets the reason in place of buttons, and skipping ahead
        // also keeps it out of _password_fields.
        if (!g.refusal.empty()) {
            _page->add(UiKit::label(g.refusal, 13));
            continue;
        }
        int64_t id = g.id;
        if (g.can_join && !g.is_private)
            _action("Join", [this, id] {
                if (join_game) join_game(id, false);
            });
        if (g.can_join && g.is_private) {
            _action("Ask to join", [this, id] { ask_join(id); });
            LineEdit* field = _page->add(UiKit::field("Password", true));
            field->set_name("Password" + std::to_string(id));
            _password_fields.emplace_back(id, field);
            // The field and this button stand on the same page and go in the same build, so the
            // captured pointer holds for as long as the button can be pressed. The text is read at
            // the press.
            _action("Join with password", [this, id, field] { join_private(id, field->text(), false); });
        }
        if (g.can_watch)
            _action("Watch", [this, id] {
                if (join_game) join_game(id, true);
            });
    }
}

void Hub::_page_replays() {
    _replays = HubLists::replays(ReplayFile::folder());
    if (_replays.empty()) _page->add(UiKit::label("No replays yet. Matches you play are kept here.", 15));
    for (const ReplayRow& r : _replays) {
        auto* line = _page->add(std::make_unique<HBoxContainer>());
        line->set_name("Replay:" + r.name);
        line->add_theme_constant_override("separation", MenuKit::ROW_GAP);
        line->add(MenuKit::map_icon(r.map));
        auto* open = line->add(UiKit::button(r.name, 16));
        open->set_h_size_flags(SizeFlags::EXPAND_FILL);
        // The handler keeps its own copy of the path, since _replays is replaced whenever the
        // Replays tab is built.
        std::filesystem::path p = r.path;
        open->pressed.connect(this, [this, p] {
            if (play_replay) play_replay(p);
        });
        if (!r.map.empty()) line->add(UiKit::label(r.map, 15));
    }
}

void Hub::_page_settings() {
    const bool shown = _fps && _fps->is_enabled();
    auto* fps = _page->add(UiKit::button(show_fps_text(shown), 16));
    fps->set_name(SHOW_FPS);
    fps->set_toggle_mode(true);
    fps->set_pressed_no_signal(shown);
    fps->set_disabled(!_fps);
    fps->toggled.connect(this, [this, fps](bool on) {
        set_show_fps(on);
        // The text repeats what the counter reports, not the value asked for, so the two cannot
        // disagree.
        fps->set_text(show_fps_text(_fps && _fps->is_enabled()));
    });
    auto* looks = _page->add(std::make_unique<SettingsPage>());
    looks->reload = [this] {
        if (reload) reload();
    };
    _page->add(UiKit::label("Controls", 18, UiKit::TEXT, true));
    auto* keys = _page->add(std::make_unique<KeybindPanel>());
    keys->set_v_size_flags(SizeFlags::EXPAND_FILL);
    // The page scrolls: the key list is not a second scroll area inside it.
    keys->set_page_scrolls(true);
    if (_router) keys->attach(*_router);
}

void Hub::set_show_fps(bool on) {
    if (_fps) _fps->set_enabled(on);
}

std::string Hub::show_fps_text(bool on) { return std::string(SHOW_FPS) + (on ? ": on" : ": off"); }

void Hub::quick_play() { _lobby.queue_join(60, ""); }

// Two turn lengths and two modes reach the lobby: 8 stays 8 and anything else becomes 60 (30 gives
// 60), while a mode other than "arena" becomes empty.
void Hub::queue_ranked(int turn_time, const std::string& mode) {
    _lobby.queue_join(turn_time == 8 ? 8 : 60, mode == "arena" ? "arena" : "");
}

void Hub::host_ranked(const std::string& map) { _lobby.match_hosting(DIRECT_PORT, map); }

// A second call while the draft is up does nothing, so there is at most one layer. _arena is set
// before the lobby is asked, so an answer arriving during that call finds the layer in place.
void Hub::open_arena_draft() {
    if (_arena) return;
    // Over the whole hub; "Later" waits at its top right.
    auto layer = std::make_unique<Control>("ArenaDraft");
    layer->set_z_index(ARENA_LAYER);
    layer->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    auto* page = layer->add(HubPages::make("arena_draft", _lobby.arena_run));
    page->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    auto* later = layer->add(UiKit::button("Later", 16));
    later->set_anchors_and_offsets_preset(LayoutPreset::TOP_RIGHT, float(MenuKit::MARGIN));
    later->set_grow_horizontal(GrowDirection::BEGIN);
    later->pressed.connect(this, [this] { close_arena_draft(); });
    _arena = add(std::move(layer));
    _lobby.arena_draft();
}

// The layer is freed at once, so the pointer is cleared with it; close_top and arena_draft_open
// read that null as "no draft". The Ranked page underneath is then rebuilt from the lobby's
// present state.
void Hub::close_arena_draft() {
    if (!_arena) return;
    _arena->free_now();
    _arena = nullptr;
    if (_tab == "Ranked") refresh();
}

// The flow's handler goes first, and with none set the request goes straight to the lobby.
// join_private and ask_join follow the same rule, while the plain "Join" and "Watch" buttons do
// nothing without join_game.
void Hub::host_custom(const json& listing) {
    if (host_game) host_game(listing);
    else _lobby.host_game(listing);
}

void Hub::join_private(int64_t id, const std::string& password, bool watch) {
    if (join_with_password) join_with_password(id, password, watch);
    else _lobby.join_private(id, password, watch);
}

// The result is also null for a public or refused game, for one past the first 100 rows, and on
// tabs other than Custom, since each build empties the list.
LineEdit* Hub::password_field(int64_t id) const {
    for (const auto& [game, field] : _password_fields)
        if (game == id) return field;
    return nullptr;
}

void Hub::ask_join(int64_t id) {
    if (ask_to_join) ask_to_join(id);
    else _lobby.ask_join(id);
}

void Hub::decline_rejoin() {
    _offer = json::object();
    _lobby.rejoin_decline();
    refresh();
}

void Hub::editor_saved() {
    // The editor that saved stays as it is: rebuilding the page here would
    // free it while it is still sending.
    _rebuild_wendrel();
    _lobby.upload_outfit();
    if (!_lobby.user.empty()) _card->show_name(_lobby.user);
}

void Hub::_rebuild_wendrel() {
    while (!_wendrel_spot->children().empty()) _wendrel_spot->children().back()->free_now();
    _wendrel = _wendrel_spot->add(MenuPortraits::standing(MenuPortraits::own_outfit(), STANDING_ZOOM));
}

void Hub::_show_card() {
    _card_shade->show();
    _card->show();
}

void Hub::show_profile(const std::string& name) {
    _show_card();
    _card->show_name(name);
}

void Hub::_on_rejoin_offer(const json& offer) {
    // The flag serves one offer: it is cleared before the handler runs, and that offer is not
    // stored. Other offers are stored and shown on the page with "Rejoin" and "Decline".
    if (pending_rejoin) {
        pending_rejoin = false;
        if (rejoin) rejoin(offer);
        return;
    }
    _offer = offer;
    refresh();
}

// A missing or unreadable notes file returns before the version is stored, so the next hub tries
// again. QEL_SHOW_NOTES skips only the version test; the file must still be there.
void Hub::_maybe_show_notes() {
    std::string version = UiKit::version();
    bool forced = Env::flag("QEL_SHOW_NOTES");
    ConfigFile cfg;
    cfg.load(UserPaths::user_path("settings.cfg"));
    if (!forced && cfg.get_text("ui", "notes_seen") == version) return;
    std::filesystem::path file = UserPaths::resolve(NOTES_FILE);
    if (file.empty()) return;
    auto text = Files::read(file, NOTES_MAX_BYTES);
    if (!text) return;
    // The label stands below the tab's content until the next build frees it, while _notes_shown
    // stays true.
    _page->add(UiKit::label(HubLists::plain(*text, 4000), 14));
    _notes_shown = true;
    ConfigFile::edit(UserPaths::user_path("settings.cfg"),
                     [&](ConfigFile& c) { c.set_text("ui", "notes_seen", version); });
}

}  // namespace qel
