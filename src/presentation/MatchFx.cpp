/*
 * Puts the match's visual effects on one layer node and answers what the sound code asks about the
 * match. The follower child runs follow_match on each processed frame, which makes, replaces and
 * updates the staff and energiser aura of each seat. The layer owns those nodes, while the seat
 * lists hold references that read as null once a node is gone. Entrances are started separately by
 * play_entrances, from the list entrance_seats builds. The aura and combat looks join the layer
 * when this node enters the tree, so the combat has to exist by then.
 */
#include "presentation/MatchFx.h"

#include <algorithm>

#include "combat/Combat.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/SmokeView.h"
#include "presentation/AuraLooks.h"
#include "presentation/CombatLooks.h"
#include "presentation/EnergiserAura.h"
#include "presentation/EntranceFx.h"
#include "presentation/FxFieldOf.h"
#include "presentation/WendrelLook.h"
#include "presentation/WendrelStaff.h"
#include "presentation/WendrelTickLook.h"
#include "units/Player.h"
#include "world/MapRegistry.h"

namespace qel {

// The layer is made before the follower, because follow_match adds to the layer without testing
// it.
MatchFx::MatchFx(Game& game, std::function<std::int64_t()> wall_ms) : Node2D(std::string(FX_MATCH_CHILD)), _game(game) {
    _sound = std::make_unique<MatchSound>(*this, *this, std::move(wall_ms));
    _layer = make_child<Node2D>(LAYER);
    _follower = make_child<Follower>(*this);
}

MatchFx::~MatchFx() = default;

// Null both when the game has no child of that name and when the child is of another type.
MatchFx* MatchFx::of(const Game& game) { return dynamic_cast<MatchFx*>(game.find_child(FX_MATCH_CHILD)); }

Combat* MatchFx::combat() const {
    auto* c = dynamic_cast<MatchCombat*>(_game.ports().services.get());
    return c ? &c->combat() : nullptr;
}

void MatchFx::on_enter_tree() {
    add_to_group(SCREEN_GROUP);
    // Entering a tree can happen more than once; the name test stands for both looks, since they
    // are added as a pair.
    if (Combat* c = combat(); c && !_layer->find_child("AuraLooks")) {
        _layer->add(std::make_unique<AuraLooks>(*c));
        _layer->add(std::make_unique<CombatLooks>(*c));
    }
}

// Following the match only reads it, so it goes on through the holds that
// let scenery run (an aura cast just before an idle freeze still shows);
// a child of its own does it, so the effects under the layer keep their own
// process modes.
MatchFx::Follower::Follower(MatchFx& fx) : Node("Follower"), _fx(fx) {}

void MatchFx::Follower::on_enter_tree() {
    add_to_group(HOLD_SCENERY_GROUP);
    set_process(true);
}

void MatchFx::Follower::on_process(double) { _fx.follow_match(); }

void MatchFx::follow_match() {
    if (!_game.game_started()) return;
    const int seats = _game.seat_count();
    // The lists only grow, and a new seat starts with a null outfit, so a seat without an outfit
    // makes no staff on its first pass.
    if (static_cast<int>(_staffs.size()) < seats) {
        _staffs.resize(static_cast<size_t>(seats));
        _staff_outfit.resize(static_cast<size_t>(seats), nullptr);
        _energiser_auras.resize(static_cast<size_t>(seats));
    }
    const Combat* fighting = combat();
    for (int s = 0; s < seats; ++s) {
        const auto i = static_cast<size_t>(s);
        const Player* p = _game.player(s);
        const void* outfit = p ? p->outfit.get() : nullptr;
        // Outfits are compared by address, so a change inside the same outfit object goes
        // unnoticed. The address is stored before the staff is made: if make returns null, it is
        // not asked again until the outfit changes.
        if (outfit != _staff_outfit[i]) {
            _staff_outfit[i] = outfit;
            // queue_free is deferred, so the reference is cleared right after it; otherwise the
            // old staff could still be followed below when no new one is made.
            if (WendrelStaff* old = _staffs[i].get()) old->queue_free();
            _staffs[i] = nullptr;
            if (auto staff = WendrelStaff::make(_game, s)) _staffs[i] = _layer->add(std::move(staff));
        }
        if (WendrelStaff* w = _staffs[i].get()) w->follow();
        // A buff cast shows on its wendrel from the next frame; the aura ends itself.
        if (fighting && !_energiser_auras[i] && EnergiserAura::aura_count(_game, *fighting, s) > 0) {
            auto aura = std::make_unique<EnergiserAura>(_game, *fighting, s);
            aura->frame(0.0);
            _energiser_auras[i] = _layer->add(std::move(aura));
            if (EnergiserAura* e = _energiser_auras[i].get()) SmokeView::bind(*e, {UnitRef(_game.player(s))});
        }
    }
}

std::vector<EntranceTour::Seat> MatchFx::entrance_seats() const {
    std::vector<EntranceTour::Seat> out;
    for (int s = 0; s < _game.seat_count(); ++s) {
        const Player* p = _game.player(s);
        // Skipped seats leave gaps: with seat 1 of four dead, the list holds seats 0, 2 and 3. Use
        // the stored seat number, not the position in the list.
        if (!p || _game.player_dead(s) || !p->outfit) continue;
        const std::string kind = EntranceFx::valid(p->outfit->entrance);
        if (kind.empty()) continue;
        const Vec2 at = p->feet();
        out.push_back({s, {at.x, at.y}, EntranceFx::length_of(kind)});
    }
    return out;
}

double MatchFx::play_entrances() { return play_entrances(EntranceTour{}); }

double MatchFx::play_entrances(const EntranceTour& tour) {
    double longest = 0.0;
    for (const EntranceTour::Seat& seat : entrance_seats()) {
        // The player and outfit need no null test here, as entrance_seats has already dropped
        // seats lacking either.
        const Player* p = _game.player(seat.seat);
        auto fx = std::make_unique<EntranceFx>();
        fx->set_kind(EntranceFx::valid(p->outfit->entrance));
        fx->size = static_cast<float>(p->CHARACTER_SIZE);
        fx->delay = tour.start_of(seat.seat) + ENTRANCE_DELAY;
        // The figure stays hidden until the entrance reveals it.
        fx->target = ObjectRef<CanvasItem>(WendrelTickLook::figure_of(*p));
        fx->set_position(seat.feet);
        _layer->add(std::move(fx));
        // A seat whose shot starts at 2.0 s with an entrance of 1.5 s ends at 2.0 + 0.4 + 1.5 =
        // 3.9 s; the latest such end is returned.
        longest = std::max(longest, tour.start_of(seat.seat) + ENTRANCE_DELAY + seat.length);
    }
    return longest;
}

EnergiserAura* MatchFx::energiser_aura_of(int seat) const {
    // Before the first follow_match pass the list is empty, so every seat gives null.
    if (seat < 0 || seat >= static_cast<int>(_energiser_auras.size())) return nullptr;
    return _energiser_auras[static_cast<size_t>(seat)].get();
}

WendrelStaff* MatchFx::staff_of(int seat) const {
    if (seat < 0 || seat >= static_cast<int>(_staffs.size())) return nullptr;
    return _staffs[static_cast<size_t>(seat)].get();
}

void MatchFx::_play_sound(const SoundPtr& sound, Vector2 position, float pitch, float gain) {
    _sound->_play_sound(sound, position, pitch, gain);
}

std::int64_t MatchFx::fixed_frame() const { return _game.ticks_run(); }

bool MatchFx::bot_turn(int seat) const { return _game.is_bot(seat); }

bool MatchFx::lockstep() const { return _game.lockstep(); }

// Outside lockstep this machine drives every seat. In lockstep a seat counts only if its peer is
// this connection's own; a seat without a peer, or a match without a connection, gives false.
bool MatchFx::drives_input(int seat) const {
    if (!_game.lockstep()) return true;
    for (const auto& [s, peer] : _game.seating().peers())
        if (s == seat) return _game.ports().connection && peer == _game.ports().connection->my_peer();
    return false;
}

bool MatchFx::input_replay() const { return _game.log_replay().active(); }

bool MatchFx::picture_replay() const {
    // An empty JSON object counts as no replay.
    return _game.spectating().picture_replay().is_object() && !_game.spectating().picture_replay().empty();
}

bool MatchFx::watching() const { return _game.watching(); }

std::string MatchFx::arena_music() const {
    // A match without its own registry reads the shared one. Missing or non-string music gives an
    // empty string.
    const MapRegistry& reg = _game.ports().registry ? *_game.ports().registry : MapRegistry::instance();
    const nlohmann::json& data = reg.current_map_data;
    if (!data.is_object()) return "";
    const auto it = data.find("music");
    return it != data.end() && it->is_string() ? it->get<std::string>() : "";
}

std::vector<MatchSoundView::SeatForm> MatchFx::forms_from_seat(int seat) const {
    std::vector<SeatForm> out;
    const int n = _game.seat_count();
    if (n <= 0) return out;
    // The double remainder brings any seat into range, negatives included: with 4 seats, -1
    // becomes 3 and the order is 3, 0, 1, 2. Absent players still get an entry, so entry k is
    // always k seats on from the first.
    const int first = ((seat % n) + n) % n;
    for (int k = 0; k < n; ++k) {
        const Player* p = _game.player((first + k) % n);
        SeatForm f;
        f.present = p != nullptr;
        f.flame_form = p && p->flame_form;
        f.arcane_form = p && p->arcane_form;
        out.push_back(f);
    }
    return out;
}

}  // namespace qel
