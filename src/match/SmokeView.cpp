#include "match/SmokeView.h"

#include <algorithm>
#include <cstdint>

#include "combat/DeflectionEntity.h"
#include "combat/LastingEntity.h"
#include "combat/Projectile.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/scene/SceneTree.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

// Effects bound to units, process-wide; an entry dies with its effect.
std::vector<std::pair<ObjectRef<CanvasItem>, std::vector<UnitRef>>>& bound_effects() {
    static std::vector<std::pair<ObjectRef<CanvasItem>, std::vector<UnitRef>>> bound;
    return bound;
}

}  // namespace

SmokeView::SmokeView(Game& game, GameCombat& combat) : Node(NAME), _game(game), _combat(combat) {
    set_process(true);
    // The view follows the screen, also while the hold pauses the match.
    set_process_mode(ProcessMode::ALWAYS);
    add_to_group("hold_keeps_running");
    add_to_group(VIEW_GROUP);
}

SmokeView* SmokeView::find(const Node& any) {
    SceneTree* tree = any.tree();
    if (!tree) return nullptr;
    for (Node* n : tree->nodes_in_group(VIEW_GROUP))
        if (auto* v = dynamic_cast<SmokeView*>(n); v && !v->is_being_freed()) return v;
    return nullptr;
}

SmokeView* SmokeView::of(const Game& game) { return dynamic_cast<SmokeView*>(game.find_child(NAME)); }

bool SmokeView::unseen_in(const Game& game, const Node& unit) {
    const SmokeView* view = of(game);
    return view && view->unseen(&unit);
}

void SmokeView::bind(CanvasItem& effect, std::vector<UnitRef> units) {
    auto& bound = bound_effects();
    std::erase_if(bound, [](const auto& e) { return !e.first; });
    effect.add_to_group(BOUND_GROUP);
    for (auto& e : bound)
        if (e.first.get() == &effect) {
            e.second = std::move(units);
            return;
        }
    bound.emplace_back(ObjectRef<CanvasItem>(&effect), std::move(units));
}

void SmokeView::on_process(double delta) {
    (void)delta;
    step();
}

double SmokeView::_fade_item(Faded::Kind kind, const void* item, uint64_t id, double current, double factor) {
    const bool known = _fade.remembers(item);
    const double opacity = _fade.apply(item, current, factor);
    if (!known && factor == 1.0) return opacity;
    if (_fade.remembers(item)) _remembered.push_back(item);
    _faded.push_back(Faded{kind, item, id, factor, opacity});
    return opacity;
}

double SmokeView::_factor_of(const std::vector<UnitRef>& units) const {
    double f = 1.0;
    for (const UnitRef& u : units) {
        if (!u.alive()) continue;
        const uint64_t id = u.id();
        for (const auto& [uid, uf] : _unit_factors)
            if (uid == id) f = std::min(f, uf);
    }
    return f;
}

