#include "SpellCast.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "CountingPorts.h"
#include "FrameDiff.h"
#include "MatchArenaView.h"
#include "MatchScreen.h"
#include "combat/Combat.h"
#include "combat/DeflectionEntity.h"
#include "combat/Projectile.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/input/InputRouter.h"
#include "platform/input/MouseButton.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/gl/FrameLoopScriptHost.h"
#include "presentation/GameCamera.h"
#include "units/Creature.h"
#include "units/MinionMaker.h"
#include "units/Player.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

// Frames the first turn may take to open (the arena is made first).
constexpr int START_FRAMES = 1800;
// Frames of the open turn before the pick, and after it before the aim is read.
constexpr int SETTLE_FRAMES = 20;
constexpr int PICK_FRAMES = 10;
// The button held this long: a middling charge.
constexpr int CHARGE_FRAMES = 36;
// After the release: frames until a cast still resolving counts as timed out.
constexpr int RESOLVE_FRAMES = 900;
// "Before the cast": this many frames before the release, the button still held.
constexpr int HELD_FRAMES = 3;
// "A second after" the burst.
constexpr int AFTER_FRAMES = 60;
// The aim: this far above the other seat's wendrel, and the presses a cast
// may take (a click mode's point, then the charge).
constexpr float AIM_ABOVE = 40.0f;
constexpr float NEAR_CASTER = 60.0f;
constexpr int MAX_ACTS = 5;
// Window units around the points the spell acted at.
constexpr float AREA_PAD = 48.0f;
// The caster's body around its position, in window units.
constexpr float BODY_HALF_WIDTH = 18.0f;
constexpr float BODY_HALF_HEIGHT = 30.0f;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
// A cast is drawn on every second frame from the pick; the frames between
// tick without a picture.
constexpr int DRAWN_EVERY = 2;
// A spell only a minion casts, or one acting on the caster's minions: the
// minion stands this far from the caster, and has this many frames to land
// before the spell is picked.
constexpr float MINION_BESIDE = 60.0f;
constexpr int LANDING_FRAMES = 240;
// A spell that drains the caster's minions to heal it drains only while the
// caster is hurt: it is hurt by more than its imp's health, so the drain
// takes the imp whole.
constexpr int DRAINED_CASTER_HURT = 40;

ScriptStep move_to(Vector2 arena_point) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::MOVE;
    s.verb = "move";
    s.point = arena_point;
    s.arena = true;
    return s;
}

ScriptStep mouse(ScriptStep::Kind kind, const char* verb) {
    ScriptStep s;
    s.kind = kind;
    s.verb = verb;
    s.target = "mouse left";
    s.input = ScriptStep::Input::MOUSE_BUTTON;
    s.code = MouseButton::LEFT;
    return s;
}

ScriptStep wait(int frames) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::WAIT;
    s.verb = "wait";
    s.frames = frames;
    return s;
}

Vector2 shown(Vec2 v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

// Where the `act`th press aims: above the other wendrel, at it, then within
// a summon's reach of the caster (on its ground line and above it), then a
// little short of the other wendrel.
Vector2 aim_point(const Player& me, const Player& other, int act) {
    const Vector2 at = shown(other.position);
    const Vector2 from = shown(me.position);
    const float toward = from.x < at.x ? 1.0f : -1.0f;
    switch (act) {
        case 0: return {at.x, at.y - AIM_ABOVE};
        case 1: return at;
        case 2: return {from.x + toward * NEAR_CASTER, from.y - AIM_ABOVE / 4};
        case 3: return {from.x + toward * NEAR_CASTER, from.y - AIM_ABOVE * 1.5f};
        default: return {at.x - toward * 3 * AIM_ABOVE, at.y};
    }
}

int slot_of(const Game& g, int id) {
    const SpellbookPanel* bar = g.state().spell_panel;
    if (!bar) return -1;
    for (size_t i = 0; i < bar->spells.size(); ++i)
        if (bar->spells[i] && bar->spells[i]->spell_id == id) return static_cast<int>(i);
    return -1;
}

// The ids on the seat's bar, for the line that says a spell is missing there.
std::string bar_ids(const Game& g) {
    std::string out;
    if (g.state().spell_panel)
        for (const SpellPtr& s : g.state().spell_panel->spells)
            if (s) out += (out.empty() ? "" : ",") + std::to_string(s->spell_id);
    return out.empty() ? "the bar is empty" : "the bar holds " + out;
}

}  // namespace

SpellCast::SpellCast(SceneTree& tree, GlFrameLoop& loop, InputRouter& router,
                     std::map<std::string, std::string> null_ports)
    : _tree(tree), _loop(loop), _router(router), _null_ports(std::move(null_ports)) {}

CastRun SpellCast::cast(const GallerySpell& spell) { return _play(spell, true, {}); }

