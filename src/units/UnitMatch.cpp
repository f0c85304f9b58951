/*
 * Implements the shared part of the match interface on top of what a concrete match supplies.
 * Terrain, movers, random draws and input are forwarded to the SimWorld that world() returns,
 * while two small views present the same seats and creatures to the core's surface and riding
 * rules. The views hold no unit state: each call asks the match again, so they follow its current
 * units.
 */
#include "units/UnitMatch.h"

#include <cmath>

#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/SimWorld.h"
#include "core/SpellLoader.h"
#include "units/MinionSurface.h"
#include "units/Player.h"

namespace qel {

class UnitMatch::SurfaceView : public MatchSurface {
public:
    explicit SurfaceView(UnitMatch& m) : _m(m) {}
    int seat_count() const override { return _m.seat_count(); }
    UnitSurface* player(int seat) const override {
        Player* p = _m.player(seat);
        // An empty seat must stay null here, since the surface is reached through the player.
        return p ? &p->unit_surface() : nullptr;
    }
    bool player_dead(int seat) const override { return _m.player_dead(seat); }
    size_t creature_count() const override { return _m.creature_count(); }
    UnitSurface* creature(size_t i) const override {
        MinionSurface* c = _m.creature(i);
        return c ? c->unit_surface() : nullptr;
    }
    int64_t sim_frame() const override { return _m.sim_frame(); }

private:
    UnitMatch& _m;
};

// The riding counterpart of SurfaceView, with the same seat and creature numbering.
class UnitMatch::RidingView : public RidingMatch {
public:
    explicit RidingView(UnitMatch& m) : _m(m) {}
    int seat_count() const override { return _m.seat_count(); }
    RidingUnit* player(int seat) const override {
        Player* p = _m.player(seat);
        return p ? &p->riding() : nullptr;
    }
    size_t creature_count() const override { return _m.creature_count(); }
    RidingUnit* creature(size_t i) const override {
        MinionSurface* c = _m.creature(i);
        return c ? c->riding() : nullptr;
    }

private:
    UnitMatch& _m;
};

// The views only store the reference while the match is being built; calling its pure virtual
// methods at this point would fail, as the derived part does not exist yet.
UnitMatch::UnitMatch() : _surface(std::make_unique<SurfaceView>(*this)), _riding(std::make_unique<RidingView>(*this)) {}
UnitMatch::~UnitMatch() = default;

PixelTerrain* UnitMatch::terrain() const { return world().terrain(); }
void UnitMatch::init_mover(PixelMover& mover, int radius) { mover.init(world(), radius); }
void UnitMatch::release_mover(PixelMover& mover) { mover.destroy(); }

// Each draw advances the one shared sequence, so adding, dropping or reordering calls changes the
// results of later draws.
uint32_t UnitMatch::shared_u32() { return world().shared_random().generator.next_u32(); }
double UnitMatch::shared_randf() { return world().shared_random().randf(); }
int64_t UnitMatch::shared_range_int(int64_t a, int64_t b) { return world().shared_random().generator.range_int(a, b); }
double UnitMatch::randf_range(double from, double to) {
    return DetMath::randf_range(world().shared_random(), from, to);
}

bool UnitMatch::action_held(std::string_view action) const { return world().input().is_action_pressed(action); }
bool UnitMatch::action_just_pressed(std::string_view action) const {
    return world().input().is_action_just_pressed(action);
}
Vec2 UnitMatch::pointer() const { return world().input().mouse(); }
bool UnitMatch::world_click() const { return world().input().world_click(); }

// Only the listed spell ids are limited; another spell, or none, keeps its aim unchanged.
Vec2 UnitMatch::aim_clamp(const Spell* spell, Vec2 v) const {
    if (!spell) return v;
    switch (spell->spell_id) {
        case 127:
        case 128:
        case 129:
        case 130:
        case 136:
        case 155: break;
        default: return v;
    }
    // Exactly 45 degrees passes through. A steeper aim loses its length as well as its angle: (10,
    // -50) becomes (64, -64).
    if (!(std::fabs(v.x) < std::fabs(v.y))) return v;
    // Straight up (x = 0) leans left.
    return Vec2{v.x > 0.0f ? 64.0f : -64.0f, v.y < 0.0f ? -64.0f : 64.0f};
}

TowerShapePtr UnitMatch::packaged_tower_shape(const Spell& spell) {
    const ContentDir* content = SpellLoader::content();
    return content ? TowerShape::for_spell(&spell, *content) : nullptr;
}

// Having both shield points and full absorption still counts as one kind.
int UnitMatch::own_shield_kinds(const Player& w) { return (w.shield_hp > 0 || w.shield_absorbs_all) ? 1 : 0; }

}  // namespace qel