void SmokeView::step() {
    // Items remembered last frame that are not seen again are forgotten, so
    // a new unit at a freed one's address starts afresh.
    std::vector<const void*> before;
    before.swap(_remembered);
    std::vector<Faded> last;
    last.swap(_faded);
    // What the view set last frame: the drawn opacity of items that have none of their own.
    auto shown = [&last](Faded::Kind kind, const void* item) {
        for (const Faded& f : last)
            if (f.kind == kind && f.item == item) return f.opacity;
        return 1.0;
    };
    _unit_factors.clear();
    _seen_units.clear();

    SmokeCombat& smoke = _combat.smoke;
    smoke.team_mode = _game.state().team_mode;
    smoke.teams = _game.state().player_teams;
    const SmokeScene scene = smoke.scene();
    ViewerQuery q;
    q.match_serial = _game.ports().services ? static_cast<MatchCombat&>(*_game.ports().services).match_serial : 0;
    q.watching = _game.watching() || _game.replaying() || _game.log_replay().active();
    q.online = _game.online();
    q.local_seat = _game.local_seat();
    q.current_seat = _game.current_player_index();
    for (int s = 0; s < _game.seat_count(); ++s) q.bots.push_back(_game.is_bot(s));
    _side = SmokeViewer::viewer_side(scene, q);

    // Units, in the scene's order (wendrels by seat, then minions).
    std::vector<const Node*> nodes;
    for (Player* p : _combat.players())
        if (p) nodes.push_back(p);
    for (Creature* c : _combat.creatures())
        if (c) nodes.push_back(c);
    for (size_t i = 0; i < scene.units.size() && i < nodes.size(); ++i) {
        const SmokeUnit& u = scene.units[i];
        const double factor = SmokeRules::view_factor(scene, u, _side);
        _unit_factors.emplace_back(static_cast<uint64_t>(u.id), factor);
        if (factor > 0.0 && _shown(nodes[i])) _seen_units.emplace_back(u.position.x, u.position.y);
        // A unit's own drawing has no opacity of its own here: the base is
        // full, the one the view set last is what it shows now.
        const double current = shown(Faded::UNIT, nodes[i]);
        _fade_item(Faded::UNIT, nodes[i], static_cast<uint64_t>(u.id), current, factor);
    }

    // Followers, each with the smallest factor of its units.
    for (const auto& d : _combat.deflectors.active_deflectors) {
        if (!d || !d->follows_owner) continue;
        const UnitRef* owner = d->followed_unit();
        if (!owner) continue;
        const double f = _factor_of({*owner});
        const double current = shown(Faded::DEFLECTOR, d.get());
        _fade_item(Faded::DEFLECTOR, d.get(), 0, current, f);
    }
    for (const DamageAuras::Aura& a : _combat.damage_auras.active_damage_auras) {
        UnitRef follows;
        if (a.carried) follows = a.carrier;
        else if (!a.planted && !a.has_centre) follows = UnitRef(_game.player(a.owner_index));
        const double f = follows.empty() ? 1.0 : _factor_of({follows});
        // Keyed by the record's serial: records move in their list.
        // Odd, so never the address of an object.
        const void* key = reinterpret_cast<const void*>(static_cast<uintptr_t>(a.serial) * 2 + 1);
        const double current = shown(Faded::AURA, key);
        _fade_item(Faded::AURA, key, a.serial, current, f);
    }
    // The projectile container's children that move with their owner: shots
    // (drawn by their looks, which ask `shot_factor`) and lasting fields
    // (drawn by themselves, so their own opacity changes).
    for (const auto& owned : _combat.projectile_container().children()) {
        Node* child = owned.get();
        if (!child || child->is_being_freed()) continue;
        if (const auto* shot = dynamic_cast<const Projectile*>(child)) {
            if (!shot->follow_owner) continue;
            const double f = _factor_of({shot->owner_player});
            _fade_item(Faded::SHOT, shot, 0, shown(Faded::SHOT, shot), f);
        } else if (auto* field = dynamic_cast<LastingEntity*>(child)) {
            const UnitRef* owner = field->followed_unit();
            if (!owner) continue;
            const double f = _factor_of({*owner});
            Color m = field->modulate();
            m.a = static_cast<float>(_fade_item(Faded::FIELD, field, 0, m.a, f));
            field->set_modulate(m);
        }
    }
    if (SceneTree* tree = this->tree()) {
        auto& bound = bound_effects();
        std::erase_if(bound, [](const auto& e) { return !e.first; });
        for (Node* n : tree->nodes_in_group(BOUND_GROUP)) {
            auto* item = dynamic_cast<CanvasItem*>(n);
            if (!item) continue;
            const auto it =
                std::find_if(bound.begin(), bound.end(), [item](const auto& e) { return e.first.get() == item; });
            if (it == bound.end()) continue;
            const double f = _factor_of(it->second);
            Color m = item->modulate();
            m.a = static_cast<float>(_fade_item(Faded::BOUND, item, 0, m.a, f));
            item->set_modulate(m);
        }
        tree->call_group<SmokePlace>(PLACES_GROUP, [this](SmokePlace& p) { p.smoke_view(_game, _side); });
    }
    // The match's lasting pieces live in a container outside the scene tree,
    // where the group cannot reach them: told here, in container order.
    Node& container = _combat.projectile_container();
    if (!container.tree())
        for (size_t i = 0; i < container.child_count(); ++i) {
            Node* child = container.child(i);
            if (!child || child->is_being_freed() || !child->is_in_group(PLACES_GROUP)) continue;
            if (auto* place = dynamic_cast<SmokePlace*>(child)) place->smoke_view(_game, _side);
        }

    for (const void* item : before)
        if (std::find(_remembered.begin(), _remembered.end(), item) == _remembered.end()) _fade.forget(item);
}

double SmokeView::opacity_of(const Node* unit) const {
    for (const Faded& f : _faded)
        if (f.kind == Faded::UNIT && f.item == unit) return f.opacity;
    return 1.0;
}

Color SmokeView::unit_color(const Node* unit, Color c) const {
    c.a = static_cast<float>(c.a * opacity_of(unit));
    return c;
}

double SmokeView::deflector_factor(const void* entity) const {
    for (const Faded& f : _faded)
        if (f.kind == Faded::DEFLECTOR && f.item == entity) return f.opacity;
    return 1.0;
}

double SmokeView::shot_factor(const void* shot) const {
    for (const Faded& f : _faded)
        if (f.kind == Faded::SHOT && f.item == shot) return f.opacity;
    return 1.0;
}

bool SmokeView::unseen(const Node* unit) const {
    for (const Faded& f : _faded)
        if (f.kind == Faded::UNIT && f.item == unit) return f.factor == 0.0;
    return false;
}

bool SmokeView::seen_inside(const std::function<bool(double x, double y)>& inside) const {
    for (const auto& [x, y] : _seen_units)
        if (inside(x, y)) return true;
    return false;
}

bool SmokeView::_shown(const Node* unit) const {
    if (const auto* p = dynamic_cast<const Player*>(unit)) return !p->sunk && !_game.player_dead(p->player_index());
    return unit != nullptr;
}

double SmokeView::aura_factor(uint64_t serial) const {
    for (const Faded& f : _faded)
        if (f.kind == Faded::AURA && f.unit_id == serial) return f.opacity;
    return 1.0;
}

}  // namespace qel
