#pragma once
// Puts the screens around and over a running match into the match screen:
// the reticles in the world, the minimap in the interface layer, the
// get-ready stage when the match begins (holding it until the entrances
// have played, the view taking them shot by shot clear of the HUD), the
// results stage when it ends, and the receiving cover
// while a watcher catches up. Each piece is made once, when the match
// allows it; none of them changes a rule.

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Rect2.h"
#include "platform/gfx/Vector2.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/EntranceTour.h"

namespace qel {

class CanvasLayer;
class Combat;
class Game;
class GameCamera;
class MatchStage;
class Minimap;
class Node;
class ReceivingScreen;
class SummonReticle;
class TargetReticle;
class WorldClick;

class MatchStages {
public:
    // Whether the get-ready stage may be shown: not when watching, replaying
    // or headless, not with fewer than two seats, not with QEL_NO_REPLAY or
    // QEL_NO_INTRO set unless QEL_FORCE_INTRO is.
    static bool intro_allowed(const Game& game, bool headless, const std::function<std::string(const char*)>& env);

    // The world parent of the reticles and the layer of the stages and minimap.
    void attach(Game& game, Combat& combat, Node& world, CanvasLayer& layer);
    // The pieces this machine's screen gives them.
    GameCamera* camera = nullptr;
    WorldClick* world_click = nullptr;
    // The screen size; none: 1280 x 720.
    std::function<Vector2()> viewport;
    // The entrances, each starting with its shot of the tour (seconds until
    // the last has played); none: the hold ends with the stage.
    std::function<double(const EntranceTour&)> play_entrances;
    // The seats whose entrances play; none: one shot, the view left alone.
    std::function<std::vector<EntranceTour::Seat>()> entrance_seats;
    // The part of the screen the HUD leaves clear, in pixels; none: all of it.
    std::function<Rect2(Vector2 viewport)> clear_of_hud;
    // Leaves the match for the menu (the results' way out).
    std::function<void()> return_to_hub;
    // The lobby behind the results' "Send logs": whether it is logged in, and
    // the sending; none: the results offer no log report.
    std::function<bool()> lobby_online;
    std::function<bool(const std::string& note)> send_logs;
    // The classic HUD's scale (the minimap goes to the bottom right); none: the plain top-right anchor.
    std::function<double()> hud_scale;
    bool headless = false;
    // Whether this screen shows the get-ready stage at all (the program's own window does).
    bool intro_on = true;
    std::function<std::string(const char*)> env;

    // The match's start-up reached the intro: shows the stage and holds the match.
    void maybe_show_intro(Game& game);
    void show_win_screen(Game& game, int winner);
    // One frame: the minimap, the receiving cover, the results, the entrance hold.
    // attach() adds a node to the layer that calls it every frame, also while the match is held.
    void step(Game& game, Vector2 viewport, double delta);

    MatchStage* stage() const { return _stage.get(); }
    MatchStage* results() const { return _results.get(); }
    Minimap* minimap() const { return _minimap.get(); }
    ReceivingScreen* receiving() const { return _receiving.get(); }
    SummonReticle* summon_reticle() const { return _summon.get(); }
    TargetReticle* target_reticle() const { return _target.get(); }

private:
    CanvasLayer* _layer = nullptr;
    ObjectRef<MatchStage> _stage;
    ObjectRef<MatchStage> _results;
    ObjectRef<Minimap> _minimap;
    ObjectRef<ReceivingScreen> _receiving;
    ObjectRef<SummonReticle> _summon;
    ObjectRef<TargetReticle> _target;
    // The entrances' shots, how long they have played and the next to frame.
    EntranceTour _tour;
    double _entrance_left = -1.0;
    double _entrance_t = 0.0;
    size_t _next_shot = 0;

    // The HUD's clear part of the screen the tour was planned for, in pixels.
    Rect2 _tour_clear;

    EntranceTour _plan_tour(Vector2 viewport);
    void _frame_due_shots();
    void _entrances_done(Game& game);
    bool _results_shown = false;
    double _placed_scale = -1.0;
    Vector2 _placed_view{-1.0f, -1.0f};
};

}  // namespace qel
