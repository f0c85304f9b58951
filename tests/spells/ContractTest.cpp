/*
 * Checks the rules that spells and the combat host share: which behaviours the registry can make,
 * in what order deferred work and frees happen in a frame step, and how ChildLaunch hands a child
 * to the match. With SELF the launch registers the child itself. With ANNOUNCE it leaves that to
 * whoever listens on the parent's child_projectile_spawned signal.
 */
#include <algorithm>

#include "combat/ProjectileBehavior.h"
#include "platform/log/Log.h"
#include "spells/ChildLaunch.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

using Contract = SpellsTest;

TEST_F(Contract, EveryTableNameMakesAProjectileBehaviour) {
    const std::vector<std::string> names = SpellBehaviours::names();
    EXPECT_EQ(BehaviorRegistry::names(BehaviorKind::PROJECTILE).size(), names.size());
    for (const std::string& n : names) {
        std::unique_ptr<SpellBehavior> made = BehaviorRegistry::create(BehaviorKind::PROJECTILE, n);
        // The cast yields null both when nothing was created and when the created behaviour is of
        // another kind, so one check covers both.
        EXPECT_NE(dynamic_cast<ProjectileBehavior*>(made.get()), nullptr) << n;
    }
    // Registering again replaces, never doubles.
    SpellBehaviours::register_all();
    EXPECT_EQ(BehaviorRegistry::names(BehaviorKind::PROJECTILE).size(), names.size());
}

TEST_F(Contract, DeferredWorkRunsAfterTheStepsInOrderBeforeTheFrees) {
    std::vector<std::string> seen;
    Projectile* p = shot(blast_spell(), {100, 50});
    // The reference turns null once the projectile is freed, so it can still be asked after the
    // frame step, when the raw pointer p must not be used.
    const ObjectRef<Projectile> ref(p);
    p->remove_silently();
    arena.combat().defer([&] {
        seen.push_back(ref.get() ? "parent still there" : "parent gone");
        // Work deferred by deferred work joins the end of the same queue: it runs in this frame
        // step, but after "second", which was queued earlier.
        arena.combat().defer([&] { seen.push_back("nested"); });
    });
    arena.combat().defer([&] { seen.push_back("second"); });
    arena.combat().frame_step();
    EXPECT_EQ(seen, (std::vector<std::string>{"parent still there", "second", "nested"}));
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(arena.combat().deferred_pending(), 0u);
}

TEST_F(Contract, AChildMadeInATickFirstStepsTwoTicksOn) {
    Projectile* child = nullptr;
    arena.combat().defer([&] {
        ChildLaunch::Child c;
        c.record = blast_spell();
        c.at = {300, 50};
        c.map = arena.m.terrain();
        child = ChildLaunch::launch(&arena.combat(), c, ChildLaunch::Register::SELF);
    });
    // The first frame step creates the child, the second leaves its count at 0, and the third
    // brings it to 1.
    arena.combat().frame_step();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(active(child));
    arena.combat().frame_step();
    EXPECT_EQ(child->tick_count, 0) << "the first tick after it was made only fills its accumulator";
    arena.combat().frame_step();
    EXPECT_EQ(child->tick_count, 1);
}

TEST_F(Contract, AnnouncedChildrenReachOnlyAConnectedMatch) {
    ChildLaunch::Child c;
    c.record = blast_spell();
    c.at = {300, 50};
    Projectile* loose_parent = arena.combat()._make_projectile({10, 10});
    loose_parent->setup_with_spell(blast_spell(), {1, 0}, 1.0, nullptr, {});
    Projectile* unregistered = ChildLaunch::launch(&arena.combat(), c, ChildLaunch::Register::ANNOUNCE, loose_parent);
    ASSERT_NE(unregistered, nullptr);
    // A non-null result does not mean the child is registered: with ANNOUNCE and no listener it
    // exists, but the match will not step it.
    EXPECT_FALSE(active(unregistered));

    loose_parent->child_projectile_spawned.connect(
        [this](Projectile* k) { arena.combat()._on_carpet_bomb_dropped(k); });
    Projectile* announced = ChildLaunch::launch(&arena.combat(), c, ChildLaunch::Register::ANNOUNCE, loose_parent);
    EXPECT_TRUE(active(announced));
    EXPECT_EQ(ChildLaunch::launch(nullptr, c, ChildLaunch::Register::SELF), nullptr);
}

TEST_F(Contract, AMissingChildRecordLogsOnceAndGivesNone) {
    LogCapture log;
    EXPECT_EQ(ChildLaunch::record("Spells/Book of Frost/Spells/no_such_child"), nullptr);
    // The first failure may log more than one line, so the count is stored and the second call
    // must leave it unchanged.
    const size_t first = log.errors_and_warnings();
    EXPECT_GE(first, 1u);
    EXPECT_EQ(ChildLaunch::record("Spells/Book of Frost/Spells/no_such_child"), nullptr);
    EXPECT_EQ(log.errors_and_warnings(), first);
}

}  // namespace
}  // namespace qel::test