CastRun SpellCast::without_cast(const GallerySpell& spell, const std::vector<int>& wanted) {
    return _play(spell, false, wanted);
}

CastRun SpellCast::_play(const GallerySpell& spell, bool casts, const std::vector<int>& wanted) {
    CastRun run;
    MapRegistry& reg = MapRegistry::instance();
    // The seat's book holds the spell alone, so no other record of the book
    // (a passive that narrows the bar) changes what the spell does.
    reg.set_meta(MapRegistry::PLAYER_LOADOUT, nlohmann::json::array({spell.record->resource_path}));
    // Every level may be cast in the first turn.
    const nlohmann::json settings = {{"players", 2}, {"seed", SEED}, {"turn_time", 0}, {"spell_rounds", false}};

    NullCallTally tally;
    auto owned = std::make_unique<MatchScreen>(settings, MAP_TYPE);
    tally.wrap(*owned->game(), _null_ports);
    MatchScreen* screen = _tree.root()->add(std::move(owned));
    GlWindow& window = _loop.window();
    const Vector2 viewport{static_cast<float>(window.width()), static_cast<float>(window.height())};
    screen->fit(viewport);
    screen->set_router(&_router);
    bool left = false;
    screen->on_leave = [&left]() { left = true; };
    change_ports(*screen->game(), [&](MatchPorts& p) { p.quit_program = [&left](int) { left = true; }; });
    const auto hook = _router.add_pre_widget_hook([screen](InputEvent& e) { screen->handle(e); }, screen);

    Game& g = *screen->game();
    auto combat = std::dynamic_pointer_cast<MatchCombat>(g.ports().services);
    FrameLoopScriptHost host(_loop);
    HeadlessDriver unseen(_tree);
    MatchArenaView arena([screen] { return screen; });
    std::unique_ptr<ScriptRunner> runner;
    const std::set<int> keep(wanted.begin(), wanted.end());
    const int last_wanted = wanted.empty() ? -1 : *std::max_element(wanted.begin(), wanted.end());

    std::unique_ptr<CastWatch> watch = std::make_unique<CastWatch>(g);
    enum class Stage { OPENING, SETTLING, LANDING, SELECTING, PICKED, ACTING, ACTED, WATCHING, IDLING, DONE };
    Stage stage = Stage::OPENING;
    int frame = 0;   // from the screen's first frame
    int pick = -1;   // the frame of the pick
    int staged = 0;  // the frame the stage began
    int turn = -1;
    int acts = 0;
    int act_done = -1;
    bool left_aim = false;
    int ended = -1;  // the turn passed on, or came back (from the pick)
    Vector2 hold_at;
    Vector2 caster_at;
    std::vector<Vector2> acted;  // arena points the spell acted at
    Creature* minion = nullptr;  // the caster, for a spell only a minion casts, or the minion acted on
    bool minion_casts = false;

    const auto rel = [&]() { return pick < 0 ? -1 : frame - pick; };
    const auto passed = [&]() {
        return g.turns().number() != turn || g.current_player_index() != 0 || g.state().game_over;
    };
    const auto start = [&](std::vector<ScriptStep> steps) {
        runner = std::make_unique<ScriptRunner>(std::move(steps), _tree, _router, host, arena, std::filesystem::path());
    };
    // What a click on the bar's slot sends.
    const auto pick_spell = [&]() {
        const int slot = slot_of(g, spell.id);
        if (slot < 0) {
            run.detail = "the spell is not on the seat's spell bar (" + bar_ids(g) + ")";
            stage = Stage::DONE;
            return;
        }
        screen->local_input().push("spell", {static_cast<double>(slot)});
        pick = frame;
        staged = frame;
        stage = Stage::PICKED;
    };
    const auto begin_watching = [&](int released) {
        run.release = released;
        tally.reset();
        stage = Stage::WATCHING;
    };
    while (stage != Stage::DONE && !left) {
        if (stage >= Stage::PICKED) screen->camera()->take_manual(hold_at);
        if (runner && runner->state() == ScriptRunner::State::RUNNING) runner->before_frame();
        // Only the frames kept are drawn: the others tick the tree without a
        // picture, as a headless run does, which changes nothing but the time taken.
        const bool capture = pick >= 0 && (casts ? rel() % DRAWN_EVERY == 0 : keep.count(rel()) > 0);
        watch->set_frame(rel());
        if (capture) {
            _loop.capture_next_frame();
            if (!_loop.frame(FRAME_SECONDS)) {
                run.window_closed = true;
                break;
            }
        } else {
            unseen.run_ticks(1);
        }
        if (runner && runner->state() == ScriptRunner::State::RUNNING) runner->after_frame();
        if (capture && !_loop.captured().empty()) run.frames[rel()] = FrameDiff::shrunk(_loop.captured(), SHRINK);
        ++frame;

        Player* me = g.player(0);
        Player* other = g.player(1);
        const TurnPhase phase = g.turn_phase();
        if (pick >= 0 && (phase == TurnPhase::FIRE || phase == TurnPhase::RESOLVE)) left_aim = true;
        switch (stage) {
            case Stage::OPENING:
                if (g.startup_failed() || frame > START_FRAMES) {
                    run.detail = g.startup_failed() ? "the match could not start" : "the first turn never opened";
                    stage = Stage::DONE;
                } else if (g.game_started() && phase == TurnPhase::MOVE && g.current_player_index() == 0 && me &&
                           other) {
                    stage = Stage::SETTLING;
                    staged = frame;
                }
                break;
            case Stage::SETTLING: {
                if (frame - staged < SETTLE_FRAMES) break;
                const Vector2 a = shown(me->position);
                const Vector2 b = shown(other->position);
                hold_at = {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
                screen->camera()->set_zoom_clamped(GameCamera::ZOOM_MIN);
                screen->camera()->take_manual(hold_at);
                acted.push_back(a);
                caster_at = a;
                turn = g.turns().number();
                // The match refuses the wendrel a minion's own spell: the
                // minion its summon makes stands beside the caster and casts it.
                // A spell acting on minions finds the caster's own minion there.
                minion_casts = !g.cast_rules().refusal(spell.record.get(), me).empty();
                const SpellPtr summon = minion_casts ? GallerySpells::summon_casting(*spell.record)
                                                     : GallerySpells::summon_acted_on(*spell.record);
                if (!summon) {
                    pick_spell();
                    break;
                }
                const float toward = me->position.x < other->position.x ? 1.0f : -1.0f;
                minion = MinionMaker::summon(g, g, summon, 0,
                                             Vec2{me->position.x + toward * MINION_BESIDE, me->position.y - AIM_ABOVE});
                if (!minion) {
                    run.detail = "its minion could not be made";
                    stage = Stage::DONE;
                    break;
                }
                if (spell.record->drain_minions_to_heal) me->take_damage(DRAINED_CASTER_HURT);
                staged = frame;
                stage = Stage::LANDING;
                break;
            }
            case Stage::LANDING:
                if (frame - staged < LANDING_FRAMES && !(minion->mover && minion->mover->on_ground)) break;
                if (!minion_casts) {
                    acted.push_back(shown(minion->position));
                    pick_spell();
                    break;
                }
                // What the next-unit key sends.
                screen->local_input().push("cycle");
                staged = frame;
                stage = Stage::SELECTING;
                break;
            case Stage::SELECTING:
                if (g.unit_control().selected() != minion) {
                    if (frame - staged < PICK_FRAMES) break;
                    run.detail = "its minion could not be picked";
                    stage = Stage::DONE;
                    break;
                }
                caster_at = shown(minion->position);
                acted.push_back(caster_at);
                pick_spell();
                break;
            case Stage::PICKED:
                if (frame - staged < PICK_FRAMES) break;
                if (!casts) {
                    // The same pointer over the arena, and nothing pressed.
                    start({move_to(aim_point(*me, *other, 0))});
                    stage = Stage::IDLING;
                } else if (phase == TurnPhase::AIM) {
                    stage = Stage::ACTED;
                } else if (left_aim || passed()) {
                    begin_watching(0);  // the pick itself cast the spell
                } else {
                    run.detail = "the pick opened no aim";
                    stage = Stage::DONE;
                }
                break;
            case Stage::ACTING:
                if (runner->state() == ScriptRunner::State::FAILED) {
                    run.detail = "the input could not be sent: " + runner->failure();
                    stage = Stage::DONE;
                } else if (runner->state() == ScriptRunner::State::DONE) {
                    // The last step (the release) was sent before the frame just run.
                    act_done = rel() - 1;
                    staged = frame;
                    stage = Stage::ACTED;
                }
                break;
            case Stage::ACTED:
                if (act_done >= 0 && frame - staged < PICK_FRAMES) break;
                if (left_aim || passed()) {
                    begin_watching(act_done >= 0 ? act_done : rel());
                } else if (phase == TurnPhase::AIM && acts < MAX_ACTS) {
                    // A click mode takes a point (a target to mark, a place to build, a
                    // spot to reach); otherwise the button is held to charge and released.
                    const Vector2 at = aim_point(*me, *other, acts);
                    acted.push_back(at);
                    if (g.click_mode() != Game::NO_MODE)
                        start({move_to(at), mouse(ScriptStep::Kind::HOLD, "hold"),
                               mouse(ScriptStep::Kind::RELEASE, "release")});
                    else
                        start({move_to(at), mouse(ScriptStep::Kind::HOLD, "hold"), wait(CHARGE_FRAMES),
                               mouse(ScriptStep::Kind::RELEASE, "release")});
                    ++acts;
                    stage = Stage::ACTING;
                } else {
                    run.outcome = CastOutcome::REFUSED;
                    run.detail = phase == TurnPhase::AIM ? "the release cast nothing" : "the aim closed without a cast";
                    stage = Stage::DONE;
                }
                break;
            case Stage::WATCHING: {
                if (combat) {
                    for (Projectile* shot : combat->combat().shots())
                        if (const auto at = GameCamera::position_of(shot)) acted.push_back(*at);
                    // A shield set down where it landed acted there too.
                    for (const auto& d : combat->combat().deflectors.active_deflectors)
                        if (d && !d->expired) acted.push_back(shown(d->position.narrow()));
                }
                if (ended < 0 && passed()) {
                    ended = rel();
                    run.outcome = CastOutcome::TURN_ENDED;
                } else if (ended < 0 && left_aim && (phase == TurnPhase::MOVE || phase == TurnPhase::AIM)) {
                    ended = rel();
                    run.outcome = CastOutcome::TURN_WENT_ON;
                }
                if (ended < 0 && rel() - run.release >= RESOLVE_FRAMES) {
                    run.outcome = CastOutcome::TIMED_OUT;
                    stage = Stage::DONE;
                } else if (ended >= 0) {
                    const int blast = watch->first_blast(run.release);
                    const int burst = blast >= 0 ? std::min(blast, ended) : ended;
                    if (rel() >= std::max(burst + AFTER_FRAMES, ended)) stage = Stage::DONE;
                }
                break;
            }
            case Stage::IDLING:
                if (rel() > last_wanted) stage = Stage::DONE;
                break;
            case Stage::DONE: break;
        }
    }
    if (left && run.detail.empty()) run.detail = "the match closed itself";

    // The moments of the sheet, from what the cast did.
    if (casts && run.release >= 0) {
        const int last = run.frames.empty() ? run.release : run.frames.rbegin()->first;
        const int blast = watch->first_blast(run.release);
        int burst = ended >= 0 ? ended : last;
        if (blast >= 0) burst = std::min(burst, blast);
        // Each moment on the drawn frame at or after it (the one before it for "before").
        const auto drawn = [last](int f) { return std::min(last, (f + DRAWN_EVERY - 1) / DRAWN_EVERY * DRAWN_EVERY); };
        const int cast_at = drawn(run.release);
        burst = std::max(drawn(burst), drawn(cast_at + 2));
        run.moments = {std::max(0, run.release - HELD_FRAMES) / DRAWN_EVERY * DRAWN_EVERY, cast_at,
                       drawn((cast_at + burst) / 2), burst, drawn(burst + AFTER_FRAMES)};
        // Only those frames are kept.
        for (auto it = run.frames.begin(); it != run.frames.end();)
            it = std::find(run.moments.begin(), run.moments.end(), it->first) == run.moments.end()
                     ? run.frames.erase(it)
                     : std::next(it);
    }
    // Where it acted, through the camera as it was held.
    for (const ShownPoint& p : watch->points())
        if (p.frame >= run.release && run.release >= 0) acted.push_back(shown(p.at));
    const float scale = static_cast<float>(viewport.x > 0 ? 1.0 / SHRINK : 0.0);
    const auto shrunk_box = [&](float x0, float y0, float x1, float y1) {
        return RectI{static_cast<int>(std::floor(x0 * scale)), static_cast<int>(std::floor(y0 * scale)),
                     static_cast<int>(std::ceil((x1 - x0) * scale)), static_cast<int>(std::ceil((y1 - y0) * scale))};
    };
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector2 a : acted)
        if (const std::optional<Vector2> w = arena.window_point(a)) {
            x0 = std::min(x0, w->x);
            y0 = std::min(y0, w->y);
            x1 = std::max(x1, w->x);
            y1 = std::max(y1, w->y);
        }
    if (x0 <= x1) run.area = shrunk_box(x0 - AREA_PAD, y0 - AREA_PAD, x1 + AREA_PAD, y1 + AREA_PAD);
    if (const std::optional<Vector2> c = pick >= 0 ? arena.window_point(caster_at) : std::nullopt)
        run.caster = shrunk_box(c->x - BODY_HALF_WIDTH, c->y - BODY_HALF_HEIGHT, c->x + BODY_HALF_WIDTH,
                                c->y + BODY_HALF_HEIGHT);
    run.sounds = watch->sounds();
    run.errors = watch->errors();
    run.null_calls = tally.calls();
    watch.reset();
    _router.remove_pre_widget_hook(hook);
    screen->queue_free();
    // The screen leaves the tree before the next one comes.
    _loop.frame(FRAME_SECONDS);
    return run;
}

}  // namespace qel
