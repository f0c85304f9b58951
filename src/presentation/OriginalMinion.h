#pragma once
// The classic look of a minion: one row of square frames from its kind's
// sheet, placed at the minion's feet and mirrored by the facing it shows.
// "parts" sheets are cut into six limb pictures (back hand, back foot, body,
// head, front foot, front hand) recoloured with the owner's colours and moved
// by a walk at its own 50 Hz clock; dragon, pegasus and swarm sheets show one
// frame chosen by the phase. Melee swings move the front hand, the breath of
// a dragon rewinds the phase to its breath frames, and an armed water troll
// wobbles its head.
//
// Drawing only: its clock, the platform's sine and its private generator never
// reach the match. What a swing changes in the match (the minion's lunge
// offset) the minion does itself.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "core/Vec2.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"
#include "platform/image/Image.h"
#include "platform/scene/ObjectRef.h"
#include "presentation/ClassicRecolour.h"

namespace qel {

class Creature;
class SpriteNode;
class TextureRegistry;

class OriginalMinion : public Node2D {
public:
    static constexpr double TICK = 1.0 / 50.0;
    static constexpr double WALK_STEP = 0.4;
    static constexpr double HOVER_STEP = 0.1;
    static constexpr double FULL_TURN = 6.28;
    static constexpr int DEFAULT_SWING_AGES = 25;
    static constexpr int MAX_CATCH_UP = 10;
    // Sheets are one row of a few dozen frames at most.
    static constexpr int MAX_SHEET_SIDE = 4096;

    // The limb pictures of a "parts" sheet, in drawing order back to front.
    enum Limb { B = 0, CB, BB, I, Q, FB, LIMB_COUNT };
    static constexpr std::array<const char*, LIMB_COUNT> LIMB_NAMES{"B", "cb", "bb", "I", "Q", "fb"};

    // What one 50 Hz tick reads of the minion (taken from it by `step`).
    struct Motion {
        double x = 0.0;
        bool facing_right = true;
        bool flying = false;
        bool grounded = false;
        bool has_mover = false;
        double vertical_speed = 0.0;
        bool undead = false;
    };

    OriginalMinion(Creature& minion, TextureRegistry& textures);
    ~OriginalMinion() override;

    // Loads the sheet of `state` and builds the pictures; false (one logged
    // line, nothing drawn) when the sheet is missing, unreadable, of height 0
    // or narrower than high.
    bool setup(int state, std::string_view kind, const std::string& sheet_path,
               const std::optional<ClassicRecolour::Palette>& owner);
    // The same with a decoded sheet (tests, tools).
    bool setup_with(int state, std::string_view kind, const Image& sheet,
                    const std::optional<ClassicRecolour::Palette>& owner);
    // The owner's colours and the part frames again (turned undead, new owner).
    void refresh(const std::optional<ClassicRecolour::Palette>& owner);

    void attack() { _phase = -3.0; }
    void swing(Vec2 vector, int ages = DEFAULT_SWING_AGES);
    bool armed = false;

    // Adds the frame time and runs one tick per whole TICK, then lays out.
    void step(double delta);
    void step_with(double delta, const Motion& motion);
    void tick(const Motion& motion);
    void layout();

    int state() const { return _state; }
    const std::string& kind() const { return _kind; }
    int size() const { return _size; }
    int frames() const { return _frames; }
    int facing() const { return _facing; }
    double phase() const { return _phase; }
    int swing_age() const { return _swing_age; }
    double wobble() const { return _wobble; }
    int64_t ticks_run() const { return _frame_counter; }
    Vector2 limb_offset(Limb limb) const { return _offset[limb]; }
    // The frame each limb shows (parts) and the one frame (other kinds).
    int limb_frame(Limb limb) const { return _limb_frame[limb]; }
    int shown_frame() const { return _shown_frame; }
    // A limb's picture, none for other kinds (or a frame beyond the sheet).
    SpriteNode* limb(Limb limb) const { return _limbs[limb]; }
    SpriteNode* picture() const { return _single; }
    Node2D* mirror() const { return _mirror; }
    // The texture drawn (recoloured for "parts").
    TextureHandle texture() const { return _texture; }
    Motion motion_of_minion() const;

    // The displacement and turn (65536ths) of the front hand at swing age y.
    struct SwingPose {
        Vec2 displacement;
        int turn = 0;
        bool turns = false;
        Vector2 pivot;
    };
    static SwingPose swing_pose(int state, Vec2 vector, int age, int facing, int size);
    // The undead head frame rule.
    static int head_frame(int state, bool undead, int frames);

private:
    void _build_pictures();
    void _release_texture();
    void _part_frames();
    void _place_limb(Limb limb, Vector2 top_left, float turn_radians, Vector2 pivot);
    bool _undead() const;

    ObjectRef<Creature> _minion;
    TextureRegistry& _textures;
    Image _sheet;
    int _state = -1;
    std::string _kind;
    int _size = 32;
    int _frames = 0;
    int _facing = 1;
    double _phase = 0.0;
    double _acc = 0.0;
    double _prev_x = 0.0;
    bool _have_prev_x = false;
    int _creature_size = 32;
    std::array<Vector2, LIMB_COUNT> _offset{};
    std::array<int, LIMB_COUNT> _limb_frame{5, 4, 3, 2, 1, 0};
    int _shown_frame = 0;
    int _swing_age = -1;
    int _swing_length = DEFAULT_SWING_AGES;
    Vec2 _swing_vector;
    int64_t _frame_counter = 0;
    double _wobble = 0.0;
    std::mt19937 _rng{0x5eed1234u};
    TextureHandle _texture;
    bool _owns_texture = false;
    Node2D* _mirror = nullptr;
    std::array<SpriteNode*, LIMB_COUNT> _limbs{};
    SpriteNode* _single = nullptr;
    bool _ready = false;
};

}  // namespace qel
