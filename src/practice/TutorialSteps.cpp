// The seven lessons' step machines: each tick a lesson picks its line (or a
// page that waits for the player) and moves on when its condition holds.

#include "match/Game.h"
#include "practice/Tutorial.h"

namespace qel {

// Runs one lesson's method per call, chosen by level; any value outside 0 to 5 runs lesson 6. The
// methods read and write the shared step, and a change made in one call usually picks its line
// only on the next.
void Tutorial::_step_machine(Game& g) {
    switch (level) {
        case 0: _lesson0(g); break;
        case 1: _lesson1(g); break;
        case 2: _lesson2(g); break;
        case 3: _lesson3(g); break;
        case 4: _lesson4(g); break;
        case 5: _lesson5(g); break;
        default: _lesson6(g); break;
    }
}

// The if chain tests one step per call, so several targets falling together still pass through
// each stage: with left dropping from 3 to 1 at step 4, this call sets 5 and the next sets 6.
void Tutorial::_lesson0(Game& g) {
    const int left = targets_left(g);
    // Nothing in this method raises step while a page is up, so these three steps wait until step
    // is changed elsewhere.
    if (step <= 2) {
        _page(step);
    } else if (step == 3) {
        _line(3);
        if (selected(g) == 12) step = 4;
    } else if (step == 4) {
        _line(selected(g) != 12 && !busy(g) ? 5 : 4);
        if (left <= 2) step = 5;
    } else if (step == 5) {
        _line(6);
        if (left <= 1) step = 6;
    } else {
        _line(7);
    }
}

void Tutorial::_lesson1(Game& g) {
    const int left = targets_left(g);
    if (step == 0) {
        _page(8);
    } else if (step == 1) {
        _line(9);
        if (selected(g) == 13) step = 2;
    } else if (step == 2) {
        if (selected(g) != 13 && !busy(g)) _line(11);
        else _line(10, 500);
        if (left <= 1) step = 3;
    } else if (step == 3) {
        _line(12);
        if (left == 0) step = 4;
    } else {
        _line(13);
    }
}

void Tutorial::_lesson2(Game& g) {
    const int left = targets_left(g);
    switch (step) {
        case 0: _page(14); return;
        case 1:
            _line(15, 500);
            if (selected(g) == 0) step = 2;
            return;
        case 2:
            _line(16);
            // Selection is tested before the mark, so a mark set without spell 0 selected goes
            // back to step 1 instead of on to 3.
            if (selected(g) != 0) step = 1;
            else if (marked(g)) step = 3;
            return;
        case 3:
            _line(17);
            // Busy is tested first: a mark that is gone once the action has started counts as
            // progress to step 4, and only a mark lost while idle returns to step 2.
            if (busy(g)) step = 4;
            else if (!marked(g)) step = 2;
            // Tested last so that it overrides both branches above: a target already down leads to
            // step 5 whatever the mark says.
            if (left <= 1) step = 5;
            return;
        case 4:
            if (!busy(g)) _line(18);
            if (left <= 1) step = 5;
            return;
        case 5:
            _line(19, 320);
            if (left == 0) step = 6;
            return;
        default: _line(20); return;
    }
}

void Tutorial::_lesson3(Game& g) {
    const int left = targets_left(g);
    switch (step) {
        case 0:
            _line(21);
            if (selected(g) == 20) step = 1;
            if (left <= 1) step = 2;
            return;
        case 1:
            _line(22);
            if (selected(g) != 20 && !busy(g)) step = 0;
            // Comes after the fallback to step 0, so hitting the target wins even when spell 20 is
            // deselected in the same call.
            if (left <= 1) step = 2;
            return;
        case 2:
            _line(23);
            if (left == 0) step = 3;
            return;
        default: _line(13); return;
    }
}

void Tutorial::_lesson4(Game& g) {
    const int left = targets_left(g);
    const Player* w = g.player(0);
    // Without a player 0, x reads 0.0, which counts as left of 520 in the test below.
    const double x = w ? static_cast<double>(w->position.x) : 0.0;
    // Runs before the switch, so going left of 520 during steps 0 to 2 takes the default branch in
    // this same call. Selecting spell 10 there joins the main path at step 4, skipping step 3.
    if (step <= 2 && x < 520.0) step = 8;
    switch (step) {
        case 0: _page(24); return;
        case 1: _page(25, 500); return;
        case 2:
            _line(26, 300);
            bar_hidden = true;
            if (x > 1300.0) step = 3;
            return;
        case 3:
            _line(27, 320);
            if (selected(g) == 10) step = 4;
            return;
        case 4:
            _line(28);
            if (left <= 2) step = 5;
            return;
        case 5:
            _line(unit_alive(2) ? 30 : 29);
            if (left <= 1) step = 6;
            // Follows the count test and overrides it: with units 1 and 2 both down the lesson
            // goes to step 7, even if left <= 1 has just set 6.
            if (!unit_alive(1) && !unit_alive(2)) step = 7;
            return;
        case 6: _line(31); return;
        case 7:
            _line(32);
            if (x < 516.0) step = 6;
            return;
        default:
            _line(33);
            if (selected(g) == 10) step = 4;
            return;
    }
}

void Tutorial::_lesson5(Game& g) {
    const int left = targets_left(g);
    const bool hand = imp_in_hand(g);
    switch (step) {
        case 0:
            _line(35);
            if (selected(g) == 6) step = 1;
            break;
        case 1:
            _line(36);
            if (imps(g) >= 3) step = 2;
            break;
        case 2:
            _line(37);
            if (hand) step = 3;
            break;
        case 3:
            _line(38, 460);
            // Lost intactness outranks the other tests and leads to step 6 from steps 3, 4 and 5
            // alike; next, an empty hand goes back to step 2, and only then does the selection
            // count.
            if (!intact()) step = 6;
            else if (!hand) step = 2;
            else if (selected(g) == IMP_ABILITY) step = 4;
            break;
        case 4:
            _line(39);
            // Steps 4 and 5 alternate as the imp is readied and put away, until intact() turns
            // false.
            if (!hand || selected(g) != IMP_ABILITY) step = 5;
            if (!intact()) step = 6;
            break;
        case 5:
            _line(40);
            if (!intact()) step = 6;
            else if (hand && selected(g) == IMP_ABILITY) step = 4;
            break;
        case 6:
            _line(41);
            if (left <= 1) step = 7;
            break;
        default: _line(42); break;
    }
    // The wendrel mends by itself in this lesson.
    if (Player* w = g.player(0); w && w->hp > 0 && w->hp < MENDS_BELOW) {
        // Adds one point per call while hp is above 0 and below MENDS_BELOW, so a wendrel at 0 is
        // not revived. The signal follows the change and carries the new value.
        w->hp += 1;
        w->hp_changed.emit(w->hp, w->MAX_HP);
        if (step >= 2) _line(44);
    }
}

}  // namespace qel
