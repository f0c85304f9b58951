#pragma once
// The turn clock: the seconds the seat to move has left, run down by wall
// time while it moves or aims. It never decides a rule by itself: when it
// runs out, the seat's owner puts a "timeout" command into its next sample,
// and every peer acts on that command alike.

namespace qel {

class TurnClock {
public:
    // Seconds a turn lasts; 0 or less: no clock.
    double limit() const { return _limit; }
    void set_limit(double seconds) { _limit = seconds; }
    double left() const { return _left; }
    void set_left(double seconds) { _left = seconds; }
    void add(double seconds) { _left += seconds; }
    bool running() const { return _running; }

    // A turn opens: a full clock, when there is one.
    void start();
    void stop() { _running = false; }
    // The "timeout" command ended the turn.
    void run_out();
    // Wall time since the last call; it counts only while `counting` (the
    // seat moves or aims). Running out asks for a "timeout".
    void advance(double now, bool counting);
    // The next call counts from `now` (a long wait that is nobody's turn).
    void rebase(double now) { _last_wall = now; }

    // The "timeout" the owner's next sample carries.
    void ask_timeout() { _timeout_due = true; }
    void drop_timeout() { _timeout_due = false; }
    bool take_timeout();

private:
    double _limit = 30.0;
    double _left = 0.0;
    bool _running = false;
    bool _timeout_due = false;
    double _last_wall = -1.0;
};

}  // namespace qel
