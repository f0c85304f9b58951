#pragma once
// A disc of 128 px in which shots stop dead and hang until the field ends,
// when they fly on from where they hung with the speed they had. The static
// ball leaves one standing where it blew up; the static shield puts one on
// its caster that moves with the caster and carries what it holds.

#include <vector>

#include "combat/Projectile.h"
#include "fields/LastingField.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class StaticField : public LastingField {
public:
    static constexpr double RADIUS = 128.0;
    static constexpr int TURNS_TO_EXPIRE = 3;
    static constexpr int AURA_FRAMES = 8;
    static constexpr int AURA_FRAME_PX = 128;
    static constexpr int COUNTER_STEP = 28;
    static constexpr float AURA_OPACITY = 64.0f / 256.0f;

    StaticField() : LastingField("StaticField") {
        add_to_group("hold_emitters");
        add_to_group("turn_start_listeners");
        add_to_group("static_fields");
        set_z_index(5);
    }

    UnitRef owner_player;
    bool follow_owner = false;
    const UnitRef* followed_unit() const override { return follow_owner ? &owner_player : nullptr; }
    int turn_count = 0;
    std::vector<ObjectRef<Projectile>> _held;
    bool _released = false;
    int _counter = 0;

    // Gives the held shots back and ends the field (once).
    void _release();
    // Whether a field could take the shot now.
    static bool freezable(const Projectile& p);
    // The aura frame shown: the counter moved on by the hold steps, in eighths.
    int aura_frame() const;

    bool sanctuary_release(Point2 at, double reach_sq) override;

    // The aura sheet (8 frames of 128 px in a row); without it the field is
    // not drawn and the rules run unchanged.
    static void set_aura_sheet(TextureHandle sheet) { _aura_sheet = sheet; }

protected:
    void step() override;
    void turn_start(int seat) override;
    void undo() override;
    int64_t kind_code() const override { return 1; }
    void hash_own(std::vector<int64_t>& out) const override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    void _follow();
    void _freeze_in_reach();

    static inline TextureHandle _aura_sheet{};
};

}  // namespace qel
