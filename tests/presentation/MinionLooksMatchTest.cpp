// Minions with their classic looks in a whole headless match: every tick's
// state is the same with the looks attached and without them, while the
// looks swing, breathe and wobble.

#include <gtest/gtest.h>

#include "HudTestFolder.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/MatchLooks.h"
#include "presentation/MinionLook.h"
#include "presentation/OriginalMinion.h"
#include "units/Creature.h"
#include "units/MinionMaker.h"

namespace qel {
namespace {

using test::MatchRig;

class MinionLooksMatchTest : public test::HudFolder {
protected:
    void SetUp() override {
        HudFolder::SetUp();
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    }
};

SpellPtr minion_record(int type, int size, bool flying = false) {
    auto s = std::make_shared<Spell>();
    s->spell_id = 1000 + type;
    s->spell_name = "fixture minion " + std::to_string(type);
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_size = size;
    s->creature_is_flying = flying;
    return s;
}

struct LookedMinions {
    std::vector<int64_t> hashes;
    int classic = 0;
    int swings_seen = 0;
    int breaths_seen = 0;
};

LookedMinions scripted(bool with_looks) {
    TextureRegistry textures;
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(nlohmann::json{{"players", 2}, {"sim_seed", 77}, {"turn_time", 3.0}}, test::script_arena(),
                 [&](Game& g) {
                     combat = std::make_shared<MatchCombat>(g);
                     g.services = combat;
                 });
    test::MatchScript script;
    rig.game->local_sample = [&](Game& g) { return script.next(g, rig.wall); };
    EXPECT_TRUE(rig.start());
    Game& g = *rig.game;
    std::vector<Creature*> minions;
    const struct {
        int type, size, seat;
        float x;
        bool flying;
    } made[] = {{2, 56, 0, 300, false},
                {13, 64, 1, 500, true},
                {28, 40, 0, 700, false},
                {1, 32, 1, 900, false},
                {7, 48, 0, 1000, false}};
    for (const auto& m : made)
        minions.push_back(MinionMaker::summon(g, g, minion_record(m.type, m.size, m.flying), m.seat, Vec2{m.x, 250}));
    MatchLooks* looks = nullptr;
    if (with_looks) {
        looks = rig.tree.root()->add(std::make_unique<MatchLooks>(g, textures));
        looks->shots = [&] { return combat->combat().shots(); };
        looks->visible_world_width = [] { return 1280.0f; };
    }
    LookedMinions run;
    for (int i = 0; i < 600; ++i) {
        // The same melee strikes, breath and armed fist in both runs.
        if (i % 100 == 30) minions[0]->swing(Vec2{160, 0});
        if (i % 100 == 50) minions[4]->swing(Vec2{}, 50);
        if (i % 100 == 60) minions[1]->_play_attack_anim();
        minions[2]->show_fist_armed(i % 200 < 100);
        rig.tick();
        run.hashes.push_back(g.full_state_hash());
        if (looks) {
            looks->sync();
            for (Creature* m : minions)
                if (MinionLook* l = looks->minion_look(m)) {
                    l->update_drawing();
                    if (OriginalMinion* o = l->original()) {
                        run.swings_seen += o->swing_age() >= 0;
                        run.breaths_seen += o->phase() < 0;
                    }
                }
        }
    }
    if (looks) {
        for (Creature* m : minions)
            if (MinionLook* l = looks->minion_look(m)) run.classic += l->original() != nullptr;
        (void)rig.tree.root()->remove_child(looks);
    }
    return run;
}

TEST_F(MinionLooksMatchTest, TheMatchHashesTheSameWithClassicMinionLooksAndWithout) {
    const LookedMinions plain = scripted(false);
    const LookedMinions shown = scripted(true);
    ASSERT_EQ(plain.hashes.size(), 600u);
    EXPECT_EQ(plain.hashes, shown.hashes);
    EXPECT_EQ(shown.classic, 5) << "every kind here has a classic sheet";
    EXPECT_GT(shown.swings_seen, 0);
    EXPECT_GT(shown.breaths_seen, 0);
}

}  // namespace
}  // namespace qel
