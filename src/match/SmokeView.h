#pragma once
// The smoke and night as this machine's screen shows them ("SmokeView"):
// every frame, also while the match is held, each unit is faded by what the
// viewing side may see of it (gone when hidden from that side, faint when it
// is the side's own hidden unit), and so is whatever follows a unit: shields
// that follow their owner, carried or worn damage auras, effects bound to
// units. Places that hide parts of themselves are told the viewing side.
// Presentation only: nothing here feeds the simulation.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "combat/UnitRef.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/Color.h"
#include "platform/scene/ObjectRef.h"
#include "world/SmokeFade.h"

namespace qel {

class Game;
class GameCombat;

// A place that hides parts of itself (a member of "smoke_places").
class SmokePlace {
public:
    virtual ~SmokePlace() = default;
    virtual void smoke_view(Game& game, int side) = 0;
};

class SmokeView : public Node {
public:
    static constexpr const char* NAME = "SmokeView";
    static constexpr const char* BOUND_GROUP = "smoke_bound";
    static constexpr const char* PLACES_GROUP = "smoke_places";
    static constexpr const char* VIEW_GROUP = "smoke_view";

    // What one frame faded, in the order it was done: units, then followers.
    struct Faded {
        enum Kind { UNIT, DEFLECTOR, AURA, SHOT, FIELD, BOUND } kind = UNIT;
        const void* item = nullptr;
        uint64_t unit_id = 0;  // units: the unit's id; auras: the record's serial
        double factor = 1.0;
        double opacity = 1.0;
    };

    SmokeView(Game& game, GameCombat& combat);

    // The view of the match a node belongs to, or null (headless, or no match).
    static SmokeView* find(const Node& any);
    static SmokeView* of(const Game& game);
    // Whether this machine's side cannot see a unit of the match (health
    // bars, names, the camera, the minimap ask it); false without a view.
    static bool unseen_in(const Game& game, const Node& unit);

    // Makes a drawn effect fade with the given units (the smallest factor of them).
    static void bind(CanvasItem& effect, std::vector<UnitRef> units);

    // The frame's step; run by the view itself every frame.
    void step();

    int side() const { return _side; }
    const std::vector<Faded>& faded() const { return _faded; }
    // The opacity a unit (a wendrel or minion node) is drawn with here; 1 when left alone.
    double opacity_of(const Node* unit) const;
    // A unit's colour as this machine draws it.
    Color unit_color(const Node* unit, Color c) const;
    // The factor of a follower this frame: a deflection entity, or a damage
    // aura record by its serial; 1 when it follows nobody hidden.
    double deflector_factor(const void* entity) const;
    double aura_factor(uint64_t serial) const;
    // The opacity a shot that follows its owner is drawn with; 1 when left alone.
    double shot_factor(const void* shot) const;
    // Whether a unit is hidden from the viewing side this frame (its factor is 0).
    bool unseen(const Node* unit) const;
    // Whether the viewing side sees a shown unit at a point `inside` accepts
    // (a smoke cloud thins its picture then).
    bool seen_inside(const std::function<bool(double x, double y)>& inside) const;

protected:
    void on_process(double delta) override;

private:
    double _fade_item(Faded::Kind kind, const void* item, uint64_t id, double current, double factor);
    double _factor_of(const std::vector<UnitRef>& units) const;
    bool _shown(const Node* unit) const;

    Game& _game;
    GameCombat& _combat;
    SmokeFade _fade;
    int _side = -1;
    std::vector<Faded> _faded;
    // Unit id → factor this frame (a unit without one counts 1).
    std::vector<std::pair<uint64_t, double>> _unit_factors;
    // The units shown this frame that the viewing side may see, by position.
    std::vector<std::pair<double, double>> _seen_units;
    // Items the fade remembers, so those gone from the match are forgotten.
    std::vector<const void*> _remembered;
};

}  // namespace qel
