/*
 * Pins down the clock, ending, freeze and hash rules that lasting fields share, using a small
 * field that counts its callbacks. A frame step adds 1/60 s to a field's own accumulator, and the
 * field steps when 1/50 s has gathered. Ending a field marks it gone at once, while the next pass
 * of the frame step frees it. Tests that read a field after its end therefore do so before another
 * frame runs, or through a reference that empties itself.
 */
#include <gtest/gtest.h>

#include "fields/FieldsFixture.h"

namespace qel::test {
namespace {

// A field that counts its steps and can end itself at a chosen step.
class CountingField : public LastingField {
public:
    // Turn starts are delivered to members of this group, so without joining it turn_calls would
    // stay at 0.
    CountingField() : LastingField("CountingField") { add_to_group("turn_start_listeners"); }
    int end_at = -1;
    int turn_calls = 0;
    int undo_calls = 0;
    std::function<void()> on_step;

protected:
    // The step count has already risen when this runs, so end_at = 3 ends the field during its
    // third step. The default of -1 matches no count.
    void step() override {
        if (on_step) on_step();
        if (steps() == end_at) end();
    }
    void turn_start(int) override { ++turn_calls; }
    void undo() override { ++undo_calls; }
    int64_t kind_code() const override { return 99; }
};

// Reads the field after each frame step, so it must not end within the counted ticks: the frame
// would free it.
std::vector<int64_t> steps_per_tick(Combat& c, CountingField* f, int ticks) {
    std::vector<int64_t> out;
    for (int i = 0; i < ticks; ++i) {
        const int64_t before = f->steps();
        c.frame_step();
        out.push_back(f->steps() - before);
    }
    return out;
}

TEST(LastingFieldClock, ABinary64AccumulatorStepsFiveTimesInSixTicks) {
    Arena a(nullptr);
    CountingField* f = add_field(a.combat(), std::make_unique<CountingField>());
    // In units of 1/300 s a tick adds 5 and a step takes 6. After the first tick the sum is 5,
    // then 10, 9, 8 and 7 each pay for a step. The sixth tick brings exactly 6, but in binary it
    // falls just short, so that step waits for tick 7. From there five steps fit before the sum
    // falls short again at tick 12.
    EXPECT_EQ(steps_per_tick(a.combat(), f, 12), (std::vector<int64_t>{0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0}));
}

TEST(LastingFieldClock, EntitiesMadeOnDifferentTicksKeepTheirOwnPhase) {
    // Made after k ticks of a running match, each field still steps
    // 0, 1, 1, 1, 1, 0 from its own first tick.
    for (int k = 0; k < 6; ++k) {
        // With k from 0 to 5 the later field is born at each point of the six-tick pattern. A
        // clock shared between fields would shift its sequence for some k.
        Arena a(nullptr);
        CountingField* early = add_field(a.combat(), std::make_unique<CountingField>());
        for (int i = 0; i < k; ++i) a.combat().frame_step();
        CountingField* late = add_field(a.combat(), std::make_unique<CountingField>());
        std::vector<int64_t> seen;
        for (int i = 0; i < 6; ++i) {
            const int64_t before = late->steps();
            a.combat().frame_step();
            seen.push_back(late->steps() - before);
        }
        EXPECT_EQ(seen, (std::vector<int64_t>{0, 1, 1, 1, 1, 0})) << "made after " << k << " ticks";
        EXPECT_GT(early->steps(), 0);
    }
}

TEST(LastingFieldClock, OneMadeDuringAStepStepsFromTheNextTick) {
    Arena a(nullptr);
    CountingField* maker = add_field(a.combat(), std::make_unique<CountingField>());
    CountingField* made = nullptr;
    maker->on_step = [&] {
        // The guard keeps the maker from adding another field at each later step.
        if (!made) made = add_field(a.combat(), std::make_unique<CountingField>());
    };
    a.combat().frame_step();  // no step yet
    a.combat().frame_step();  // the maker steps and makes the other
    ASSERT_NE(made, nullptr);
    // An accumulator of zero shows that the tick in which the field was born did not visit it; a
    // visit would have left 1/60 s there.
    EXPECT_EQ(made->accum(), 0.0);
    EXPECT_EQ(made->steps(), 0);
}

TEST(LastingFieldEnd, AStepThatEndsItStopsTheLoopAndTheFrameFreesIt) {
    Arena a(nullptr);
    CountingField* f = add_field(a.combat(), std::make_unique<CountingField>());
    f->end_at = 3;
    ObjectRef<Node> ref(f);
    // Four ticks give 0 + 1 + 1 + 1 = 3 steps, so the field ends and is freed within the fourth.
    // After that f dangles and the reference is what may be asked.
    for (int i = 0; i < 4; ++i) a.combat().frame_step();
    EXPECT_FALSE(ref.get());
    EXPECT_TRUE(a.combat().lasting_entities().empty());
}

TEST(LastingFieldEnd, AGoneEntityHearsNoTurnStartAndUndoesOnce) {
    Arena a(nullptr);
    CountingField* f = add_field(a.combat(), std::make_unique<CountingField>());
    turn_start(a.combat(), 0);
    f->end();
    // A repeated end must not undo the field's effect a second time.
    f->end();
    turn_start(a.combat(), 0);
    f->hold_tick(1.0);
    EXPECT_EQ(f->turn_calls, 1);
    EXPECT_EQ(f->undo_calls, 1);
    EXPECT_EQ(f->hold_ticks(), 0);
}

TEST(LastingFieldHold, AFreezeMovesOnlyTheHoldCount) {
    Arena a(nullptr);
    CountingField* f = add_field(a.combat(), std::make_unique<CountingField>());
    // Seven ticks leave a part of a step in the accumulator, so the comparison also covers a clock
    // caught between two steps.
    for (int i = 0; i < 7; ++i) a.combat().frame_step();
    const std::vector<int64_t> before = a.combat().hash_entries();
    for (int i = 0; i < 600; ++i) f->hold_tick(1.0 / 60.0);
    EXPECT_EQ(a.combat().hash_entries(), before);
    // The same binary64 count as the step clock: the last 1/50 s of ten
    // seconds is still a rounding short.
    EXPECT_EQ(f->hold_ticks(), 499);
}

TEST(LastingFieldHash, JoinsOnlyWhileAnEntityIsThere) {
    Arena a(nullptr);
    const std::vector<int64_t> bare = a.combat().hash_entries();
    EXPECT_TRUE(a.combat().field_hash_entries().empty());
    CountingField* f = add_field(a.combat(), std::make_unique<CountingField>());
    EXPECT_NE(a.combat().hash_entries(), bare);
    f->end();
    // The frame step removes the ended field from the container, which brings the hash back to its
    // bare form.
    a.combat().frame_step();
    EXPECT_EQ(a.combat().hash_entries(), bare);
}

}  // namespace
}  // namespace qel::test

#include "fields/ChokeCloud.h"
#include "fields/NightfallField.h"

namespace qel::test {
namespace {

TEST(LastingFieldOutsideTheTree, TheCombatSideDeliversTurnStartsAndHoldTicksToTheirGroupsOnly) {
    Arena a;
    Player& w = a.seat(400, 300);
    auto gas = std::make_unique<ChokeCloud>();
    gas->place(Point2::of(w.position));
    ChokeCloud* c = add_field(a.combat(), std::move(gas));
    NightfallField* night = NightfallField::make(a.combat(), 0);
    const int start = w.hp;
    // Calls the combat side's own delivery instead of the fixture's loop. The gas bites once and
    // ages by the full 0.5 s, while the night field's hold count stays at 0 after the same call.
    a.combat()._lasting_turn_start(0);
    a.combat()._lasting_hold_tick(0.5);
    EXPECT_EQ(start - w.hp, ChokeCloud::DAMAGE);
    EXPECT_DOUBLE_EQ(c->_age, 0.5);
    EXPECT_EQ(night->hold_ticks(), 0);
}

}  // namespace
}  // namespace qel::test
