/*
 * Keeps a match's minions in two places at once: the container node holds the objects and
 * _creatures holds plain pointers in creation order. Minions enter through add_creature and leave
 * through _remove, which keep the two in step. A tick clears the dead, snaps positions, runs the
 * base match and then the minions, whose reports come back through the on_creature_ methods; these
 * note what happened, and firing or cancelling an aim also moves the shared phase.
 */
#include "support/MinionMatch.h"

#include <algorithm>

#include "app/NullLookPorts.h"
#include "core/SimInput.h"
#include "core/SimWorld.h"
#include "core/SpellCategory.h"
#include "core/SpellLoader.h"
#include "platform/log/Log.h"
#include "units/MinionMaker.h"

namespace qel {

MinionMatch::MinionMatch(std::shared_ptr<Image> picture, int64_t seed_value)
    : HeadlessMatch(std::move(picture), seed_value) {
    _container = root().find_child("Players");
    if (!_container) _container = root().make_child<Node>("Players");
}

// This body runs before the HeadlessMatch part is torn down, so every mover is let go while the
// base match is still whole.
MinionMatch::~MinionMatch() {
    for (Creature* c : _creatures) c->release_mover();
}

MinionSurface* MinionMatch::creature(size_t i) const {
    return i < _creatures.size() ? &_creatures[i]->minion_surface() : nullptr;
}

Creature* MinionMatch::add_creature(std::unique_ptr<Creature> c) {
    if (!c) return nullptr;
    Creature* raw = _container->add(std::move(c));
    if (!raw) return nullptr;
    _creatures.push_back(raw);
    return raw;
}

Creature* MinionMatch::summon(const SpellPtr& s, int seat, Vec2 at) {
    return MinionMaker::summon(*this, *this, s, seat, at);
}

Creature* MinionMatch::plant_seed(const SpellPtr& s, int seat, Vec2 at) {
    return MinionMaker::plant_seed(*this, *this, s, seat, at);
}

// The old pick and the wendrel both end their turns before anyone starts one, so two units never
// hold the seat's input. Picking the same minion again ends and restarts its turn.
void MinionMatch::select(Creature* c) {
    Player* wendrel = player(current_player_index());
    if (Creature* old = _selected.get()) old->end_turn();
    if (wendrel) wendrel->end_turn();
    _selected = ObjectRef<Creature>(c);
    if (c) {
        c->start_turn();
    } else if (wendrel) {
        wendrel->start_turn();
    }
}

bool MinionMatch::pick_spell_for(Creature& c, const SpellPtr& picked) {
    if (!picked || phase != TurnPhase::MOVE) return false;
    // The spell and the fixed strength are set before aim mode is entered, so both are in place
    // when the minion starts to aim.
    spell = picked;
    c.fixed_strength = picked->spell_category == SpellCategory::BOLT ||
                       picked->spell_category == SpellCategory::AERIAL || picked->is_sky_volley;
    if (c.enter_aim_mode()) phase = TurnPhase::AIM;
    return phase == TurnPhase::AIM;
}

// Riding ties are cut in both directions first, while both units are still in the match. Detaching
// from the parent comes last, because c may not outlive it.
void MinionMatch::_remove(Creature* c) {
    if (c->rider()) c->dismount_rider();
    c->dismount();
    std::erase(_creatures, c);
    c->release_mover();
    if (Node* parent = c->parent()) parent->remove_child(c);
}

void MinionMatch::reap_dead() {
    // The dead are gathered first because _remove erases from _creatures, which would break a loop
    // running over it.
    std::vector<Creature*> dead;
    for (Creature* c : _creatures) {
        if (c->creature_hp <= 0) dead.push_back(c);
    }
    for (Creature* c : dead) _remove(c);
}

void MinionMatch::tick(const nlohmann::json& sample) {
    reap_dead();
    for (Creature* c : _creatures) {
        // A mounted minion is left where it is. For the others a mover at x 100 with an offset of
        // 3 gives position x 103.
        if (c->mover && !c->is_mounted)
            c->position = DetMath::make(c->mover->get_visual_x() + c->visual_offset.x,
                                        c->mover->get_visual_y() + c->visual_offset.y);
    }
    HeadlessMatch::tick(sample);
    Creature* picked = _selected.get();
    if (picked && phase == TurnPhase::AIM && spell && picked->phase == Creature::Phase::AIM) {
        for (const SampleCommand& cmd : world().input().commands()) {
            // A cast needs three arguments: x, y and a whole number. {120, 80, 2} becomes
            // cast_command((120, 80), 2); shorter ones are skipped.
            if (cmd.name != "cast" || cmd.args.size() < 3) continue;
            picked->cast_command(DetMath::make(cmd.args[0], cmd.args[1]), static_cast<int64_t>(cmd.args[2]));
        }
    }
    // A minion's work may free another (a drowned rider's mount, ...): the
    // list is walked by copy and the removed skipped.
    const std::vector<Creature*> order = _creatures;
    for (Creature* c : order) {
        // The search compares pointers only, so a minion freed earlier in the loop is not touched.
        // One added during the loop first ticks next time, but already gets end_tick below.
        if (std::find(_creatures.begin(), _creatures.end(), c) != _creatures.end()) c->tick(TICK_DELTA);
    }
    for (Creature* c : _creatures) c->end_tick();
}

std::vector<int64_t> MinionMatch::light_hash_entries() const {
    std::vector<int64_t> out;
    for (const Creature* c : _creatures) {
        for (int64_t v : c->light_hash_entry()) out.push_back(v);
    }
    return out;
}

void MinionMatch::on_creature_fired(Creature& c, Vec2 start, Vec2 direction, double power) {
    shots.push_back(Shot{c.owner_player_index, start, direction, power});
    phase = TurnPhase::FIRE;
}

void MinionMatch::on_creature_aim_cancelled(Creature& c) {
    (void)c;
    ++minion_aim_cancels;
    phase = TurnPhase::MOVE;
    // With the spell dropped, aiming again takes a new pick_spell_for.
    spell.reset();
}

void MinionMatch::on_creature_exploded(Vec2 at, int hp, Creature& c) {
    (void)c;
    explosions.push_back(Blast{at, hp});
}

void MinionMatch::on_creature_sunk(Creature& c) { drowned.push_back(c.get_creature_name()); }

SpellPtr MinionMatch::zombie_breath() const {
    return zombie_breath_record ? zombie_breath_record : SpellLoader::fetch(Creature::ZOMBIE_BREATH);
}

const ContentDir* MinionMatch::content() const { return content_dir ? content_dir : SpellLoader::content(); }

std::unique_ptr<CreatureLook> MinionMatch::creature_look() { return NullLookPorts::creature_look(); }

}  // namespace qel
