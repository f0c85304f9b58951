#pragma once
// The hook's chain: small squares along the line from the caster's aim
// origin to the hook and a disc at the hook; once the hook ends it stops
// following and fades out at 5 a second, then frees itself. Drawing only.

#include "combat/UnitRef.h"
#include "match/HoldScenery.h"
#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Projectile;

class HookChain : public Node2D, public HoldScenery {
public:
    static constexpr int Z = 6;
    HookChain(ObjectRef<Projectile> hook, UnitRef caster);
    void advance(double delta);
    void hold_frame(double delta) override { advance(delta); }
    float alpha() const { return _alpha; }
    // The line it holds (the caster's aim origin to the hook).
    void set_line(Vector2 from, Vector2 to) {
        _from = from;
        _to = to;
    }
    int links() const;

protected:
    void on_enter_tree() override;
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    ObjectRef<Projectile> _hook;
    UnitRef _caster;
    Vector2 _from, _to;
    float _alpha = 1.0f;
};

}  // namespace qel
