/*
 * Draws the seats' familiars from the states that Familiars keeps, in one of four ways: a cell of
 * a shared strip sheet, six loose parts, plain circles, or the raven's own sheet. Strip familiars
 * wear their owner's colours, so the sheet is recoloured once per palette and the textures are
 * kept in a small cache that this node fills and releases. The familiars and owner callbacks are
 * asked anew in each draw. Movement comes from the familiars' draw counter, not from the frame
 * time.
 */
#include "presentation/FamiliarLooks.h"

#include <cmath>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "presentation/WendrelLook.h"
#include "units/Familiars.h"
#include "units/Player.h"

namespace qel {

namespace {

// Left, top, cell width and height, cells, ticks per cell, and whether a blank follows the last
// cell. The harpy loops in 8 * 10 = 80 ticks, the fungus in (13 + 1) * 10 = 140.
constexpr FamiliarLooks::Strip HARPY_STRIP{0, 0, 24, 24, 8, 10, false};
constexpr FamiliarLooks::Strip CHERUB_STRIP{0, 24, 32, 32, 6, 10, false};
constexpr FamiliarLooks::Strip TIME_BOOST_STRIP{0, 120, 32, 32, 17, 3, false};
constexpr FamiliarLooks::Strip FUNGUS_STRIP{0, 161, 32, 24, 13, 10, true};
constexpr FamiliarLooks::Strip STORM_CLOUD_STRIP{0, 185, 32, 20, 16, 10, true};
constexpr FamiliarLooks::Strip SOUL_JAR_STRIP{0, 206, 32, 32, 5, 10, false};

// Whether a key's familiar is drawn at all (Arcane Neutrality and none are not).
bool drawn_familiar(int f) {
    // Relies on the order of the ids in Familiars: those from 0 up to ARCANE are drawn, later ones
    // only when named here.
    return (f >= 0 && f < Familiars::ARCANE) || f == Familiars::VOID_ORB || f == Familiars::RAVEN;
}

bool white(const Color8& c) { return c.r == 255 && c.g == 255 && c.b == 255; }

// Alpha is set to 255 whatever the player's colour carries.
Color8 to8(Color c) {
    uint8_t v[4];
    c.to_rgba8(v);
    return {v[0], v[1], v[2], 255};
}

}  // namespace

const FamiliarLooks::Strip* FamiliarLooks::strip_of(int familiar) {
    switch (familiar) {
        case Familiars::HARPY: return &HARPY_STRIP;
        case Familiars::CHERUB: return &CHERUB_STRIP;
        case Familiars::TIME_BOOST: return &TIME_BOOST_STRIP;
        case Familiars::FUNGUS: return &FUNGUS_STRIP;
        case Familiars::STORM_CLOUD: return &STORM_CLOUD_STRIP;
        case Familiars::SOUL_JAR: return &SOUL_JAR_STRIP;
        default: return nullptr;
    }
}

const char* FamiliarLooks::parts_of(int familiar) {
    switch (familiar) {
        case Familiars::PET_ROCK: return "pet_rock";
        case Familiars::SEAHORSE: return "seahorse";
        case Familiars::FROST_SPRITE: return "frost_sprite";
        default: return nullptr;
    }
}

int FamiliarLooks::strip_frame(int familiar, int64_t draw_counter) {
    const Strip* s = strip_of(familiar);
    if (!s) return -1;
    // The blank counts as one more cell of the loop and comes back as -1, which on_draw takes as
    // nothing to draw.
    const int64_t n = s->frames + (s->blank_frame ? 1 : 0);
    // The second modulo keeps a negative counter in range. For the fungus, 135 gives cell 13, the
    // blank, and 140 starts again at 0.
    const int64_t k = ((draw_counter / s->ticks_per_frame) % n + n) % n;
    return k == s->frames ? -1 : static_cast<int>(k);
}

// The same blanks read off the simulation's counter. The numbers repeat the strips' cell counts
// and ticks, so a change there is needed here too. on_draw asks both clocks and hides the familiar
// when either is in its blank.
bool FamiliarLooks::sim_blank(int familiar, int64_t sim_counter) {
    if (familiar == Familiars::FUNGUS) return (sim_counter / 10) % 14 == 13;
    if (familiar == Familiars::STORM_CLOUD) return (sim_counter / 10) % 17 == 16;
    return false;
}

// The lift is subtracted from y, so -1 sets the jar and the fungus one pixel lower, without
// movement. For the others the integer division moves the sine once in 16 counts: counter 32 gives
// 4 * sin(2) = 3.6, cut to 3 px.
int FamiliarLooks::bob(int familiar, int64_t draw_counter) {
    if (familiar == Familiars::SOUL_JAR || familiar == Familiars::FUNGUS) return -1;
    return static_cast<int>(4.0 * std::sin(static_cast<double>(draw_counter / 16)));
}

FamiliarLooks::Limbs FamiliarLooks::limbs_of(const Player* owner, const WendrelLook* look, int64_t draw_counter) {
    Limbs l;
    if (!owner) return l;
    // In a standing tower the hands sway by the counter instead of following the figure, the glove
    // opposite the staff, and the feet are not moved. Counter 16 puts the staff at (7, -3) and the
    // glove at (-7, 3).
    if (owner->is_in_tower && owner->tower_hp > 0) {
        const float wx =
            static_cast<float>(static_cast<int>(4.0 * std::sin(static_cast<double>(draw_counter >> 3)) + 4.0));
        const float wy = static_cast<float>(static_cast<int>(4.0 * std::sin(static_cast<double>(draw_counter >> 2))));
        l.staff = {wx, wy};
        l.glove = {-wx, -wy};
        return l;
    }
    if (look) {
        l.staff = look->_limb_staff;
        l.glove = look->_limb_glove;
        l.back_foot = look->_limb_back_foot;
        l.front_foot = look->_limb_front_foot;
    }
    return l;
}

FamiliarLooks::FamiliarLooks(TextureRegistry& textures)
    : Node2D("FamiliarLooks"), _textures(textures), _pictures(textures) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

// The registry is held by reference and must outlive this node.
FamiliarLooks::~FamiliarLooks() {
    for (auto& [palette, t] : _baked) _textures.release(t);
}

void FamiliarLooks::on_process(double) { queue_redraw(); }

TextureHandle FamiliarLooks::_sheet_for(const ClassicRecolour::Palette& palette) {
    for (const auto& [p, t] : _baked)
        if (p == palette) return t;
    // Tried once only: a missing sheet would otherwise be read and warned about again on each
    // draw.
    if (!_sheet_tried) {
        _sheet_tried = true;
        const auto file = UserPaths::resolve(SHEET);
        ImageLimits limits;
        limits.max_width = MAX_SHEET_SIDE;
        limits.max_height = MAX_SHEET_SIDE;
        Image img = file.empty() ? Image() : ImageIO::load(file.string(), limits);
        if (img.empty()) Log::warn("LOOKS ", "no familiar sheet at ", SHEET, "; strip familiars are not drawn");
        else _sheet = std::move(img);
    }
    if (!_sheet) return {};
    // A few seats, a few colour sets: the oldest goes once there are more than seats.
    if (_baked.size() >= 12) {
        // Released before the entry goes, as the entry holds the handle. A palette dropped while
        // still worn is baked again when next asked for.
        _textures.release(_baked.front().second);
        _baked.erase(_baked.begin());
    }
    const TextureHandle t = _textures.create(ClassicRecolour::apply(*_sheet, palette, false));
    _baked.emplace_back(palette, t);
    return t;
}

// Picks a seat's colours: the worn palette, else shades of the player's colour. Without a wendrel
// the last colours stay, so the familiar does not change its look when its owner is gone.
ClassicRecolour::Palette FamiliarLooks::_colours(int key, const Owner& who) {
    ClassicRecolour::Palette p = _last_colours.count(key) ? _last_colours[key] : ClassicRecolour::Palette{};
    if (who.wendrel) {
        const ClassicRecolour::Palette worn = who.look ? who.look->palette() : ClassicRecolour::Palette{};
        // Four whites count as no colours chosen; one other colour is enough to use the worn set
        // as it is.
        if (!white(worn.primary) || !white(worn.secondary) || !white(worn.hair) || !white(worn.skin)) {
            p = worn;
        } else {
            const Color c = who.wendrel->player_color;
            p.primary = to8(c);
            // Secondary is darker and hair lighter than the player's colour: a channel of 0.4
            // becomes 0.26 and 0.4 + 0.6 * 0.45 = 0.67. Skin is not set here and keeps its earlier
            // value.
            p.secondary = to8(Color(c.r * 0.65f, c.g * 0.65f, c.b * 0.65f));
            p.hair = to8(Color(c.r + (1 - c.r) * 0.45f, c.g + (1 - c.g) * 0.45f, c.b + (1 - c.b) * 0.45f));
        }
    }
    _last_colours[key] = p;
    return p;
}

// Empty until a strip familiar of this key has got as far as being coloured, since only that path
// stores colours.
std::optional<ClassicRecolour::Palette> FamiliarLooks::palette_of(int key) const {
    auto it = _last_colours.find(key);
    if (it == _last_colours.end()) return std::nullopt;
    return it->second;
}

void FamiliarLooks::_draw_strip(CanvasCommandList& c, int familiar, Vector2 base, bool mirrored, int frame, int lift,
                                TextureHandle sheet) {
    // Only for a familiar with a strip; the pointer is not checked here, on_draw does that first.
    const Strip& s = *strip_of(familiar);
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    o.flip_h = mirrored;
    // The base is the bottom middle of the cell: a 32 px jar at (100, 200) with lift -1 has its
    // top left at (84, 169).
    const Rect2 at{Vector2{base.x - s.w / 2, base.y - s.h - lift},
                   Vector2{static_cast<float>(s.w), static_cast<float>(s.h)}};
    const Rect2 src{Vector2{static_cast<float>(s.x0 + frame * s.w), static_cast<float>(s.y0)},
                    Vector2{static_cast<float>(s.w), static_cast<float>(s.h)}};
    c.draw_texture_rect_region(sheet, at, src, o);
}

void FamiliarLooks::_draw_parts(CanvasCommandList& c, int familiar, Vector2 base, bool mirrored, const Limbs& limbs) {
    // Back to front: back hand, back foot, body, head (9 px up), front foot, front hand.
    const std::pair<int, Vector2> order[6] = {{5, limbs.staff}, {4, limbs.back_foot},  {3, {0, 0}},
                                              {2, {0, -9}},     {1, limbs.front_foot}, {0, limbs.glove}};
    const std::string dir = std::string(PARTS_DIR) + parts_of(familiar) + "/";
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    o.flip_h = mirrored;
    for (const auto& [picture, offset] : order) {
        const TextureHandle t = _pictures.get(dir + std::to_string(picture) + ".png");
        // A missing picture leaves out that part alone.
        if (!t.valid()) continue;
        const float w = static_cast<float>(_textures.width(t)), h = static_cast<float>(_textures.height(t));
        // Flipping the picture does not move it, so its place is mirrored below as well: with base
        // x 100, no offset and a 16 px part, 96 becomes 216 - 96 - 16 = 104.
        float x = base.x - 4 + offset.x;
        const float y = base.y - 24 + offset.y;
        // Mirrored about the line x = base x + 8.
        if (mirrored) x = 2 * (base.x + 8) - x - w;
        c.draw_texture_rect(t, Rect2{Vector2{x, y}, Vector2{w, h}}, o);
    }
}

void FamiliarLooks::_draw_void_orb(CanvasCommandList& c, Vector2 base, int lift) {
    // Rounded down to whole pixels, so the rings keep their shape while the orb bobs.
    const Vector2 at{std::floor(base.x), std::floor(base.y - 8 - lift)};
    auto rgb = [](int r, int g, int b) { return Color::from_rgba8(r, g, b); };
    // Each smaller circle covers the middle of the one before, so the order makes the picture; the
    // shifts by one pixel leave uneven rims that read as light and shade.
    c.draw_circle(at, 7, Color::black());
    c.draw_circle(at, 6, rgb(58, 40, 160));
    c.draw_circle(at + Vector2{-1, -1}, 5, rgb(92, 70, 230));
    c.draw_circle(at, 4, rgb(14, 10, 34));
    c.draw_circle(at + Vector2{1, 1}, 3, rgb(6, 4, 16));
    c.draw_rect(Rect2{at + Vector2{-4, -5}, Vector2{2, 1}}, rgb(240, 236, 255));
}

void FamiliarLooks::_draw_raven(CanvasCommandList& c, Vector2 base, bool mirrored, int lift, int64_t draw_counter) {
    const TextureHandle t = _pictures.get(RAVEN_SHEET);
    if (!t.valid()) return;
    // Four cells of eight ticks each: counter 20 gives cell 2.
    const int frame = static_cast<int>((draw_counter >> 3) % 4);
    const Vector2 centre{base.x, base.y - 8 - lift};
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    o.flip_h = mirrored;
    const float side = RAVEN_FRAME;
    c.draw_texture_rect_region(
        t, Rect2{Vector2{std::floor(centre.x - 14), std::floor(centre.y - 22)}, Vector2{side, side}},
        Rect2{Vector2{frame * side, 0}, Vector2{side, side}}, o);
}

void FamiliarLooks::on_draw(CanvasCommandList& c) {
    Familiars* fam = familiars ? familiars() : nullptr;
    if (!fam) return;
    const int64_t counter = fam->draw_counter;
    for (const Familiars::SeatState& s : fam->states()) {
        const int f = s.book;
        if (!drawn_familiar(f) || s.charge <= 0 || !s.anchor || !s.shown) continue;
        // A jar can hold some charge and still be at level 0, which shows nothing.
        if (f == Familiars::SOUL_JAR && Familiars::jar_level(s.charge) <= 0) continue;
        const Owner who = owner ? owner(s.key) : Owner{};
        // An unseen owner hides its familiar too, except for the soul jar.
        if (f != Familiars::SOUL_JAR && who.unseen) continue;
        // The figure's shown side goes before the wendrel's own, so the familiar turns along with
        // what is on screen. With neither it is not mirrored.
        const bool facing_left = who.look ? !who.look->shown_facing_right() : who.wendrel && !who.wendrel->facing_right;
        const bool mirrored = f != Familiars::SOUL_JAR && f != Familiars::VOID_ORB && facing_left;
        const Vector2 base{static_cast<float>(s.shown->x), static_cast<float>(s.shown->y)};
        const int lift = bob(f, counter);
        if (strip_of(f)) {
            const int frame = strip_frame(f, counter);
            // Left before the colours are looked up, so a blank moment bakes no sheet.
            if (frame < 0 || sim_blank(f, fam->sim_counter)) continue;
            const TextureHandle sheet = _sheet_for(_colours(s.key, who));
            if (sheet.valid()) _draw_strip(c, f, base, mirrored, frame, lift, sheet);
        } else if (parts_of(f)) {
            // No lift is passed: these familiars move by their owner's limbs instead of bobbing.
            _draw_parts(c, f, base, mirrored, limbs_of(who.wendrel, who.look, counter));
        } else if (f == Familiars::VOID_ORB) {
            _draw_void_orb(c, base, lift);
        } else if (f == Familiars::RAVEN) {
            _draw_raven(c, base, mirrored, lift, counter);
        }
    }
}

}  // namespace qel
