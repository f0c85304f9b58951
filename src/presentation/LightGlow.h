#pragma once
// The glow that the light glow behaviour plugs into a projectile: a steady
// bolt glow, a pulse that shrinks while it brightens and grows as it fades,
// or (orbit mode) a node in world space that sheds pairs of circling sparks
// around its source and outlives it until the last spark fades.
#include <deque>

#include "platform/scene/ObjectRef.h"
#include "presentation/FxNode.h"

namespace qel {

class LightGlow : public FxNode {
public:
    enum Mode : int { MODE_BOLT = 0, MODE_PULSE = 1, MODE_ORBIT = 2 };
    static constexpr int COUNTER_STEP = 12;
    static constexpr int SPARK_LIFE = 32;
    static constexpr float SPARK_RADIUS = 8.0f;
    static constexpr double SOURCE_PI = 3.14;

    LightGlow();
    int mode = MODE_BOLT;
    float radius = 16.0f;
    float core = 0.0f;
    int age = 0;
    ObjectRef<Node> source;

    // Orbit mode: the source's position this step and whether it still flies.
    void set_source(Vector2 world_pos, bool alive);
    struct Spark {
        Vector2 at;
        int age = 0;
    };
    const std::deque<Spark>& sparks() const { return _sparks; }
    void step();
    void advance(double delta) override;
    // Pulse brightness and radius at an age (intensity <= 1 draws nothing).
    static float pulse_radius(int age);
    static float pulse_intensity(int age);

protected:
    void on_enter_tree() override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    Vector2 _source_pos;
    bool _primed = false;
    bool _source_alive = false;
    int _counter = 0;
    std::deque<Spark> _sparks;
};

}  // namespace qel
