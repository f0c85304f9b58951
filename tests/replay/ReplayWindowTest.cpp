// The replays' pieces drawn in a real window: the re-simulation bar of an
// input-log replay (the seek bar filled to where the replay stands, the line
// of tick, speed and "paused"), and a picture replay's recorded blasts and
// minion copies drawn with the match's own explosion and minion looks, its
// shots in flight drawn where they flew and its view following the seat
// whose turn it shows.
// Pictures are kept as test-output/replay/*.png.

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "MatchScreen.h"
#include "combat/Projectile.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "platform/gl/FrameLoopDriving.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/input/InputRouter.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/backend/FontLibraryTextMeasurer.h"
#include "platform/ui/backend/GlWindowHooks.h"
#include "platform/ui/backend/UiInputBridge.h"
#include "presentation/EffectAnimation.h"
#include "presentation/GameCamera.h"
#include "presentation/MinionLook.h"
#include "presentation/ResimBarView.h"
#include "presentation/ShotLook.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "replay/ResimBar.h"
#include "ui/UiKit.h"
#include "world/MapRegistry.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* SYLPH = "Spells/Book of Frost/Spells/summon_sylph.json";
constexpr const char* BLAST = "Spells/Book of Arcane/Spells/arcane_flash.json";
// A plain ball with a picture of its own and no behaviour.
constexpr const char* ORB = "Spells/Book of Arcane/Spells/arcane_glyph_blast.json";

struct Screen {
    SceneTree tree;
    GlFrameLoop loop{tree};
    MatchScreen* screen = nullptr;
    Uint32 window_id = 0;

    bool open() {
        WindowSettings s;
        s.width = 1280;
        s.height = 720;
        s.hidden = true;
        s.vsync = false;
        if (!loop.open(s)) return false;
        // As the client's window has it: the widgets' viewport takes the input the match leaves.
        FontLibraryTextMeasurer::install_shared();
        UiViewport* vp = UiViewport::install(tree, {1280.0f, 720.0f});
        GlWindowHooks::install(*vp, loop);
        screen = tree.root()->add(
            std::make_unique<MatchScreen>(json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}, -1, nullptr));
        screen->fit({1280, 720});
        auto* router = tree.root()->make_child<InputRouter>();
        router->add_pre_widget_hook([this](InputEvent& e) { screen->handle(e); }, screen);
        screen->set_router(router);
        UiInputBridge::connect(*router, *vp);
        loop.set_router(router);
        window_id = SDL_GetWindowID(loop.window().sdl_window());
        return true;
    }
    void key(SDL_Scancode code) { test::press_key(loop, window_id, code); }
    void click(Vector2 at) { test::click_at(loop, window_id, at); }
    bool until(const std::function<bool()>& done, int limit) { return test::frames_until(loop, done, limit); }
    Image shot(const std::string& name) { return test::keep_next_frame(loop, "replay", name); }
};

template <class T>
T* find_in(Node* root) {
    Node* n =
        root ? root->find_descendant_if([](const Node& c) { return dynamic_cast<const T*>(&c) != nullptr; }) : nullptr;
    return dynamic_cast<T*>(n);
}

bool near(Color8 p, Color c, int tolerance = 40) {
    return std::abs(p.r - int(c.r * 255)) <= tolerance && std::abs(p.g - int(c.g * 255)) <= tolerance &&
           std::abs(p.b - int(c.b * 255)) <= tolerance;
}

bool same(Color8 a, Color8 b, int tolerance = 10) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Pixels of a rectangle that differ between two pictures.
int changed(const Image& a, const Image& b, Rect2 r) {
    int n = 0;
    for (int y = std::max(0, int(r.position.y)); y < std::min(a.height(), int(r.position.y + r.size.y)); ++y)
        for (int x = std::max(0, int(r.position.x)); x < std::min(a.width(), int(r.position.x + r.size.x)); ++x)
            if (!same(a.get_pixel(x, y), b.get_pixel(x, y), 24)) ++n;
    return n;
}

// Pixels of a rectangle near a colour.
int coloured(const Image& img, Rect2 r, Color c) {
    int n = 0;
    for (int y = int(r.position.y); y < int(r.position.y + r.size.y); ++y)
        for (int x = int(r.position.x); x < int(r.position.x + r.size.x); ++x)
            if (near(img.get_pixel(x, y), c)) ++n;
    return n;
}

