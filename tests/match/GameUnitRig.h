#pragma once
// The match controller driven as the units' headless driver is: the same
// arena, the wendrels placed on the same feet, one scripted sample a tick.
// Beside it a headless driver is brought to the same frame and resting state,
// so a scenario run on both must leave the same trace tick by tick.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/MatchRig.h"
#include "support/HeadlessMatch.h"
#include "units/UnitFixture.h"

namespace qel::test {

// The controller counting the units' awards as the headless driver does
// (the match's own award sinks are neutral).
class CountingGame : public Game {
public:
    CountingGame() : Game(MatchRules{}) {}
    std::vector<int> jumps, steps, sinkings, jars_destroyed;
    void award_jumped(int seat) override { ++at(jumps, seat); }
    void award_stepped(int seat, int n) override {
        if (n > 0) at(steps, seat) += n;
    }
    void award_sunk(int seat) override { ++at(sinkings, seat); }
    void ach_jar_destroyed(int owner, int) override { ++at(jars_destroyed, owner); }

private:
    int& at(std::vector<int>& v, int seat) {
        static int ignored = 0;
        if (seat < 0 || seat >= seat_count()) return ignored;
        if (v.size() < static_cast<size_t>(seat_count())) v.resize(static_cast<size_t>(seat_count()), 0);
        return v[static_cast<size_t>(seat)];
    }
};

// The counts as the driver keeps them: one per seat.
inline std::vector<int> per_seat(std::vector<int> v, int seats) {
    v.resize(static_cast<size_t>(seats), 0);
    return v;
}

struct GameUnitRig {
    MatchRig rig;
    std::shared_ptr<Image> picture;

    explicit GameUnitRig(std::shared_ptr<Image> arena, nlohmann::json settings = nlohmann::json{{"sim_seed", 7}})
        : rig(std::move(settings), arena, {}, [] { return std::make_unique<CountingGame>(); }), picture(arena) {}

    CountingGame& game() { return static_cast<CountingGame&>(*rig.game); }
    int active() { return game().current_player_index(); }
    Player& acting() { return *game().player(active()); }

    // Starts the match up to the first turn's MOVE phase.
    bool start() { return rig.start() && rig.until(TurnPhase::MOVE) > 0; }

    // Puts a seat's wendrel with its feet at `feet`, still.
    void place(int seat, Vec2 feet) {
        Player& p = *game().player(seat);
        p.position = DetMath::make(feet.x, static_cast<double>(feet.y) - p.CHARACTER_SIZE / 2.0);
        p.mover->set_position(p.position.x, p.position.y);
        p.mover->vel_x = 0.0;
        p.mover->vel_y = 0.0;
    }

    // One tick on this seat's sample.
    void tick(const nlohmann::json& sample) {
        rig.script.push_back(sample);
        rig.tick();
    }

    // Idle ticks until every wendrel stands (at most `limit`).
    void settle(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            bool all = true;
            for (int s = 0; s < game().seat_count(); ++s) {
                const Player* p = game().player(s);
                if (p->mover && !p->mover->on_ground) all = false;
            }
            if (all && i > 2) return;
            tick(idle());
        }
    }

    // A headless driver on the same picture and seed, its seats on the same
    // feet, control to the same seat, run idle up to this match's frame. The
    // driver seats its wendrels at frame 0 and the match at its start-up, so
    // each body's step phase (the 50 Hz accumulator) is carried over; the
    // driver's water is laid as the match's (the driver keeps its own fixed
    // depth otherwise).
    // With `books`, each seat's book is given on both before the familiars
    // are fielded (the match fields its own at start-up; it fields anew).
    void give_books(const std::function<SpellList(int seat)>& books) {
        game().state().player_loadouts.resize(static_cast<size_t>(game().seat_count()));
        for (int s = 0; s < game().seat_count(); ++s) game().state().player_loadouts[static_cast<size_t>(s)] = books(s);
        game().familiars()->refield();
    }
    template <class Driver>
    void mirror(Driver& m, const std::function<Vec2(int seat)>& feet,
                const std::function<SpellList(int seat)>& books = nullptr) {
        Water& from = *game().water();
        Water& to = *m.water();
        to.water_width = from.water_width;
        to.floor_y_position = from.floor_y_position;
        to.water_y_position = from.water_y_position;
        for (int s = 0; s < game().seat_count(); ++s) m.add_player(feet(s), books ? books(s) : SpellList{});
        if (books) m.make_familiars();
        m.give_control(active());
        while (m.sim_frame() < game().sim_frame()) m.tick(idle());
        // The counts start from the scenario's first sample on both.
        game().jumps.clear();
        game().steps.clear();
        game().sinkings.clear();
        game().jars_destroyed.clear();
        for (int s = 0; s < m.seat_count(); ++s) {
            m.jumps[static_cast<size_t>(s)] = 0;
            m.steps[static_cast<size_t>(s)] = 0;
            m.sinkings[static_cast<size_t>(s)] = 0;
            m.jars_destroyed[static_cast<size_t>(s)] = 0;
        }
        for (int s = 0; s < game().seat_count(); ++s)
            m.player(s)->mover->_tick_accumulator = game().player(s)->mover->_tick_accumulator;
    }
};

}  // namespace qel::test
