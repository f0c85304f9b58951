#pragma once
// Flame-form rules on the small combat arenas: the shipped records, a
// combat side whose Harpy charge the test sets, and the form's hooks
// installed.

#include <memory>

#include "combat/CombatFixture.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "forms/FormsInstall.h"
#include "units/Familiars.h"
#include "rules/StandardRules.h"

namespace qel::test {

class HarpyCombat : public RecordingCombat {
public:
    using RecordingCombat::RecordingCombat;
    int harpy = 0;
    int _familiar_level(int, int f) const override { return f == Familiars::HARPY ? harpy : 0; }
};

struct FormArena {
    explicit FormArena(std::shared_ptr<Image> picture = ground_at(800, 400, 300))
        : m(std::move(picture), 11, StandardRules::build()) {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        FormsInstall::install();
        auto c = std::make_unique<HarpyCombat>(m, m.answers.ports());
        rec = c.get();
        m.set_combat(std::move(c));
    }
    Player& seat(float x, float feet_y) { return m.add_player(Vec2{x, feet_y}); }
    Combat& combat() { return m.combat(); }
    Creature* minion(int seat, Vec2 at, int hp = 100, int size = 32) {
        auto s = std::make_shared<Spell>();
        s->spell_name = "Minion";
        s->summon_creature = true;
        s->creature_type_id = 3;
        s->creature_hp = hp;
        s->creature_size = size;
        return m.summon(s, seat, at);
    }
    CombatMatch m;
    HarpyCombat* rec = nullptr;
};

inline SpellPtr shipped(const std::string& name) { return SpellLoader::fetch("Spells/Book of Flame/Spells/" + name); }

// A shot hung at a point with a velocity, in the match's list.
inline Projectile* shot_at(Combat& c, Point2 at, Point2 vel, SpellPtr spell = blast_spell()) {
    Projectile* p = c._make_projectile(at);
    p->setup_with_spell(std::move(spell), Point2{1, 0}, 0, nullptr, {});
    p->vel_x = vel.x;
    p->vel_y = vel.y;
    c.active_projectiles.emplace_back(p);
    return p;
}

}  // namespace qel::test
