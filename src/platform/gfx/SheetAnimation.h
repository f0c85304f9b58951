#pragma once
// A sprite that steps through frames cut from a sheet: named animations
// ("default", "attack", "undead", ...), each with its frames, rate and
// whether it loops; a speed scale; a settable frame; `finished` once a
// non-looping animation has shown its last frame for its time. Wall time
// only, never the simulation's.

#include <map>
#include <string>
#include <vector>

#include "platform/gfx/SpriteNode.h"
#include "platform/scene/Signal.h"

namespace qel {

class SheetAnimation : public SpriteNode {
public:
    struct Animation {
        std::vector<Rect2> frames;
        double fps = 10.0;
        bool loop = true;
    };
    // A row of `count` frames of `size` cut left to right from (0, y); frames
    // beyond the sheet's width are left out.
    static std::vector<Rect2> strip(Vector2 sheet_size, Vector2 size, int count, float y = 0);

    explicit SheetAnimation(std::string name = "SheetAnimation");

    void add_animation(const std::string& name, Animation animation);
    bool has_animation(const std::string& name) const { return _animations.count(name) != 0; }
    // Starts an animation from its first frame; an unknown name logs and keeps the current one.
    bool play(const std::string& name);
    const std::string& animation() const { return _current; }
    void set_frame(int frame);
    int frame() const { return _frame; }
    int frame_count() const;
    double speed_scale = 1.0;
    bool playing() const { return _playing; }
    // Frees the node once a non-looping animation is done.
    bool free_when_finished = false;

    void advance(double dt);
    Signal<> finished;

protected:
    void on_process(double delta) override { advance(delta); }

private:
    void _show();

    std::map<std::string, Animation> _animations;
    std::string _current;
    int _frame = 0;
    double _time = 0;
    bool _playing = false;
};

}  // namespace qel
