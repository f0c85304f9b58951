#pragma once
// Easing curves for tweens: a transition shape and the end it applies to.
// Every curve maps 0 to 0 and 1 to 1. Tweens are for presentation; the
// curves built from + and * only (LINEAR, QUAD, CUBIC, QUART, QUINT, BACK)
// give the same bits everywhere, the others use the platform's maths.

namespace qel {

enum class Trans { LINEAR, SINE, QUAD, CUBIC, QUART, QUINT, EXPO, CIRC, BACK, ELASTIC, BOUNCE };
enum class Ease { IN, OUT, IN_OUT, OUT_IN };

class Easing {
public:
    // t is clamped to [0, 1].
    static double apply(Trans trans, Ease ease, double t);

private:
    static double _in(Trans trans, double t);
};

}  // namespace qel
