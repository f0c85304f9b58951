/*
 * Keeps one drawn look for each wendrel, minion and shot of the match, and adds the sea, border,
 * backdrop and familiar looks once their parts of the game exist. Each frame on_process calls
 * sync, which makes missing looks, updates them and applies the smoke view's opacity. The order
 * inside sync matters: the smoke view is found first, wendrels come before the minions that borrow
 * their palette and figure, and riders are shifted after both have been placed. Entries pair
 * references to a unit and its look, and are dropped when the unit leaves the match or the look
 * ends.
 */
#include "presentation/MatchLooks.h"

#include <algorithm>

#include "combat/Projectile.h"
#include "match/Game.h"
#include "forms/FlameWorld.h"
#include "match/SmokeView.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/scene/SceneTree.h"
#include "presentation/DecoyLook.h"
#include "presentation/MatchBackdrop.h"
#include "presentation/MinionChargeLoop.h"
#include "presentation/FamiliarLooks.h"
#include "presentation/MinionLook.h"
#include "presentation/MinionLookHooks.h"
#include "presentation/SeaLayers.h"
#include "presentation/ShotLook.h"
#include "presentation/WaterBorder.h"
#include "presentation/WendrelLook.h"
#include "presentation/WendrelMeter.h"
#include "presentation/WendrelTickLook.h"
#include "world/MapRegistry.h"

