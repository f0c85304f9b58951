#include "presentation/HudPortrait.h"

#include "presentation/LayeredFigure.h"
#include "presentation/WendrelLook.h"

namespace qel {

namespace {

ClassicHud::Portrait::Piece piece_of(const SpriteNode& s, Rect2 rect) {
    return {s.texture(), rect, s.material(), s.filter()};
}

}  // namespace

std::optional<ClassicHud::Portrait> HudPortrait::of(const WendrelLook& look) {
    const SpriteNode* face = look.sprite(WendrelLook::HEAD);
    // The classic sprites keep their pictures while a layered look is worn.
    const bool classic_look = look.worn() && !look.worn()->original.empty();
    if (classic_look && look.portrait() && face && face->texture().valid() && look.part_scale() > 0) {
        // The face sprite draws its picture at the part scale; the holder
        // takes the picture at its own size (64 units across).
        ClassicHud::Portrait p;
        p.classic = true;
        const Vector2 own = face->drawn_rect().size * (1.0f / look.part_scale());
        p.pieces.push_back(piece_of(*face, Rect2{{0, 0}, own}));
        p.bounds = Rect2{{0, 0}, own};
        return p;
    }
    const LayeredFigure* figure = look.layered();
    if (!figure) return std::nullopt;
    ClassicHud::Portrait p;
    for (LayeredFigure::Part part :
         {LayeredFigure::NECK, LayeredFigure::FACE, LayeredFigure::MOUTH, LayeredFigure::HAT_HAIR}) {
        const SpriteNode* s = figure->sprite(part);
        if (!s || !s->texture().valid()) continue;
        // Where the piece stands on a figure facing right, whatever it shows now.
        const Rect2 drawn = s->drawn_rect();
        const Vector2 scale = s->scale();
        const Vector2 at = LayeredFigure::base_offset(part) + drawn.position * scale;
        const Rect2 rect{at, drawn.size * scale};
        p.bounds = p.pieces.empty() ? rect : p.bounds.merge(rect);
        p.pieces.push_back(piece_of(*s, rect));
    }
    if (p.pieces.empty()) return std::nullopt;
    return p;
}

}  // namespace qel
