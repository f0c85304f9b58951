#pragma once
// The tether of fire between a flame-form wendrel and its linked dragon:
// three waving strands and seven embers, flaring when the dragon takes a
// share of a hit. Drawing only: it reads the two units and never writes to
// the match; it runs on wall-clock time, also while the match is held. The
// smoke view fades it with the more hidden of its two ends.

#include <string>
#include <vector>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class Creature;

class SoulLink : public Node2D {
public:
    static constexpr int SEGMENTS = 28;
    static constexpr int EMBERS = 7;

    explicit SoulLink(std::string name);

    void setup(const UnitRef& lord, const UnitRef& dragon);
    void pulse() { _pulse = 1.0; }
    // One frame of wall-clock time; false once the link removed itself.
    bool advance(double dt);

    // The live link of a dragon (a weak handle beside its tag), or null.
    static SoulLink* of(const Creature& dragon);

    struct Strand {
        std::vector<Point2> points;
        double width = 0.0;
        double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
    };
    // The three strands at the current state; empty when the ends coincide.
    std::vector<Strand> strands() const;
    // The embers' centres and radii.
    std::vector<std::pair<Point2, double>> embers() const;

    UnitRef lord, dragon;
    double _t = 0.0;
    double _pulse = 0.0;
    double _born = 0.0;

protected:
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    bool _alive(const UnitRef& u) const;
    double _fade() const;
};

}  // namespace qel