namespace qel {

MatchLooks::MatchLooks(Game& game, TextureRegistry& textures) : Node2D("MatchLooks"), _game(game), _textures(textures) {
    // Processing in every mode keeps the looks in step with the match while the tree is paused.
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

namespace {

// Smoke and night: a look takes the opacity the match's smoke view gives its
// unit or shot on this machine (1 without a view).
void faded(CanvasItem& look, double opacity) {
    // Only alpha is replaced; the look's red, green and blue stay as they were.
    Color m = look.modulate();
    m.a = static_cast<float>(opacity);
    look.set_modulate(m);
}

}  // namespace

WendrelMeter* MatchLooks::meter(int seat) const {
    // Null for a seat out of range, which includes every seat before the first sync.
    return seat >= 0 && seat < static_cast<int>(_meters.size()) ? _meters[seat].get() : nullptr;
}

WendrelLook* MatchLooks::wendrel(int seat) const {
    return seat >= 0 && seat < static_cast<int>(_wendrels.size()) ? _wendrels[seat].get() : nullptr;
}

// Called on every sync, as the water and the pixel terrain may appear at different times. Each
// piece is tried until its own conditions hold, then skipped while its reference is alive.
void MatchLooks::_attach_world() {
    if (!_sea && _game.water() && _game.pixel_terrain()) {
        auto sea = std::make_unique<SeaLayers>(_textures);
        sea->load_waves();
        // The member is read when the sea asks, so the callback may be set after the sea is made;
        // until then the width is 0. The lambda uses this object, which therefore has to outlive
        // those calls.
        sea->visible_world_width = [this]() { return visible_world_width ? visible_world_width() : 0.0f; };
        ArenaTheme::apply_water_theme(*sea, arena_colours, MapRegistry::instance().current_map_name);
        _sea = _game.water()->add(std::move(sea));
    }
    // If the game already has a border under this name, that one is left alone and _border stays
    // null, so sync does not update its dimensions.
    if (!_border && _game.pixel_terrain() && !_game.find_child("WaterBorder")) {
        _border = _game.add(std::make_unique<WaterBorder>());
        _border->set_z_index(UNIT_Z + 5);
    }
    if (!_backdrop && _game.pixel_terrain() && !_game.find_child(MatchBackdrop::NAME)) {
        auto backdrop = std::make_unique<MatchBackdrop>(_textures);
        backdrop->viewport_size = [this]() { return viewport_size ? viewport_size() : Vector2{}; };
        backdrop->set_backdrop(ArenaBackdrop::for_arena(MapRegistry::instance().current_map_name));
        backdrop->follow(_game);
        _backdrop = _game.add(std::move(backdrop));
    }
}

void MatchLooks::sync(double dt) {
    // Looked up afresh on every pass rather than kept, as the view may come or go; without one
    // everything is drawn at full opacity.
    _smoke = SmokeView::find(*this);
    _attach_world();
    if (auto* world = dynamic_cast<FlameWorld*>(_game.find_child(FlameWorld::NAME));
        world && flame_world && !world->shown())
        world->show_with(flame_world);
    if (_border) _border->update_dimensions();
    const int seats = _game.seat_count();
    if (static_cast<int>(_wendrels.size()) < seats) _wendrels.resize(seats);
    if (static_cast<int>(_meters.size()) < seats) _meters.resize(seats);
    for (int s = 0; s < seats; ++s) {
        Player* p = _game.player(s);
        WendrelLook* look = _wendrels[s].get();
        // Look and meter are made together, the first time the seat has a player. Both are bound
        // to that player object and are not rebound if the seat later holds another.
        if (p && !look) {
            look = add(std::make_unique<WendrelLook>(*p, _textures));
            look->set_z_index(UNIT_Z);
            look->turn_private = [this]() { return _game.turn_is_private(); };
            look->tick_fraction = [this]() { return tick_fraction(); };
            _wendrels[s] = look;
            _hook_tick_look(*p, *look);
            _meters[s] = make_child<WendrelMeter>(*p);
        }
        if (!look) continue;
        // Death hides the meter and the look but does not free them, so they show again if the
        // seat is no longer dead.
        if (WendrelMeter* meter = _meters[s].get()) meter->set_visible(p && !_game.player_dead(s));
        look->set_visible(p && !_game.player_dead(s));
        look->sync();
        // Applied after the look's own sync, so the smoke's opacity replaces whatever alpha that
        // left. dress_wendrel runs later still and has the last word.
        faded(*look, _smoke && p ? _smoke->opacity_of(p) : 1.0);
        if (dress_wendrel && p) dress_wendrel(*look, *p);
    }
    _sync_minions(dt);
    _seat_riders();
    _attach_familiars();
    _sync_shots(dt);
}

void MatchLooks::_hook_tick_look(Player& p, WendrelLook& look) {
    // From its first sight on the wendrel's tick steps are this figure's.
    auto hooks = std::make_unique<WendrelTickLook>(&look, this);
    hooks->unseen = [this](const Player& w) { return SmokeView::unseen_in(_game, w); };
    // The player owns the hooks, and assigning them here replaces any it had before.
    p.look = std::move(hooks);
}

void MatchLooks::_attach_familiars() {
    // Made once, and only when the match has familiars; the lambdas below ask the game again on
    // each call, so nothing about a seat is stored.
    if (_familiar_looks || !_game.familiars()) return;
    auto looks = std::make_unique<FamiliarLooks>(_textures);
    // Above the minions, below the shots.
    looks->set_z_index(UNIT_Z + 1);
    looks->familiars = [this]() { return _game.familiars(); };
    looks->owner = [this](int seat) {
        FamiliarLooks::Owner o;
        o.wendrel = seat >= 0 && seat < _game.seat_count() ? _game.player(seat) : nullptr;
        o.look = o.wendrel ? wendrel(seat) : nullptr;
        // Reads the smoke view found by the latest sync. An invalid seat gives null pointers and
        // is not unseen.
        o.unseen = o.wendrel && _smoke && _smoke->unseen(o.wendrel);
        return o;
    };
    _familiar_looks = add(std::move(looks));
}

// Works in three passes: looks for new creatures, then an update of every entry, then removal of
// finished entries. A creature added this frame is therefore also synced and faded this frame.
void MatchLooks::_sync_minions(double dt) {
    for (Creature* m : _game.state().creatures) {
        if (!m) continue;
        const bool known =
            std::any_of(_minions.begin(), _minions.end(), [&](const MinionEntry& e) { return e.minion.get() == m; });
        if (known) continue;
        auto* look = add(std::make_unique<MinionLook>(*m, _textures));
        look->set_z_index(UNIT_Z);
        look->seat_colour = [this](int seat) -> const Color* {
            const Player* p = seat >= 0 && seat < _game.seat_count() ? _game.player(seat) : nullptr;
            return p ? &p->player_color : nullptr;
        };
        // Taken from the wendrel's look, so a seat without one has no palette yet; this is one
        // reason sync handles wendrels first.
        look->owner_palette = [this](int seat) -> std::optional<ClassicRecolour::Palette> {
            const WendrelLook* w = wendrel(seat);
            if (!w) return std::nullopt;
            return w->palette();
        };
        look->turn_private = [this]() { return _game.turn_is_private(); };
        look->tick_fraction = [this]() { return tick_fraction(); };
        // Only full concealment counts: at opacity 0.3 the minion is still seen, at 0 it is not.
        look->unseen = [this, m]() { return _smoke && _smoke->opacity_of(m) <= 0.0; };
        look->effects_root = &_game;
        // The charge-up loops under the look, so it ends with it.
        ObjectRef<MinionChargeLoop> loop(look->make_child<MinionChargeLoop>());
        // The loop is held by reference, so a call after it has been freed does nothing. A null
        // sound means stop.
        look->charge_loop = [loop](const SoundRef* sound) {
            MinionChargeLoop* l = loop.get();
            if (!l) return;
            if (sound) l->start(*sound);
            else l->stop();
        };
        // The palette is known only now: the picture is built again with it.
        look->rebuild();
        m->look = std::make_unique<MinionLookHooks>(*look);
        _minions.push_back({m, look});
    }
    for (MinionEntry& e : _minions) {
        MinionLook* look = e.look.get();
        if (!look) continue;
        // Alive takes both a valid reference and a place in the creature list; a creature taken
        // off the list loses its look even if the object still exists.
        const bool alive = e.minion.get() && std::find(_game.state().creatures.begin(), _game.state().creatures.end(),
                                                       e.minion.get()) != _game.state().creatures.end();
        if (!alive) {
            // queue_free is deferred, so the sound is stopped by hand rather than left running
            // until the node goes.
            look->stop_charge_sound();
            look->queue_free();
        } else {
            // The match is over: no minion charges any more.
            if (_game.state().game_over) look->stop_charge_sound();
            look->sync();
            look->advance(dt);
            faded(*look, _smoke ? _smoke->opacity_of(e.minion.get()) : 1.0);
            // A decoy wears its seat's figure, copied the first time it is seen.
            if (Creature* m = e.minion.get(); m->has_tag(DecoyLook::TAG)) _dress_decoy(*look, *m);
        }
    }
    _minions.erase(std::remove_if(_minions.begin(), _minions.end(),
                                  [this](const MinionEntry& e) {
                                      // The null test has to come first, as the next one reads
                                      // through the reference. If a look was freed while its
                                      // creature is still listed, the entry goes here and the next
                                      // sync makes a new look.
                                      return !e.look.get() || e.look->is_being_freed() ||
                                             std::find(_game.state().creatures.begin(), _game.state().creatures.end(),
                                                       e.minion.get()) == _game.state().creatures.end();
                                  }),
                   _minions.end());
}

void MatchLooks::_dress_decoy(MinionLook& look, Creature& minion) {
    const nlohmann::json seat = minion.get_tag(DecoyLook::TAG);
    // A tag that is not an integer leaves the minion's own look as it is.
    if (!seat.is_number_integer()) return;
    const int s = seat.get<int>();
    const Player* wendrel = s >= 0 && s < _game.seat_count() ? _game.player(s) : nullptr;
    // The wendrel's look may be null for a seat out of range or not yet drawn, and is passed on as
    // such.
    DecoyLook::dress(look, minion, wendrel ? this->wendrel(s) : nullptr, wendrel);
}

void MatchLooks::_seat_riders() {
    // A rider sits on its mount's drawn seat: it moves by as much as the
    // mount's drawing leads or trails the mount's simulated place.
    for (const MinionEntry& e : _minions) {
        const Creature* mount = e.minion.get();
        const MinionLook* look = e.look.get();
        const RidingUnit* rider = mount ? mount->rider() : nullptr;
        if (!look || !rider) continue;
        // With the mount simulated at (100, 50) and drawn at (104, 50) the lead is (4, 0), so a
        // rider drawn at (100, 42) moves to (104, 42). The lead is added to the position already
        // set, so this may run only once per sync; a second run would shift the rider twice.
        const Vector2 lead = look->position() - Vector2{mount->position.x, mount->position.y};
        const Vec2 seat = rider->position();
        // The rider gives no link to its look, so it is found among mounted units by exactly equal
        // simulated position, first in the minions and then in the seats.
        for (const MinionEntry& r : _minions)
            if (const Creature* c = r.minion.get(); c && c->is_mounted && c->position == seat && r.look.get())
                r.look->set_position(r.look->position() + lead);
        for (int s = 0; s < _game.seat_count(); ++s)
            if (const Player* p = _game.player(s); p && p->is_mounted && p->position == seat)
                if (WendrelLook* w = wendrel(s)) w->set_position(w->position() + lead);
    }
}

MinionLook* MatchLooks::minion_look(const Creature* minion) const {
    for (const MinionEntry& e : _minions)
        if (e.minion.get() == minion) return e.look.get();
    return nullptr;
}

void MatchLooks::_sync_shots(double dt) {
    if (shots)
        for (Projectile* shot : shots()) {
            // A shot that is already over gets no new look; one that has a look keeps it until the
            // look itself ends.
            if (!shot || shot->has_exploded || shot->due_free()) continue;
            const bool known =
                std::any_of(_shots.begin(), _shots.end(), [&](const ShotEntry& e) { return e.shot.get() == shot; });
            if (known) continue;
            auto* look = add(std::make_unique<ShotLook>(*shot, _textures));
            look->effects_parent = this;
            look->set_z_index(SHOT_Z);
            _shots.push_back({shot, look});
        }
    for (ShotEntry& e : _shots)
        if (ShotLook* look = e.look.get()) {
            look->sync(dt);
            // Once the shot is gone the look is still synced, but its alpha stays at the last
            // value set.
            if (const Projectile* shot = e.shot.get()) faded(*look, _smoke ? _smoke->shot_factor(shot) : 1.0);
        }
    // A look is done once it has ended (its explosion lives on by itself).
    _shots.erase(std::remove_if(_shots.begin(), _shots.end(),
                                [](const ShotEntry& e) { return !e.look.get() || e.look->ended(); }),
                 _shots.end());
}

std::vector<ShotLook*> MatchLooks::shot_looks() const {
    std::vector<ShotLook*> out;
    for (const ShotEntry& e : _shots)
        if (ShotLook* look = e.look.get()) out.push_back(look);
    return out;
}

void MatchLooks::on_process(double delta) { sync(delta); }

double MatchLooks::tick_fraction() const {
    const SceneTree* t = tree();
    // Outside a tree there is no clock to ask, so looks are drawn at the start of the tick.
    return t ? t->tick_fraction() : 0.0;
}

}  // namespace qel
