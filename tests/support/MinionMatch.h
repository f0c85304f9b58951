#pragma once
// The headless match driver with minions: the wendrels' driver plus the
// unit container's minions in creation order, the minion side of the match
// (MinionHost), a picked minion that takes the seat's input, and the tick in
// the controller's order: dead minions removed and units snapped to their
// movers at the start, the wendrels' tick work, a "cast" command handed to
// the picked minion, then every minion's tick in creation order.
//
// The minion tests, the determinism probe and the benchmark run on it.

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "units/Creature.h"
#include "support/HeadlessMatch.h"
#include "units/MinionHost.h"

namespace qel {

class MinionMatch : public HeadlessMatch, public MinionHost {
public:
    MinionMatch(std::shared_ptr<Image> picture, int64_t seed);
    ~MinionMatch() override;

    // The maker's three ways in.
    Creature* summon(const SpellPtr& spell, int seat, Vec2 position);
    Creature* plant_seed(const SpellPtr& spell, int seat, Vec2 position);
    // The seat's pick moves to a minion (null: back to the wendrel).
    void select(Creature* c);
    Creature* selected() const { return _selected.get(); }
    // The match's pick of a spell for the picked minion.
    bool pick_spell_for(Creature& c, const SpellPtr& spell);
    void tick(const nlohmann::json& sample);
    // Removes every minion at 0 hit points or less (the start of every tick).
    void reap_dead();
    // Takes one minion out of the match now (the combat side's removal).
    void remove_creature(Creature* c) { _remove(c); }
    const std::vector<Creature*>& creatures() const { return _creatures; }
    // Every minion's light-hash entry, in creation order.
    std::vector<int64_t> light_hash_entries() const;

    // --- UnitMatch -----------------------------------------------------------
    size_t creature_count() const override { return _creatures.size(); }
    MinionSurface* creature(size_t i) const override;

    // --- MinionHost ------------------------------------------------------------
    Creature* add_creature(std::unique_ptr<Creature> c) override;
    std::unique_ptr<CreatureLook> creature_look() override;
    void on_creature_fired(Creature& c, Vec2 start, Vec2 direction, double power) override;
    void on_creature_aim_cancelled(Creature& c) override;
    void on_creature_exploded(Vec2 at, int hp, Creature& c) override;
    bool zombie_monkeys() const override { return zombie_monkeys_on; }
    void on_creature_sunk(Creature& c) override;
    SpellPtr zombie_breath() const override;
    const ContentDir* content() const override;
    // No flame form, behaviours or sound bank here: a test that needs one overrides it.
    void flame_form_on_summoned(Creature&, const Spell&, int) override {}
    void attach_creature_behavior(Creature&, const Spell&) override {}
    OptSound original_unit_sound(int, int) const override { return std::nullopt; }
    void play_creature_sound(const SoundRef&, Vec2, double) override {}
    OptSound jump_sound(bool) const override { return std::nullopt; }

    // --- state the tests and the probe read -----------------------------------------
    bool zombie_monkeys_on = false;
    SpellPtr zombie_breath_record;
    const ContentDir* content_dir = nullptr;
    struct Blast {
        Vec2 at;
        int hp;
    };
    std::vector<Blast> explosions;
    std::vector<std::string> drowned;
    int minion_aim_cancels = 0;

private:
    void _remove(Creature* c);

    Node* _container = nullptr;
    std::vector<Creature*> _creatures;
    ObjectRef<Creature> _selected;
};

}  // namespace qel
