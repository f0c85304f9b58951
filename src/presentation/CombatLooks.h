#pragma once
// What a cast leaves, drawn each frame from the combat side's records: the
// chain bolts, each fading over its own 0.3 s of frame time (so the fade
// runs on while the match is held), and the lasting effects' marks. It only
// reads the records.
#include <cstdint>
#include <map>
#include <utility>

#include "platform/gfx/Node2D.h"

namespace qel {

class Combat;

class CombatLooks : public Node2D {
public:
    // A bolt by the frame it was made and its first point: the records keep
    // only recent bolts, dropping the oldest first.
    using BoltKey = std::pair<std::int64_t, std::pair<double, double>>;

    static constexpr int Z = 10;
    static constexpr float LIGHTEN = 0.3f;
    explicit CombatLooks(const Combat& combat);
    void frame(double delta);
    // Bolts of the records younger than the fade (still drawn).
    std::size_t bolts_shown() const;

protected:
    void on_enter_tree() override;
    void on_process(double delta) override { frame(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    const Combat& _combat;
    std::map<BoltKey, double> _bolt_age;
};

}  // namespace qel
