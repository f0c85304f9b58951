#pragma once
// The living effect at the tip of three staff items: the orb (27, a pulsing
// disc circled by seven runes), the glow (28, a soft glow that sheds sparks
// into a world-space field) and the beam (29, light falling from the
// wendrel's own point of the sky whenever the sky above it is open).
// Cosmetic only, wall-clock time, private randomness.
//
// What it needs of the wendrel is the StaffWearer seam below.
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "platform/det/Pcg32.h"
#include "platform/gfx/Color.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/FxNode.h"

namespace qel {

class PixelTerrain;

class StaffWearer {
public:
    virtual ~StaffWearer() = default;
    virtual Vector2 staff_limb() const = 0;  // the staff-hand limb offset
    virtual float character_size() const = 0;
    virtual bool shown_facing_right() const = 0;
    virtual std::optional<Color> secondary_colour() const = 0;  // none without an outfit
    virtual bool wearer_visible() const = 0;
    virtual bool unseen() const = 0;  // hidden from the viewer by smoke or night
    virtual bool mounted() const = 0;
    virtual const PixelTerrain* terrain() const = 0;  // the mover's; null without one
    virtual int seat() const = 0;
    virtual Vector2 centre_world() const = 0;
    // The wendrel's parent (the match's unit layer): world-space fields go there.
    virtual Node* unit_layer() const = 0;
    virtual void set_staff_hand_visible_if_pictured() {}
};

class SparkField : public FxNode {
public:
    static constexpr int LIFE = 32;
    static constexpr int START_AGE = 16;
    SparkField();
    bool source_gone = false;
    bool local_space = false;
    void add(Vector2 at) { _sparks.push_back({at, START_AGE}); }
    std::size_t count() const { return _sparks.size(); }
    void advance(double delta) override;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    struct Spark {
        Vector2 at;
        int age;
    };
    std::vector<Spark> _sparks;
};

class BeamField : public FxNode {
public:
    static constexpr int DISC_R = 32;
    BeamField();
    bool source_gone = false;
    bool local_space = false;
    struct Beam {
        Vector2 sky;
        float h = 0, v = 0;
        Color colour;
        int age = 0;
    };
    void add(const Beam& b);
    void step();
    std::size_t count() const { return _beams.size(); }
    const std::vector<Beam>& beams() const { return _beams; }
    void advance(double delta) override;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    std::vector<Beam> _beams;
};

class StaffEffects : public Node2D {
public:
    static constexpr int ORB = 27;
    static constexpr int GLOW = 28;
    static constexpr int BEAM = 29;
    static constexpr int LOS_EVERY = 8;
    static constexpr double SOURCE_PI = 3.14;

    StaffEffects();
    // False (logged once, nothing kept) for any other item.
    bool setup(StaffWearer* wendrel, int item, bool preview = false);
    int item = 0;
    // The quarter-size rune pictures (a missing one draws one white pixel).
    std::function<TextureHandle(int)> rune_texture;

    Vector2 staff_tip() const;
    int tick() const { return _tick; }
    bool los_ok() const { return _los_ok; }
    int los_tests() const { return _los_tests; }
    SparkField* sparks() const { return _sparks.get(); }
    BeamField* beams() const { return _beams.get(); }
    void frame(double dt);
    // The line of sight from the seat's sky point to the wendrel's centre.
    bool sees_sky(Vector2 centre) const;

protected:
    void on_process(double delta) override { frame(delta); }
    void on_exit_tree() override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    void _step();
    void _shed_spark();
    void _try_beam();
    StaffWearer* _player = nullptr;  // the parent wendrel: lives as long as this child
    StepClock _clock;
    int _tick = 0;
    bool _preview = false;
    bool _los_ok = false;
    Vector2 _los_at{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    int _los_age = 0;
    int _los_tests = 0;
    ObjectRef<SparkField> _sparks;
    ObjectRef<BeamField> _beams;
    Node2D* _glow = nullptr;
    Pcg32 _rng;
};

}  // namespace qel
