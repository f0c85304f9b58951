/*
 * Turns a running match into the bundle of callbacks and plain values that the stages read. The
 * callbacks ask the game again at each call, while the plain values are copied once, when the
 * bundle is filled. The number the form callback returns is the one the colour and figure
 * callbacks take. Figures are built by recolouring the parts of an outfit record and making a
 * texture of each picture.
 */
#include "presentation/StageSource.h"

#include "match/Game.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/ClassicRecolour.h"
#include "presentation/OriginalFigure.h"
#include "ui/UiPictures.h"
#include "units/Outfit.h"
#include "units/Player.h"

namespace qel {

namespace {

// A null or empty picture gives a default handle, so callers need no check of their own before
// asking for a texture.
TextureHandle texture_of(const FigureParts::Picture& pic) {
    if (!pic || pic->empty()) return {};
    return TextureRegistry::shared().create(*pic);
}

// The stage figure of an outfit record's art and colours, from the menus'
// figure parts (one recolouring, one cache).
StageFigure figure_of(const nlohmann::json& original, const ClassicRecolour::Palette& palette) {
    const FigureParts parts =
        OriginalFigure::parts_of(original, {palette.primary, palette.secondary, palette.hair, palette.skin});
    StageFigure fig;
    for (std::string_view part : FigureParts::PIECES) {
        const TextureHandle t = texture_of(parts.piece(part));
        // A piece without a picture is left out of the list, so look pieces up by name and not by
        // position.
        if (t.valid()) fig.pieces.emplace_back(std::string(part), t);
    }
    if (const TextureHandle t = texture_of(parts.foot_back); t.valid()) fig.pieces.emplace_back("foot_back", t);
    if (const TextureHandle t = texture_of(parts.foot_front); t.valid()) fig.pieces.emplace_back("foot_front", t);
    // Mouths are added even when their handle is empty, which keeps each index equal to the index
    // in parts.mouths.
    for (const FigureParts::Picture& m : parts.mouths) fig.mouths.push_back(texture_of(m));
    fig.mouth_chosen = parts.mouth_chosen;
    // With no chosen mouth the first of the list stands in, so the list must hold at least one
    // entry.
    fig.mouth = fig.mouth_chosen ? texture_of(parts.mouth) : fig.mouths.front();
    fig.robe_index = parts.robe_index;
    fig.beard_index = parts.beard_index;
    return fig;
}

}  // namespace

StageSource StageSource::of(Game& g) {
    StageSource s;
    s.seats = g.seat_count();
    // The callbacks hold the game by reference, so the game must outlive every copy of this
    // source.
    s.has_wendrel = [&g](int seat) { return g.player(seat) != nullptr; };
    s.name = [&g](int seat) { return g.player_name(seat); };
    s.form = [&g](int seat) {
        const Player* p = g.player(seat);
        // Arcane is tested first: a seat for which both forms hold reports 1.
        if ((p && p->arcane_form) || g.forms().arcane_form_due(seat)) return 1;
        if ((p && p->flame_form) || (g.ports().services && g.ports().services->flame_form_due(g, seat))) return 2;
        return 0;
    };
    s.colour = [&g](int seat, int form) {
        if (form == 1) return Player::ARCANE_FORM_COLOUR;
        if (form == 2) return Player::FLAME_FORM_COLOUR;
        const Player* p = g.player(seat);
        return p ? p->player_color : Color::white();
    };
    s.figure = [&g](int seat, int form) {
        const Player* p = g.player(seat);
        nlohmann::json original = Outfit::ORIGINAL_DEFAULT();
        Outfit look;
        if (p && p->outfit) look = *p->outfit;
        // A form that is due but not yet entered shows that form's own look. Once the player is in
        // the form, the outfit they wear is used unchanged.
        if (form == 1 && !(p && p->arcane_form)) {
            look = Outfit::from_dict(Player::ARCANE_FORM_LOOK());
            // Emptying the record keeps the default art chosen above, so only the colours of the
            // arcane look take effect.
            look.original.clear();
        } else if (form == 2 && !(p && p->flame_form)) {
            if (const auto rec = g.flame_form_look()) look = Outfit::from_dict(*rec);
        }
        // A record that is not empty replaces the default whole; parts it does not name are not
        // filled in from the default.
        if (!look.original.empty()) {
            original = nlohmann::json::object();
            for (const auto& [part, index] : look.original) original[part] = index;
        }
        // Only a plain seat without a player gets the default palette; a form that is due has
        // colours of its own even when the player is missing.
        const ClassicRecolour::Palette palette =
            p || form != 0 ? ClassicRecolour::Palette::of(look.primary_color, look.secondary_color, look.hair_color,
                                                          look.skin_color)
                           : ClassicRecolour::Palette{};
        return figure_of(original, palette);
    };
    s.first_turn_seat = [&g] { return g.forms().first_turn_seat(); };
    s.book = [&g](int seat) {
        std::vector<std::pair<int, TextureHandle>> out;
        for (const SpellPtr& sp : g.loadout_of(seat)) {
            // Null entries are skipped, so a position in the result can be lower than the slot in
            // the loadout. A spell without an icon keeps its entry, with an empty handle.
            if (!sp) continue;
            out.emplace_back(static_cast<int>(sp->spell_id),
                             sp->icon ? UiPictures::texture(sp->icon.path) : TextureHandle{});
        }
        return out;
    };
    // These values are a snapshot: a later change in the match shows only after `of` is called
    // again.
    s.online = g.online();
    s.local_player_id = g.local_seat();
    s.team_mode = g.state().team_mode;
    s.player_teams = g.state().player_teams;
    s.sim_seed = g.setup().sim_seed;
    s.sim_frame = [&g] { return g.state().sim_frame; };
    s.turn_number = [&g] { return g.turns().number(); };
    s.release_hold = [&g] { g.end_intro_hold(); };
    return s;
}

}  // namespace qel