// The share of the seek bar's middle row that is filled: pixels unlike the
// empty track at its right end, less the grabber.
double filled_share(const Image& img, Rect2 track) {
    const int y = int(track.position.y + track.size.y / 2);
    const int x0 = int(track.position.x), x1 = int(track.position.x + track.size.x);
    const Color8 empty = img.get_pixel(x1 - 3, y);
    int n = 0;
    for (int x = x0; x < x1; ++x)
        if (!same(img.get_pixel(x, y), empty)) ++n;
    return double(n) / double(x1 - x0);
}

fs::path temp_dir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / ("qel_replay_window_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A recorded offline match of `ticks` ticks, with the combat side the window
// plays with; the file's path.
fs::path record_match(const fs::path& dir, int ticks) {
    std::shared_ptr<ReplayRecorder> rec;
    std::shared_ptr<MatchCombat> combat;
    test::MatchRig rig(
        json{{"players", 2}, {"sim_seed", 21}, {"turn_time", 3.0}}, test::script_arena(),
        [&](Game& g) {
            change_ports(g, [&](MatchPorts& p) {
                p.make_recorder = [&](Game&) {
                    rec = std::make_shared<ReplayRecorder>([&combat] { return combat->combat().shots(); });
                    rec->folder = dir;
                    return rec;
                };
            });
        },
        test::assembled(&combat));
    test::MatchScript script;
    change_ports(*rig.game, [&](MatchPorts& p) { p.local_sample = [&](Game& g) { return script.next(g, rig.wall); }; });
    EXPECT_TRUE(rig.start());
    rig.tick(ticks);
    EXPECT_TRUE(rec && rec->save());
    return rec ? rec->saved_path : fs::path();
}

// A recorded offline match on a wide field, with the recorder the root
// gives a window's match: the first seat casts `spell` at its first turn, and
// the recording goes on until the second seat's turn has run a second; the
// file's path.
fs::path record_cast(const fs::path& dir, const SpellPtr& spell) {
    std::shared_ptr<ReplayRecorder> rec;
    test::MatchRig rig(
        json{{"players", 2}, {"sim_seed", 9}, {"turn_time", 0}}, test::flat_land(2560, 640, 500),
        [&](Game& g) {
            change_ports(g, [&](MatchPorts& p) {
                p.make_recorder = [&, root = p.make_recorder](Game& game) {
                    rec = std::dynamic_pointer_cast<ReplayRecorder>(root(game));
                    if (rec) rec->folder = dir;
                    return rec;
                };
            });
        },
        test::assembled(nullptr, MatchKind::WINDOW));
    EXPECT_TRUE(rig.start());
    EXPECT_GT(rig.until(TurnPhase::MOVE), 0);
    EXPECT_EQ(rig.game->current_player_index(), 0);
    const Vec2 at = rig.game->player(0)->position;
    EXPECT_TRUE(rig.game->picks().on_spell_selected(spell));
    // Up and towards the middle of the field, so the ball arcs over the land.
    const double toward = at.x < 1280 ? 1.0 : -1.0;
    rig.script.push_back(test::with_command("cast", json{at.x + toward * 300, at.y - 300, 14}));
    for (int i = 0; i < 3000 && rig.game->current_player_index() != 1; ++i) rig.tick();
    EXPECT_EQ(rig.game->current_player_index(), 1);
    rig.tick(60);
    EXPECT_TRUE(rec && rec->save());
    return rec ? rec->saved_path : fs::path();
}

class ReplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
    }
    void TearDown() override {
        MapRegistry& reg = MapRegistry::instance();
        reg.remove_meta(MapRegistry::REPLAY_PATH);
        reg.remove_meta(MapRegistry::REPLAY_FORCE_STATE);
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Opens the picture of a replay file in the window and holds it; false
    // without a display. A player that never comes fails the test.
    static bool open_picture(Screen& s, const fs::path& file) {
        MapRegistry& reg = MapRegistry::instance();
        reg.set_meta(MapRegistry::REPLAY_PATH, file.string());
        reg.set_meta(MapRegistry::REPLAY_FORCE_STATE, true);
        if (!s.open()) return false;
        EXPECT_TRUE(s.until([&] { return s.screen->replay_player() != nullptr; }, 600));
        if (ReplayPlayer* player = s.screen->replay_player(); player && !player->paused) s.key(SDL_SCANCODE_SPACE);
        return true;
    }
    fs::path dir;
};

}  // namespace

