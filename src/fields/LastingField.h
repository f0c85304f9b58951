#pragma once
// The shared frame of a lasting field entity: it lives in the match's
// projectile container (never among the live shots, so no turn waits for
// it), keeps its own 50 Hz clock over the controller's 1/60 s step, hears
// the turn starts through "turn_start_listeners", and counts hold steps for
// its picture while the match is frozen.
//
// The clock is a binary64 accumulator: add the tick's delta, and while it
// holds 1/50 s subtract 1/50 s and step. A new entity therefore steps
// 0, 1, 1, 1, 1, 0 on its first six ticks; an integer count (add 5, step at
// 6) would give 0, 1, 1, 1, 1, 1, a different rule. A step that ends the
// entity stops the loop.
//
// Ending sets the gone flag first, undoes what the entity holds and leaves
// the removal to the frame's frees; every hook of a gone entity returns at
// once.

#include <cstdint>
#include <vector>

#include "combat/LastingEntity.h"
#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "match/MatchSeams.h"

namespace qel {

class Combat;

class LastingField : public LastingEntity, public TurnStartListener, public HoldEmitter {
public:
    static constexpr double TICK = 1.0 / 50.0;

    explicit LastingField(std::string name) : LastingEntity(std::move(name)) {}

    // --- set by the maker before the entity enters the match ----------------
    Combat* game = nullptr;
    // The world position of the centre (binary64, as the rules read it).
    Point2 centre;
    void place(Point2 at);

    // --- the frame -------------------------------------------------------------
    void field_frame(double delta) final;
    bool field_gone() const final { return _gone; }
    void field_hash(std::vector<int64_t>& out) const final;
    void on_turn_start(int seat) final;
    void hold_tick(double delta) final;
    void field_turn_start(int seat) final {
        if (is_in_group("turn_start_listeners")) on_turn_start(seat);
    }
    void field_hold_tick(double delta) final {
        if (is_in_group("hold_emitters")) hold_tick(delta);
    }

    // Ends the entity (once): gone flag, undo, removal at the frame's frees.
    void end();

    double accum() const { return _accum; }
    int hold_ticks() const { return _hold_ticks; }
    // Steps taken since it was made.
    int64_t steps() const { return _steps; }

    // Adds the entity to the match's projectile container; null when there is
    // no match. The entity's start action runs right after.
    static LastingField* add_to(Combat& combat, std::unique_ptr<LastingField> entity);

protected:
    // Whether the entity has a 50 Hz step at all (clouds and night do not).
    virtual bool has_step() const { return true; }
    virtual void step() {}
    virtual void turn_start(int seat) { (void)seat; }
    virtual void undo() {}
    virtual void begin() {}
    // Hash code of the kind, then the kind's own entries.
    virtual int64_t kind_code() const = 0;
    virtual void hash_own(std::vector<int64_t>& out) const { (void)out; }
    // Hold time for a time-driven picture; step-counted ones use _hold_ticks.
    virtual void hold_visual(double delta) { (void)delta; }
    // Redraw after the steps and after each hold tick.
    virtual void redraw() { queue_redraw(); }

    static int64_t bits(double v);

private:
    double _accum = 0.0;
    double _hold_acc = 0.0;
    int _hold_ticks = 0;
    int64_t _steps = 0;
    bool _gone = false;
};

}  // namespace qel
