#pragma once
// A short animated puff that drifts and frees itself when its frames have
// played: the storm puffs under a flying unit (FlightPuff) and the wisps of
// the void form (VoidFormWisp). Their directions come from private
// generators, never from the match's shared sequence.
#include <string_view>

#include "presentation/FxNode.h"

namespace qel {

class DriftingPuff : public FxNode {
public:
    DriftingPuff(std::string name, std::string_view sheet, int frame_size, int frames, double fps, int z);
    Vector2 velocity;  // pixels per second
    int frame() const { return _frame; }
    void advance(double delta) override;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    std::string_view _sheet;
    int _size, _frames;
    double _fps, _time = 0.0;
    int _frame = 0;
};

class FlightPuff {
public:
    static constexpr std::string_view SHEET = "Spells/Puff sprite sheets/stormpuff.png";
    static constexpr int FRAME_COUNT = 8;
    static constexpr int FRAME_SIZE = 18;
    static constexpr double FPS = 12;
    static constexpr double VX_AMP = 1.0, VY_BIAS = 0.5, VY_AMP = 0.75;
    static constexpr double INTERVAL = 0.02;
    static constexpr int Z_INDEX = 5;
    static DriftingPuff* emit(Node* parent, Vector2 pos);
};

// A puff of fire drifting with the velocity it is given (the flame form's
// crown and melted shots).
class FirePuff {
public:
    static constexpr std::string_view SHEET = "Spells/Puff sprite sheets/flamepuff.png";
    static constexpr int FRAME_COUNT = 8;
    static constexpr int FRAME_SIZE = 16;
    static constexpr double FPS = 12;
    static constexpr int Z_INDEX = 6;
    // `velocity` in pixels per 1/50 s step.
    static DriftingPuff* emit(Node* parent, Vector2 pos, Vector2 velocity);
};

class VoidFormWisp {
public:
    static constexpr std::string_view SHEET = "Spells/Puff sprite sheets/voidpuff.png";
    static constexpr int FRAME_COUNT = 8;
    static constexpr int FRAME_SIZE = 16;
    static constexpr double FPS = 10;
    static constexpr double SPREAD = 0.5, SINK = 0.35;
    static constexpr double INTERVAL = 0.12;
    static constexpr int Z_INDEX = 1;
    static DriftingPuff* emit(Node* parent, Vector2 pos);
};

}  // namespace qel