TEST_F(ReplayWindow, TheResimBarShowsWhereTheReplayStandsAndWhenItIsPaused) {
    dir = temp_dir("bar");
    const fs::path file = record_match(dir, 1300);
    ASSERT_FALSE(file.empty());
    MapRegistry::instance().set_meta(MapRegistry::REPLAY_PATH, file.string());
    Screen s;
    if (!s.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    ASSERT_TRUE(s.until([&] { return s.screen->resim_bar() && s.screen->game()->game_started(); }, 600));
    Game& g = *s.screen->game();
    ASSERT_TRUE(g.log_replay().active());
    ResimBar& bar = *s.screen->resim_bar();
    ResimBarView* view = find_in<ResimBarView>(s.screen);
    ASSERT_NE(view, nullptr) << "the bar is on screen";
    s.until([] { return false; }, 30);
    s.key(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(g.log_replay().paused());
    const Rect2 card = view->global_rect();
    const Rect2 track = view->track_rect();
    const Rect2 line = view->text()->global_rect();
    EXPECT_GE(card.position.y, 0.0f);
    EXPECT_LE(card.position.y + card.size.y, 720.0f) << "inside the window";
    const Image early = s.shot("resim_bar_paused.png");
    view->hide();
    const Image bare = s.shot("resim_bar_hidden.png");
    view->show();
    EXPECT_GT(changed(early, bare, card), int(card.size.x * card.size.y) / 3) << "the card covers the match";
    EXPECT_GT(coloured(early, line, UiKit::GOLD), 20) << "the line is gold while paused";
    EXPECT_NEAR(filled_share(early, track), bar.position(), 0.04) << bar.label();
    EXPECT_NE(view->text()->text().find("paused"), std::string::npos);

    // On again, sought past the middle: the fill follows and the line is plain.
    s.key(SDL_SCANCODE_SPACE);
    ASSERT_FALSE(g.log_replay().paused());
    const int64_t to = static_cast<int64_t>(g.log_replay().samples().size() * 6 / 10);
    bar.seek_fraction(0.6);
    ASSERT_TRUE(s.until([&] { return g.state().sim_frame >= to; }, 600));
    const Image later = s.shot("resim_bar_later.png");
    EXPECT_GT(bar.position(), 0.55);
    EXPECT_NEAR(filled_share(later, track), bar.position(), 0.04) << bar.label();
    EXPECT_LT(coloured(later, line, UiKit::GOLD), 5) << "no gold once playing";

    // A press on the seek bar seeks to that share of the log.
    s.click({track.position.x + track.size.x * 0.9f, track.position.y + track.size.y / 2});
    const double ticks = static_cast<double>(g.log_replay().samples().size());
    EXPECT_NEAR(static_cast<double>(std::max(g.log_replay().fast_forward_target(), g.state().sim_frame)), 0.9 * ticks,
                0.03 * ticks);
}

TEST_F(ReplayWindow, RecordedBlastsAndMinionCopiesAreDrawnWithTheMatchLooks) {
    const SpellPtr blast = SpellLoader::fetch(BLAST);
    const SpellPtr sylph = SpellLoader::fetch(SYLPH);
    if (!blast || !sylph) GTEST_SKIP() << "no content in this run";
    dir = temp_dir("looks");
    const fs::path file = record_match(dir, 600);
    ASSERT_FALSE(file.empty());
    json rec = ReplayFile::read(file);
    json& data = rec["data"];
    ASSERT_GT(data["frames"].size(), 120u);
    // A minion from frame 60 and a blast at frame 90, beside the first seat's wendrel.
    const json& u = data["frames"][0]["u"][0];
    const float wx = u[0].get<float>(), wy = u[1].get<float>();
    const Vector2 minion_at{wx + 90.0f, wy - 10.0f};
    const Vector2 blast_at{wx - 90.0f, wy - 40.0f};
    const int64_t sylph_index = static_cast<int64_t>(data["spells"].size());
    data["spells"].push_back(SYLPH);
    data["spells"].push_back(BLAST);
    for (size_t f = 60; f < data["frames"].size(); ++f)
        data["frames"][f]["c"] = json::array({json::array({0, minion_at.x, minion_at.y, 40, sylph_index, 7})});
    // Events stay in frame order.
    json& events = data["events"];
    auto at = std::find_if(events.begin(), events.end(),
                           [](const json& e) { return e.is_array() && e[0].is_number() && e[0].get<int>() > 90; });
    events.insert(at, json::array({90, "boom", int(blast_at.x), int(blast_at.y), sylph_index + 1}));
    const fs::path edited = ReplayFile::save(rec["meta"], data, dir, "edited");
    Screen s;
    if (!open_picture(s, edited)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    ASSERT_NE(s.screen->replay_player(), nullptr);
    ReplayPlayer& player = *s.screen->replay_player();
    ASSERT_TRUE(player.paused);
    GameCamera& camera = *s.screen->camera();
    // What a look adds to the picture: the window with it and without it.
    auto drawn_by = [&](CanvasItem& item, Vector2 world, float half, const std::string& name) {
        const Vector2 at = camera.world_to_screen(world);
        EXPECT_TRUE(at.x > half && at.x < 1280 - half && at.y > half && at.y < 720 - half) << at.x << " " << at.y;
        const Image with = s.shot(name + ".png");
        item.hide();
        const Image without = s.shot(name + "_hidden.png");
        item.show();
        return changed(with, without, Rect2{at.x - half, at.y - half, 2 * half, 2 * half});
    };

    // The copy, drawn by the minion look where the frame puts it.
    player._seek_to(62.0 / ReplayPlayer::FPS);
    ASSERT_EQ(player.minion_copies(), 1u);
    s.until([] { return false; }, 30);
    MinionLook* look = find_in<MinionLook>(s.screen);
    ASSERT_NE(look, nullptr) << "the copy has the minion look";
    EXPECT_NEAR(look->position().x, minion_at.x, 0.5);
    EXPECT_NEAR(look->position().y, minion_at.y, 0.5);
    EXPECT_GT(drawn_by(*look, minion_at, 12, "replay_minion_copy"), 60) << "the copy is drawn";

    // The blast, reached by playing on, drawn with the explosion look.
    auto boom_here = [&]() -> EffectAnimation* {
        Node* n = s.screen->find_descendant_if([&](const Node& c) {
            const auto* e = dynamic_cast<const EffectAnimation*>(&c);
            return e && std::abs(e->position().x - blast_at.x) < 2 && std::abs(e->position().y - blast_at.y) < 2;
        });
        return dynamic_cast<EffectAnimation*>(n);
    };
    EXPECT_EQ(boom_here(), nullptr) << "not after a seek";
    s.key(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(s.until([&] { return player.frame >= 90; }, 240));
    s.key(SDL_SCANCODE_SPACE);
    EffectAnimation* boom = boom_here();
    ASSERT_NE(boom, nullptr) << "the blast is shown";
    // Its explosion sheet, or the plain burst for a spell without one.
    const auto own = EffectAnimation::explosion_of(*blast);
    EXPECT_EQ(boom->look().sheet, own ? own->sheet : std::string(EffectAnimation::ARCANE_EXPLOSION));
    EXPECT_GT(drawn_by(*boom, blast_at, 16, "replay_blast"), 150) << "the explosion is drawn";
}

TEST_F(ReplayWindow, ShotsInFlightAreDrawnWhereTheyFlewAndTheViewFollowsTheTurn) {
    const SpellPtr orb = SpellLoader::fetch(ORB);
    if (!orb || !orb->projectile_texture) GTEST_SKIP() << "no content in this run";
    dir = temp_dir("shots");
    const fs::path file = record_cast(dir, orb);
    ASSERT_FALSE(file.empty());
    const json data = ReplayFile::read(file)["data"];
    const json& frames = data["frames"];
    // The frames that list the ball; the middle one is where it is shown.
    std::vector<size_t> flying;
    for (size_t f = 0; f < frames.size(); ++f)
        if (frames[f].contains("p") && !frames[f]["p"].empty()) flying.push_back(f);
    ASSERT_GT(flying.size(), 6u) << "the ball flew for a while";
    const size_t mid = flying[flying.size() / 2];
    const json row = frames[mid]["p"][0];
    ASSERT_EQ(row.size(), 5u) << "id, spell, x, y, angle";
    EXPECT_EQ(data["spells"][row[1].get<size_t>()], ORB);
    const Vector2 ball_at{row[2].get<float>(), row[3].get<float>()};
    // Where the second seat's turn opens.
    int64_t turn_frame = -1;
    for (const json& e : data["events"])
        if (e.is_array() && e.size() >= 3 && e[1] == "turn" && e[2] == 1) turn_frame = e[0].get<int64_t>();
    ASSERT_GT(turn_frame, static_cast<int64_t>(flying.back()));

    Screen s;
    if (!open_picture(s, file)) GTEST_SKIP() << "no display or no OpenGL 3.3";
    ASSERT_NE(s.screen->replay_player(), nullptr);
    ReplayPlayer& player = *s.screen->replay_player();
    ASSERT_TRUE(player.paused);
    Game& g = *s.screen->game();
    GameCamera& camera = *s.screen->camera();
    // As the cast begins, the view is on the first seat, whose turn it is.
    player._seek_to(static_cast<double>(flying.front()) / ReplayPlayer::FPS);
    EXPECT_EQ(player.current_seat, 0);
    ASSERT_TRUE(s.until([&] { return camera.follow_target.get() == g.player(0); }, 5));

    // Mid-flight: the copy stands where the ball flew, drawn by the shot look with its picture.
    player._seek_to((static_cast<double>(mid) + 0.5) / ReplayPlayer::FPS);
    ASSERT_EQ(player.shot_copies()->count(), 1u);
    const Projectile* copy = player.shot_copies()->copy(row[0].get<int64_t>());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->is_authoritative);
    EXPECT_TRUE(copy->has_tag(ShotCopies::TAG));
    s.until([] { return false; }, 20);
    ShotLook* look = find_in<ShotLook>(s.screen);
    ASSERT_NE(look, nullptr) << "the copy has the shot look";
    ASSERT_NE(look->sprite(), nullptr) << "with the spell's picture";
    EXPECT_NEAR(look->position().x, ball_at.x, 1.0);
    EXPECT_NEAR(look->position().y, ball_at.y, 1.0);
    camera.take_manual(ball_at);
    s.until([] { return false; }, 20);
    const Vector2 on_screen = camera.world_to_screen(ball_at);
    EXPECT_TRUE(on_screen.x > 16 && on_screen.x < 1264 && on_screen.y > 16 && on_screen.y < 704);
    const Image with = s.shot("replay_shot_copy.png");
    look->hide();
    const Image without = s.shot("replay_shot_copy_hidden.png");
    look->show();
    EXPECT_GT(changed(with, without, Rect2{on_screen.x - 12, on_screen.y - 12, 24, 24}), 40) << "the ball is drawn";
    // Past the flight the copy leaves with its look, and no blast of its own is drawn.
    player._seek_to((static_cast<double>(flying.back()) + 1.5) / ReplayPlayer::FPS);
    EXPECT_EQ(player.shot_copies()->count(), 0u);
    s.until([] { return false; }, 5);
    EXPECT_EQ(find_in<ShotLook>(s.screen), nullptr);

    // The second seat's turn: the view goes to its wendrel, also from a view taken by hand.
    const Player* next = g.player(1);
    ASSERT_NE(next, nullptr);
    const Vector2 next_at{next->position.x, next->position.y};
    player._seek_to((static_cast<double>(turn_frame) + 0.5) / ReplayPlayer::FPS);
    ASSERT_EQ(player.current_seat, 1);
    ASSERT_TRUE(s.until([&] { return camera.follow_target.get() == next; }, 5));
    EXPECT_FALSE(camera.manual);
    const Vector2 from = camera.position();
    s.until([] { return false; }, 120);
    const Vector2 to = camera.position();
    auto distance = [](Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_LT(distance(to, next_at), distance(from, next_at)) << "the view moves towards the seat to play";
    const Vector2 seen = camera.world_to_screen(next_at);
    EXPECT_TRUE(seen.x > 0 && seen.x < 1280 && seen.y > 0 && seen.y < 720) << seen.x << " " << seen.y;
}

}  // namespace qel
