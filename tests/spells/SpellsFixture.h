#pragma once
// Behaviours flown on the small combat arena with the shipped content: the
// registration table filled, child records read from the content folder.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "core/BehaviorRegistry.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "platform/det/Pcg32.h"
#include "spells/SpellBehaviours.h"
#include "rules/StandardRules.h"

namespace qel::test {

inline SpellPtr content_record(const std::string& path) { return SpellLoader::fetch(path); }

class SpellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpellLoader::clear_cache();
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        BehaviorRegistry::clear();
        SpellBehaviours::register_all();
    }
    void TearDown() override {
        BehaviorRegistry::clear();
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }

    // A registered shot of a record at a point, flying with a velocity.
    Projectile* shot(const SpellPtr& record, Point2 at, Point2 velocity = {}, UnitRef owner = {}) {
        Projectile* p = arena.combat()._make_projectile(at);
        p->setup_with_spell(record, Point2{1, 0}, 1.0, arena.m.terrain(), owner);
        p->vel_x = velocity.x;
        p->vel_y = velocity.y;
        arena.combat()._on_carpet_bomb_dropped(p);
        return p;
    }
    // A copy of the shared sequence as it stands: the draws the next rule takes.
    Pcg32 sequence() { return arena.m.world().shared_random().generator; }
    // Live shots flying a record.
    std::vector<Projectile*> shots_of(const SpellPtr& record) {
        std::vector<Projectile*> out;
        for (Projectile* p : arena.combat().shots())
            if (!p->due_free() && p->spell == record) out.push_back(p);
        return out;
    }
    bool active(Projectile* p) {
        for (const auto& r : arena.combat().active_projectiles)
            if (r.get() == p) return true;
        return false;
    }

    Arena arena{StandardRules::build()};
};

}  // namespace qel::test
