/*
 * Wires the match's screens to the game and steps them once a frame. attach must come first:
 * without the layer it stores, the show methods and step return at once. Finishing the get-ready
 * stage calls play_entrances, and the seconds that returns become a countdown which step runs
 * down, framing shots as they fall due and then ending the intro hold. The results stage arrives
 * through a port bound in attach.
 */
#include "presentation/MatchStages.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/SmokeView.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "presentation/GameCamera.h"
#include "presentation/GameIndicators.h"
#include "presentation/GameResults.h"
#include "presentation/GameReticles.h"
#include "presentation/MatchStage.h"
#include "presentation/MatchFx.h"
#include "presentation/Minimap.h"
#include "presentation/MinimapPlacement.h"
#include "presentation/ReceivingScreen.h"
#include "presentation/SummonReticle.h"
#include "presentation/TargetReticle.h"
#include "units/Player.h"

namespace qel {

namespace {

// A wendrel's height above its feet, with room for its hat.
constexpr float WENDREL_HEIGHT = 48.0f;

// Steps the stages every frame on the interface layer, which runs while the match is held.
class StagesDriver : public Node {
public:
    explicit StagesDriver(std::function<void(double)> step) : Node("StagesDriver"), _step(std::move(step)) {
        set_process(true);
        set_process_mode(ProcessMode::ALWAYS);
    }

protected:
    void on_process(double delta) override { _step(delta); }

private:
    std::function<void(double)> _step;
};

}  // namespace

// QEL_FORCE_INTRO is looked at after the refusals for watching, replays, too few seats, sandbox
// and tutorial, so it overrides headless, QEL_NO_REPLAY and QEL_NO_INTRO but none of those.
bool MatchStages::intro_allowed(const Game& g, bool headless, const std::function<std::string(const char*)>& env) {
    const auto set = [&](const char* name) { return env && !env(name).empty(); };
    if (g.watching() || g.replaying() || g.log_replay().active() || g.seat_count() < 2) return false;
    // The tutorial and the sandbox begin at once.
    if (GameSettings::flag_of(g.setup().settings, "sandbox", false) ||
        GameSettings::has(g.setup().settings, "tutorial"))
        return false;
    if (set("QEL_FORCE_INTRO")) return true;
    return !headless && !set("QEL_NO_REPLAY") && !set("QEL_NO_INTRO");
}

void MatchStages::attach(Game& game, Combat& combat, Node& world, CanvasLayer& layer) {
    _layer = &layer;
    auto view = std::make_shared<GameReticles>(game, combat);
    _summon = world.add(std::make_unique<SummonReticle>(view));
    _target = world.add(std::make_unique<TargetReticle>(view));
    GameIndicators::attach(game, combat, world);
    // The closure holds this object and the game by reference, so both must outlive the driver
    // node.
    layer.add(std::make_unique<StagesDriver>([this, &game](double delta) {
        step(game, viewport ? viewport() : Vector2{1280.0f, 720.0f}, delta);
    }));
    // Takes a copy of the ports, swaps in one callback and binds the whole set again, so the other
    // ports keep what they had.
    MatchPorts ports = game.ports();
    ports.show_win_screen = [this](Game& g, int winner) { show_win_screen(g, winner); };
    game.bind(std::move(ports));
}

void MatchStages::maybe_show_intro(Game& game) {
    if (!_layer || _stage || !intro_on ||
        !intro_allowed(
            game, headless, env ? env : [](const char* n) { return Env::get(n); }))
        return;
    StageSource src = StageSource::of(game);
    // Runs with the intro hold still on. Tour, clock and shot index are reset together, because
    // _frame_due_shots indexes the tour's shots with _next_shot.
    src.play_entrances = [this, &game] {
        _tour = _plan_tour(viewport ? viewport() : Vector2{1280.0f, 720.0f});
        _entrance_t = 0.0;
        _next_shot = 0;
        const double longest = play_entrances ? play_entrances(_tour) : 0.0;
        // With nothing to play there is no countdown to end the hold, so it ends here.
        if (longest <= 0.0) {
            game.end_intro_hold();
            return;
        }
        _entrance_left = longest;
        _frame_due_shots();
    };
    std::unique_ptr<MatchStage> stage = MatchStage::intro(std::move(src));
    // The hold is taken once the stage is known to exist: with fewer than two seats intro gives
    // null, and no stage would be there to end it.
    if (!stage) return;
    game.hold_for_intro();
    _stage = _layer->add(std::move(stage));
}

EntranceTour MatchStages::_plan_tour(Vector2 viewport) {
    if (!camera || !entrance_seats) return {};
    const Vector2 zoom = camera->zoom();
    // Written as not-greater so that a NaN zoom is refused along with zero and negative ones,
    // before the divisions below.
    if (!(zoom.x > 0.0f) || !(zoom.y > 0.0f)) return {};
    _tour_clear = clear_of_hud ? clear_of_hud(viewport) : Rect2{{0.0f, 0.0f}, viewport};
    // Dividing by the zoom turns screen pixels into world units: at zoom 2 a 1280 x 720 screen
    // spans 640 x 360 of the world. _tour_clear stays in pixels for the log.
    const Rect2 clear{_tour_clear.position / zoom, _tour_clear.size / zoom};
    return EntranceTour::plan(entrance_seats(), viewport / zoom, clear, WENDREL_HEIGHT, MatchFx::ENTRANCE_DELAY);
}

void MatchStages::_frame_due_shots() {
    const auto& shots = _tour.shots();
    if (!camera) return;
    // The shot holds the view while it plays: the turn's first choice of
    // wendrel waits until the entrances are done.
    if (_next_shot > 0) camera->frame_at(shots[_next_shot - 1].centre);
    // Catches up after a long frame: if shots starting at 2 and 4 are both waiting when the clock
    // reads 4.5, they are framed in turn and the later one keeps the view. _next_shot ends as the
    // number of shots framed.
    while (_next_shot < shots.size() && shots[_next_shot].start <= _entrance_t) {
        const EntranceTour::Shot& shot = shots[_next_shot];
        camera->frame_at(shot.centre);
        ++_next_shot;
        std::string seats;
        for (int s : shot.seats) seats += (seats.empty() ? "" : ",") + std::to_string(s);
        const Rect2& c = _tour_clear;
        Log::info("ENTRANCE shot ", _next_shot, " of ", shots.size(), ": seats ", seats, " where the HUD leaves ",
                  std::lround(c.position.x), ",", std::lround(c.position.y), " ", std::lround(c.size.x), "x",
                  std::lround(c.size.y), " clear");
    }
}

// Ends the hold in either case, but hands the camera to the current player only if the tour had
// shots, since an empty tour did not move the view.
void MatchStages::_entrances_done(Game& game) {
    game.end_intro_hold();
    // The view goes back to the wendrel whose turn opens.
    if (camera && !_tour.shots().empty())
        if (Player* p = game.player(game.current_player_index())) camera->set_target(p);
}

void MatchStages::show_win_screen(Game& game, int winner) {
    if (!_layer || _results_shown) return;
    _results_shown = true;
    StageSource src = StageSource::of(game);
    src.return_to_hub = return_to_hub;
    src.lobby_online = lobby_online;
    src.send_logs = send_logs;
    src.results = std::make_shared<GameResults>(game);
    std::unique_ptr<MatchStage> stage = MatchStage::show_results(std::move(src), winner);
    if (stage) _results = _layer->add(std::move(stage));
}

void MatchStages::step(Game& game, Vector2 viewport, double delta) {
    if (!_layer) return;
    // Negative means no entrances are playing. The marker goes back to -1 before _entrances_done,
    // so the hold is released once per tour.
    if (_entrance_left >= 0.0) {
        _entrance_left -= delta;
        _entrance_t += delta;
        if (_entrance_left <= 0.0) {
            _entrance_left = -1.0;
            _entrances_done(game);
        } else {
            _frame_due_shots();
        }
    }
    if (MatchStage* s = _stage.get()) s->screen = viewport;
    if (MatchStage* s = _results.get()) s->screen = viewport;

    // A lesson has no minimap; everything else a match shows does.
    if (!_minimap && game.map_node() && !GameSettings::has(game.setup().settings, "tutorial")) {
        auto m = std::make_unique<Minimap>();
        m->camera = camera;
        m->world_click = world_click;
        m->screen = viewport;
        // Units the viewing side may not see stay off the map.
        const Game* g = &game;
        m->unseen = [g](const Node& unit) { return SmokeView::unseen_in(*g, unit); };
        _minimap = _layer->add(std::move(m));
        _minimap->setup(game);
    }
    if (Minimap* m = _minimap.get()) {
        m->screen = viewport;
        const double scale = hud_scale ? hud_scale() : 0.0;
        // The -1 start values force the first placement; after that a change of scale or screen
        // size does. Setting a display size makes the minimap rebuild its thumbnail, so an
        // unchanged size is not set again.
        if (scale != _placed_scale || viewport != _placed_view) {
            _placed_scale = scale;
            _placed_view = viewport;
            if (hud_scale) {
                m->show_border = false;
                const Vector2 terrain = m->map_size_px();
                const Rect2 r = MinimapPlacement::place(viewport, m->minimap_size(), terrain, scale);
                if (r.size != m->minimap_size()) m->set_display_size(r.size);
                m->set_position(r.position);
            } else {
                m->set_position({viewport.x - 308.0f, 8.0f});
            }
        }
    }

    // A negative percentage means nothing is being received. Clearing the reference below lets a
    // later catch-up get a new cover.
    if (game.spectating().receiving_percent() >= 0 && !_receiving) {
        auto r = std::make_unique<ReceivingScreen>();
        r->screen = viewport;
        _receiving = _layer->add(std::move(r));
    }
    if (ReceivingScreen* r = _receiving.get()) {
        if (game.spectating().receiving_percent() < 0) {
            r->queue_free();
            _receiving = nullptr;
        } else if (game.spectating().receiving_percent() != r->percent() || r->screen != viewport) {
            r->screen = viewport;
            r->set_percent(game.spectating().receiving_percent());
        }
    }
}

}  // namespace qel
