#pragma once
// Every charged familiar of a match, drawn beside its wendrel at the
// whole-pixel point the follow step gives its seat: six cut from strips of
// the familiar sheet and recoloured with the owner's colours, three put
// together from six part pictures that step with the owner's limbs, the Void
// Orb painted from discs and the Raven from a strip of its own.
//
// Drawing only: the drawing counter picks the frames (so familiars keep
// moving while the match is held), and nothing here is read by the match.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"
#include "presentation/ClassicRecolour.h"
#include "presentation/OwnedPictures.h"

namespace qel {

class Familiars;
class Player;
class TextureRegistry;
class WendrelLook;

class FamiliarLooks : public Node2D {
public:
    static constexpr const char* SHEET = "Spells/Familiars/Original/familiars.png";
    static constexpr const char* PARTS_DIR = "Spells/Familiars/Original/";
    static constexpr const char* RAVEN_SHEET = "Spells/Familiars/raven.png";
    static constexpr int RAVEN_FRAME = 28;
    // The sheet is a few hundred pixels a side; a far larger file is not one.
    static constexpr int MAX_SHEET_SIDE = 2048;

    // One strip of the familiar sheet: frame f is (x0 + f w, y0, w, h).
    struct Strip {
        int x0, y0, w, h, frames, ticks_per_frame;
        // The strip ends in a blank frame where the familiar is gone.
        bool blank_frame;
    };
    static const Strip* strip_of(int familiar);
    // The part pictures' folder name; null for a familiar not made of parts.
    static const char* parts_of(int familiar);

    // The frame a strip familiar shows at a drawing count; -1 for its blank frame.
    static int strip_frame(int familiar, int64_t draw_counter);
    // Whether the follow step's own frame is the blank one (Fungus, Storm Cloud).
    static bool sim_blank(int familiar, int64_t sim_counter);
    // Pixels the familiar is lifted (-1: one lower).
    static int bob(int familiar, int64_t draw_counter);

    // The owner's limb offsets a part familiar steps with.
    struct Limbs {
        Vector2 staff{4, 0}, glove{-4, 0}, back_foot{0, 0}, front_foot{0, 0};
    };
    static Limbs limbs_of(const Player* owner, const WendrelLook* look, int64_t draw_counter);

    // What the drawing reads of a seat's wendrel.
    struct Owner {
        const Player* wendrel = nullptr;
        const WendrelLook* look = nullptr;
        // Hidden from this machine's side (smoke, night).
        bool unseen = false;
    };

    FamiliarLooks(TextureRegistry& textures);
    ~FamiliarLooks() override;

    std::function<Familiars*()> familiars;
    std::function<Owner(int key)> owner;

    // The colours a seat's strip familiar wears now.
    std::optional<ClassicRecolour::Palette> palette_of(int key) const;

protected:
    void on_draw(CanvasCommandList& c) override;
    void on_process(double delta) override;

private:
    TextureHandle _sheet_for(const ClassicRecolour::Palette& palette);
    ClassicRecolour::Palette _colours(int key, const Owner& who);
    void _draw_strip(CanvasCommandList& c, int familiar, Vector2 base, bool mirrored, int frame, int lift,
                     TextureHandle sheet);
    void _draw_parts(CanvasCommandList& c, int familiar, Vector2 base, bool mirrored, const Limbs& limbs);
    void _draw_void_orb(CanvasCommandList& c, Vector2 base, int lift);
    void _draw_raven(CanvasCommandList& c, Vector2 base, bool mirrored, int lift, int64_t draw_counter);

    TextureRegistry& _textures;
    OwnedPictures _pictures;
    bool _sheet_tried = false;
    std::optional<Image> _sheet;
    std::vector<std::pair<ClassicRecolour::Palette, TextureHandle>> _baked;
    std::map<int, ClassicRecolour::Palette> _last_colours;
};

}  // namespace qel
