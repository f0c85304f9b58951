/*
 * Builds a unit's figure from its outfit and keeps it in step with the unit on each processed
 * frame. sync() calls apply_outfit() when the outfit, size, lich state or seat differs from what
 * was built, then updates position, adornments, tower, transformation and preview, and ends with
 * either the tower window or the open figure. Outfits without classic parts go to a LayeredFigure;
 * the others become recoloured textures held in _owned. The walk animation writes limb offsets,
 * which _place_original_limbs() combines with base places, facing and roll.
 */
#include "presentation/WendrelLook.h"

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/SpellLoader.h"
#include "core/TowerShape.h"
#include "presentation/LayeredFigure.h"
#include "presentation/LookPictures.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/OutfitAnimator.h"
#include "presentation/OutfitPictures.h"
#include "presentation/TowerPreview.h"
#include "presentation/TransformPicture.h"
#include "presentation/WendrelTower.h"

namespace qel {

namespace {

// The order is shared with _base in apply_outfit() and with d in _place_original_limbs(); the
// three must change together.
constexpr const char* SPRITE_NAMES[WendrelLook::PIECE_COUNT] = {"RightHand", "RightFoot", "Body",
                                                                "Face",      "LeftFoot",  "LeftHand"};

// A wendrel built without a record wears the new player's look.
const Outfit& fallback_outfit() {
    // Built once, so worn() keeps returning the same address and sync() does not take the fallback
    // for a new outfit on each frame.
    static const Outfit o = Outfit::from_dict(Outfit::new_player_dict());
    return o;
}

}  // namespace

// Null only when the player is gone, so code that has checked the player may dereference the
// result.
const Outfit* WendrelLook::worn() const {
    Player* p = _player.get();
    if (!p) return nullptr;
    return p->outfit ? p->outfit.get() : &fallback_outfit();
}

WendrelLook::WendrelLook(Player& player, TextureRegistry& textures)
    : Node2D("WendrelLook"), _player(&player), _textures(textures) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    // Pieces start hidden because they have no picture until apply_outfit() has run.
    for (int i = 0; i < PIECE_COUNT; ++i) {
        _sprites[i] = make_child<SpriteNode>(SPRITE_NAMES[i]);
        _sprites[i]->set_filter(TextureFilter::NEAREST);
        _sprites[i]->hide();
    }
    _tower = make_child<WendrelTower>(textures);
    _preview = make_child<TowerPreview>(textures);
}

WendrelLook::~WendrelLook() { _release(); }

void WendrelLook::_release() {
    for (TextureHandle t : _owned) _textures.release(t);
    // Emptied so that a later call, such as the destructor's, does not release the same handles
    // twice.
    _owned.clear();
}

const Image* WendrelLook::baked(Piece p) const { return _baked[p].empty() ? nullptr : &_baked[p]; }

void WendrelLook::_set_piece(Piece p, const std::shared_ptr<const Image>& picture) {
    SpriteNode* s = _sprites[p];
    if (!picture) {
        // The stored image must go too: sync() decides from it whether a piece is visible and
        // would show the sprite again.
        _baked[p] = Image();
        s->set_texture(TextureHandle{});
        s->hide();
        return;
    }
    const TextureHandle t = _bake(*picture, &_baked[p]);
    // Drawn at the piece's own size times the part scale, whatever resolution it was baked at.
    s->set_texture(t, Vector2{picture->width() * _scale, picture->height() * _scale});
    s->set_visible(t.valid());
}

TextureHandle WendrelLook::_bake(const Image& picture, Image* keep) {
    Image baked = ClassicRecolour::apply(picture, _palette, halve());
    const TextureHandle t = _textures.create(baked);
    if (t.valid()) _owned.push_back(t);
    // Moved out last, because the texture is created from the same pixels.
    if (keep) *keep = std::move(baked);
    return t;
}

void WendrelLook::_build_tracks(const std::vector<Outfit::Layer>& head) {
    // The old pictures are released with the rebuild: the old animator must not show them.
    if (OutfitAnimator* old = _animator.get()) {
        old->tracks.clear();
        old->queue_free();
    }
    _animator = nullptr;
    std::vector<OutfitAnimator::Track> tracks;
    int n = 1;
    // The head is one picture made of several layers, so the layer with the most frames sets the
    // count: layers of 1 and 4 frames give 4 baked heads.
    for (const Outfit::Layer& l : head) n = std::max(n, OutfitPictures::frame_count(l.part, l.index));
    if (n > 1) {
        OutfitAnimator::Track tr{_sprites[HEAD], {}, {}};
        for (int k = 0; k < n; ++k)
            if (auto pic = OutfitPictures::original_picture(OutfitPictures::framed(head, k))) {
                tr.pictures.push_back(_bake(*pic));
                tr.size = {pic->width() * _scale, pic->height() * _scale};
            }
        tracks.push_back(std::move(tr));
    }
    const Outfit& o = *worn();
    const std::pair<Piece, const char*> pieces[] = {{ROBE, "robe"}, {STAFF, "staff"}, {GLOVE, "glove"}};
    for (auto [piece, part] : pieces) {
        auto it = o.original.find(part);
        const int index = it == o.original.end() ? -1 : it->second;
        const int m = OutfitPictures::frame_count(part, index);
        // A part with one frame keeps the still texture that _set_piece() gave it and needs no
        // track.
        if (m <= 1) continue;
        OutfitAnimator::Track tr{_sprites[piece], {}, {}};
        for (int k = 0; k < m; ++k)
            if (auto pic = OutfitPictures::original_frame(part, index, k)) {
                tr.pictures.push_back(_bake(*pic));
                tr.size = {pic->width() * _scale, pic->height() * _scale};
            }
        tracks.push_back(std::move(tr));
    }
    if (tracks.empty()) return;
    auto* a = add(std::make_unique<OutfitAnimator>());
    a->tracks = std::move(tracks);
    _animator = a;
}

void WendrelLook::apply_outfit() {
    Player* p = _player.get();
    if (!p) return;
    _release();
    // These four values are what sync() compares. They are noted before the looks part ways, so a
    // layered figure counts as built too.
    _built_outfit = worn();
    _built_size = p->CHARACTER_SIZE;
    _built_lich = p->is_lich;
    _built_seat = p->player_index();
    // Starts the walk test from the current place, so movement from before the rebuild is not
    // taken for a step.
    _prev_anim_x = p->position.x;
    if (worn()->original.empty()) {
        // No classic parts: the layered look.
        for (SpriteNode* s : _sprites) s->hide();
        // Empty images keep the classic pieces hidden when sync() later sets their visibility.
        for (Image& b : _baked) b = Image();
        if (!_layered) _layered = make_child<LayeredFigure>(_textures);
        _layered->show();
        _layered->build(*worn());
        _layered->face(_shown_facing);
        queue_redraw();
        return;
    }
    if (_layered) _layered->hide();
    const Outfit& o = *worn();
    // Palette and scale come before the first piece, since _set_piece(), _build_tracks() and
    // _set_portrait() read them while baking or sizing.
    _palette = ClassicRecolour::Palette::of(o.primary_color, o.secondary_color, o.hair_color, o.skin_color);
    const float s = static_cast<float>(p->CHARACTER_SIZE);
    _scale = s / 64.0f;
    // Places for a figure facing right: at size 64 the glove is at x 16, the staff at x -16 and
    // the head at y -16. Facing left is mirrored when the limbs are placed.
    _base = {Vector2{s / 4, 0}, Vector2{0, 0}, Vector2{0, 0}, Vector2{0, -s / 4}, Vector2{0, 0}, Vector2{-s / 4, 0}};
    auto part = [&](const char* name) {
        auto it = o.original.find(name);
        return it == o.original.end() ? -1 : it->second;
    };
    std::vector<Outfit::Layer> layers;
    // A lich gets a single head layer in place of the outfit's. For others the seat is folded into
    // 0 to 5, negatives included: 8 gives 2, and -1 gives -1 + 6 = 5.
    if (p->is_lich) layers.push_back({"lich_head", 0, 16});
    else layers = Outfit::head_layers(OutfitPictures::parts_of(o), ((p->player_index() % 6) + 6) % 6);
    _set_piece(HEAD, OutfitPictures::original_picture(OutfitPictures::framed(layers)));
    _set_piece(ROBE, OutfitPictures::original_texture("robe", part("robe")));
    _set_piece(STAFF, OutfitPictures::original_texture("staff", part("staff")));
    _set_piece(GLOVE, OutfitPictures::original_texture("glove", part("glove")));
    _set_piece(FRONT_FOOT, OutfitPictures::original_texture("foot_front", 0));
    _set_piece(BACK_FOOT, OutfitPictures::original_texture("foot_back", 0));
    _build_tracks(layers);
    _set_portrait(layers);
    for (SpriteNode* sp : _sprites) sp->set_flip_h(!_shown_facing);
    // Rebuilt pieces start at rest for their size; the ticks move them from there.
    _apply(rest_pose(static_cast<int>(p->CHARACTER_SIZE)));
    _place_original_limbs();
    queue_redraw();
}

void WendrelLook::_set_portrait(const std::vector<Outfit::Layer>& layers) {
    // Made on the first classic build and hidden; later builds only exchange its picture.
    if (!_portrait) {
        _portrait = make_child<SpriteNode>("Portrait");
        _portrait->set_filter(TextureFilter::NEAREST);
        _portrait->set_scale({0.5f, 0.5f});
        _portrait->hide();
    }
    const auto head = OutfitPictures::original_picture(OutfitPictures::framed(layers), true);
    if (!head) {
        _portrait_pixels = Image();
        _portrait->set_texture(TextureHandle{});
        return;
    }
    // The portrait is shown at half size by its scale, so it keeps every pixel.
    _portrait_pixels = ClassicRecolour::apply(*head, _palette, false);
    const TextureHandle t = _textures.create(_portrait_pixels);
    if (t.valid()) _owned.push_back(t);
    _portrait->set_texture(t, Vector2{static_cast<float>(head->width()), static_cast<float>(head->height())});
}

void WendrelLook::_refresh_shown_facing() {
    Player* p = _player.get();
    if (!p) return;
    const bool hidden = p->phase == Player::Phase::AIM && p->is_active && turn_private && turn_private();
    // While the aim is private this keeps the last open value. A unit that faced right before and
    // turns left in private is still drawn facing right.
    if (!hidden) _held_facing = p->facing_right;
    bool wanted = p->facing_right;
    if (hidden) wanted = _held_facing;
    else if (p->phase == Player::Phase::AIM && p->ui_aim_on) wanted = p->ui_facing;
    // Flips and places depend only on the shown facing here, so an unchanged one needs no work.
    if (wanted == _shown_facing) return;
    _shown_facing = wanted;
    if (_layered && _layered->is_visible()) _layered->face(_shown_facing);
    for (SpriteNode* s : _sprites) s->set_flip_h(!_shown_facing);
    // Flipping a sprite mirrors its picture but not its place, so the limbs must be set again.
    _place_original_limbs();
}

void WendrelLook::_place_original_limbs() {
    Player* p = _player.get();
    const float sign = _shown_facing ? 1.0f : -1.0f;
    const Vector2 d[PIECE_COUNT] = {_limb_glove, _limb_back_foot, {0, 0}, {0, 0}, _limb_front_foot, _limb_staff};
    int staff = -1;
    if (const Outfit* o = p ? worn() : nullptr)
        if (auto it = o->original.find("staff"); it != o->original.end()) staff = it->second;
    // Only the rolling staff turns the figure; the angle changes sign with the facing so that the
    // roll is mirrored as well.
    const double angle = staff == ROLLING_STAFF ? (_shown_facing ? _roll : -_roll) : 0.0;
    const double ca = DetMath::cos(angle), sa = DetMath::sin(angle);
    for (int i = 0; i < PIECE_COUNT; ++i) {
        Vector2 at{(_base[i].x + d[i].x) * sign, _base[i].y + d[i].y};
        // Turns the place about the figure's origin by the same angle as the sprite itself, so the
        // pieces roll as one body. Both coordinates are computed from the old ones before the
        // assignment.
        if (angle != 0.0)
            at = Vector2{static_cast<float>(at.x * ca - at.y * sa), static_cast<float>(at.x * sa + at.y * ca)};
        _sprites[i]->set_position(at);
        _sprites[i]->set_rotation(static_cast<float>(angle));
    }
}

// Size 64 at phase 0 gives a = 16, c = 16 and n = 0: staff (8, 0), glove (-8, 0), back foot (0,
// -16) and front foot (0, 0). The sign of c picks the foot that is lifted, so the two are not off
// the ground together.
WendrelLook::Pose WendrelLook::pose(double p, int size) {
    const int a = size >> 2;
    const int c = static_cast<int>(DetMath::cos(p) * a);
    const int n = static_cast<int>(DetMath::sin(p) * a);
    auto v = [](int x, int y) { return Vector2{static_cast<float>(x), static_cast<float>(y)}; };
    return {v(c >> 1, n >> 2), v(-(c >> 1), -(n >> 2)), v(n, c > 0 ? -c : 0), v(-n, c < 0 ? c : 0)};
}

WendrelLook::Pose WendrelLook::rest_pose(int size) {
    // Keeps the sideways offsets of phase 0 and drops the heights. At size 64 the staff rests at
    // -16 + 8 = -8 and the glove at 16 - 8 = 8.
    Pose r = pose(0.0, size);
    r.staff.y = r.glove.y = r.back_foot.y = r.front_foot.y = 0;
    return r;
}

WendrelLook::Pose WendrelLook::airborne(const Pose& keep, int size, double vy) {
    const int half = size / 2;
    // At size 64 a vy of 1 gives v = -16, so the hands go to y 4 and the feet to -4. A vy of -3
    // would give 48, is cut to 32, and yields -8 and 8.
    const int v = std::clamp(static_cast<int>(vy * -16.0), -half, half);
    // Sideways offsets come from the pose passed in, so the stride freezes in the air.
    Pose r = keep;
    r.staff.y = r.glove.y = static_cast<float>(-(v >> 2));
    r.back_foot.y = r.front_foot.y = static_cast<float>(v >> 2);
    return r;
}

void WendrelLook::_apply(const Pose& p) {
    _limb_staff = p.staff;
    _limb_glove = p.glove;
    _limb_back_foot = p.back_foot;
    _limb_front_foot = p.front_foot;
}

void WendrelLook::_update_walk_animation(double step) {
    Player* p = _player.get();
    // In a tower or on a mount the offsets and phase stay as they were.
    if (!enable_walk_animation || use_placeholder_visuals || !p || p->is_in_tower || p->is_mounted) return;
    if (worn()->original.empty()) {
        const bool walking = (!p->mover || p->mover->on_ground) && std::abs(p->position.x - _prev_anim_x) > 0.05;
        if (walking) _prev_anim_x = p->position.x;
        if (_layered) _layered->walk(step, walking, p->CHARACTER_SIZE);
        return;
    }
    const int size = static_cast<int>(p->CHARACTER_SIZE);
    const bool on_ground = p->mover ? p->mover->on_ground : true;
    const bool moving = on_ground && std::abs(p->position.x - _prev_anim_x) > 0.05;
    // Moved on only when a step is counted, so slow movement adds up: at 0.02 a tick the third
    // tick reaches 0.06 and counts as walking.
    if (moving) _prev_anim_x = p->position.x;
    const bool airborne_now = p->mover && !p->mover->on_ground;
    int staff = -1;
    if (auto it = worn()->original.find("staff"); it != worn()->original.end()) staff = it->second;
    if (staff == ROLLING_STAFF) {
        // Rolls at 5 radians per second, 0.1 for a step of 0.02. Standing still or in flight mode
        // the angle shrinks by a tenth per 0.02 seconds; in an ordinary jump it is kept.
        if (moving) _roll = std::fmod(_roll + 0.1 * 50.0 * step, 6.28);
        else if (on_ground || (p->mover && p->mover->flight_mode)) _roll *= std::pow(0.9, 50.0 * step);
        _apply(rest_pose(size));
    } else if (moving) {
        walk_phase += WALK_PHASE_SPEED * step;
        if (walk_phase > 6.28) walk_phase -= 6.28;
        _apply(pose(walk_phase, size));
    } else if (!airborne_now) {
        // Reset so that the next walk begins from the first phase.
        walk_phase = 0;
        _apply(rest_pose(size));
    } else {
        // airborne_now implies a mover, so it can be read here. The current offsets go in as the
        // pose to keep.
        _apply(airborne({_limb_staff, _limb_glove, _limb_back_foot, _limb_front_foot}, size, p->mover->vel_y));
    }
    _place_original_limbs();
}

void WendrelLook::sync() {
    Player* p = _player.get();
    if (!p) {
        hide();
        return;
    }
    // The outfit is compared by address, so a change inside the same object is not noticed here
    // and needs a direct call of apply_outfit().
    if (worn() != _built_outfit || p->CHARACTER_SIZE != _built_size || p->is_lich != _built_lich ||
        p->player_index() != _built_seat)
        apply_outfit();
    // Drawn where the mover is between its last two steps, not at its tick position.
    p->update_draw_position(tick_fraction ? tick_fraction() : 0.0, TICK_RATE);
    // Read only after the update above, which refreshes it for this frame.
    const Vec2 at = p->draw_position;
    set_position({at.x, at.y});
    _adornments.follow(*p);
    _sync_tower(*p);
    _sync_transform(*p);
    const bool no_preview =
        p->tower_preview_width <= 0 || p->tower_preview_height <= 0 || (turn_private && turn_private());
    _preview->show(p->tower_preview_texture, p->tower_preview_valid, static_cast<float>(p->CHARACTER_SIZE), no_preview);
    // Ends here in a tower, because the facing and visibility steps below would undo the window's
    // own placement.
    if (p->is_in_tower) {
        _show_face_in_tower_window(p->tower_spell.get());
        queue_redraw();
        return;
    }
    if (_layered && !worn()->original.empty()) _layered->hide();
    else if (_layered) {
        // Needed because a tower without a picture hides the layered figure completely.
        _layered->show();
        _layered->out_of_window();
    }
    // Set only when the window code moved the classic pieces, so this runs once on leaving.
    if (_in_window) {
        // Out of the tower: back to the figure's own places and depths.
        _in_window = false;
        for (SpriteNode* sp : _sprites) {
            sp->set_z_index(0);
            sp->set_flip_h(!_shown_facing);
        }
        _place_original_limbs();
    }
    _refresh_shown_facing();
    // Brings back the pieces hidden by the window code and leaves out those without a picture.
    for (int i = 0; i < PIECE_COUNT; ++i) _sprites[i]->set_visible(!_baked[i].empty());
    queue_redraw();
}

float WendrelLook::_tower_size_layered(const Spell& spell) {
    return static_cast<float>(_textures.height(LookPictures::texture(_textures, spell.tower_sprite.path)));
}

float WendrelLook::_tower_size(const Spell& spell) {
    const TextureHandle t = LookPictures::texture(_textures, spell.tower_sprite.path);
    const float h = static_cast<float>(_textures.height(t));
    if (spell.spell_id != SANCTUARY_SPELL_ID) return h;
    // The shape's size is preferred when content is loaded and the size is positive. Failing that,
    // a picture 96 high counts as 96 + 64 = 160.
    if (const ContentDir* content = SpellLoader::content())
        if (TowerShapePtr shape = TowerShape::for_spell(&spell, *content); shape && shape->size > 0)
            return static_cast<float>(shape->size);
    return h + 64;
}

void WendrelLook::_show_face_in_tower_window(const Spell* spell) {
    Player* p = _player.get();
    // Everything is hidden first, so each early return below leaves no classic piece showing.
    for (SpriteNode* sp : _sprites) sp->hide();
    if (_layered && _layered->is_visible()) {
        // A missing spell or picture gives 0, which leads to the branch without a window.
        const float h = spell && spell->tower_sprite ? _tower_size_layered(*spell) : 0;
        if (h > 0 && p) {
            _layered->in_window({0, static_cast<float>(p->CHARACTER_SIZE) / 2 - h / 2}, p->facing_right);
        } else {
            // No window to look out of: the tower hides the whole figure.
            _layered->in_window({0, 0}, true);
            _layered->hide();
        }
        return;
    }
    if (!p || !spell || !spell->tower_sprite || worn()->original.empty()) return;
    if (!LookPictures::texture(_textures, spell->tower_sprite.path).valid()) return;
    _in_window = true;
    const bool whole = spell->spell_id == SANCTUARY_SPELL_ID;
    const float s = static_cast<float>(p->CHARACTER_SIZE);
    const float size = _tower_size(*spell);
    // Raises the pieces from the body's centre to the tower's, both standing on the same feet:
    // body 64 and size 160 give -(80 - 32) = -48.
    const Vector2 lift{0, -(size / 2 - s / 2)};
    const float k = whole ? (p->facing_right ? 1.0f : -1.0f) : -1.0f;
    for (int i = 0; i < PIECE_COUNT; ++i) {
        // An ordinary tower shows only the head; the sanctuary adds robe, staff and glove. Feet
        // stay hidden in both.
        const bool shown = i == HEAD || (whole && (i == ROBE || i == STAFF || i == GLOVE));
        if (!shown || _baked[i].empty()) continue;
        SpriteNode* sp = _sprites[i];
        // Uses the base places without limb offsets or roll, so a stride broken off on entering
        // does not shift the face.
        sp->set_position({_base[i].x * k + lift.x, _base[i].y + lift.y});
        sp->set_rotation(0);
        // An ordinary tower's window face always looks left.
        sp->set_flip_h(whole ? !p->facing_right : true);
        sp->set_z_index(WINDOW_Z);
        sp->show();
    }
}

void WendrelLook::on_process(double delta) {
    (void)delta;
    sync();
}

void WendrelLook::_sync_tower(Player& p) {
    const Spell* spell = p.is_in_tower ? p.tower_spell.get() : nullptr;
    if (!spell || !spell->tower_sprite) {
        _tower->hide_all();
        return;
    }
    uint8_t c[4];
    p.player_color.to_rgba8(c);
    // The player's colour is passed on with full alpha, whatever alpha it carries.
    _tower->show_for(*spell, static_cast<float>(p.CHARACTER_SIZE), Color8{c[0], c[1], c[2], 255});
}

void WendrelLook::_sync_transform(Player& p) {
    // Made once and kept: TransformPicture hides its own sprites when the visual goes away and
    // uses them again for the next. Whether it may show wings is fixed by the outfit worn at this
    // moment.
    if (!p.transform_visual || _transform) return;
    _transform = add(std::make_unique<TransformPicture>(p, _textures, !worn()->original.empty()));
}

bool WendrelLook::lacks_outfit_look() const {
    const Player* p = _player.get();
    if (!p || !p->outfit) return true;
    // Without classic parts, a picture for the body is enough to count as a look.
    return p->outfit->original.empty() && !p->outfit->pictures.count("body");
}

void WendrelLook::draw_placeholder(CanvasCommandList& c) const {
    const Player* p = _player.get();
    if (!p) return;
    const float s = static_cast<float>(p->CHARACTER_SIZE);
    const Color col = p->player_color;
    c.draw_circle({0, 0}, s / 2, col);
    c.draw_arc({0, 0}, s / 2, 0.0f, 6.2831853f, 33, Color(col.r * 0.7f, col.g * 0.7f, col.b * 0.7f, col.a), 2.0f);
    // Puts the eye on the side the figure faces: white at x 5 and pupil at 6, or -5 and -6 facing
    // left.
    const float k = _shown_facing ? 1.0f : -1.0f;
    c.draw_circle({5 * k, -4}, 2, Color::white());
    c.draw_circle({6 * k, -4}, 1, Color::black());
}

void WendrelLook::draw_overlays(CanvasCommandList& c) const {
    const Player* p = _player.get();
    if (!p) return;
    const float s = static_cast<float>(p->CHARACTER_SIZE);
    auto lightened = [](Color col, float f) {
        // Moves each channel part of the way to 1 and keeps alpha: 0.5 with f 0.2 becomes 0.6.
        return Color(col.r + (1 - col.r) * f, col.g + (1 - col.g) * f, col.b + (1 - col.b) * f, col.a);
    };
    if (use_placeholder_visuals && lacks_outfit_look()) draw_placeholder(c);
    // Draws a plain box only while no tower sprite is visible, 30 wide and 60 high where the spell
    // gives no positive size.
    if (p->is_in_tower && p->tower_spell && !(_tower->tower() && _tower->tower()->is_visible())) {
        const Spell& t = *p->tower_spell;
        const float tw = t.tower_width > 0 ? static_cast<float>(t.tower_width) : 30.0f;
        const float th = t.tower_height > 0 ? static_cast<float>(t.tower_height) : 60.0f;
        const Rect2 r{Vector2{-tw / 2, -th}, Vector2{tw, th}};
        c.draw_rect(r, lightened(p->tower_preview_color, 0.2f));
        c.draw_rect(r, lightened(p->tower_preview_color, 0.5f), false, 2.0f);
    }
    if (show_floor_debug) {
        const bool ground = p->mover && p->mover->on_ground;
        c.draw_line({-s / 2, s / 2 + 2}, {s / 2, s / 2 + 2}, ground ? Color(0, 1, 0) : Color(1, 0, 0), 2.0f);
    }
    // Stands in for the preview when there is a size but no picture path, since TowerPreview hides
    // itself then. A height of 80 at size 64 spans -48 to 32, ending at the feet.
    if (p->tower_preview_width > 0 && p->tower_preview_height > 0 && p->tower_preview_texture.empty()) {
        const float w = static_cast<float>(p->tower_preview_width), h = static_cast<float>(p->tower_preview_height);
        c.draw_rect(Rect2{Vector2{-w / 2, s / 2 - h}, Vector2{w, h}},
                    p->tower_preview_valid ? Color(0, 1, 0, 0.8f) : Color(1, 0, 0, 0.8f));
    }
}

void WendrelLook::on_draw(CanvasCommandList& c) {
    Player* p = _player.get();
    if (!p) return;
    if (!p->is_in_tower) {
        // One pixel wider than the body: size 64 gives a radius of 32.5. It is drawn before the
        // overlays so that they lie on top.
        const float r = static_cast<float>(p->CHARACTER_SIZE + 1) / 2.0f;
        c.draw_circle({0, 0}, r, p->player_color.with_alpha(DISC_ALPHA));
    }
    draw_overlays(c);
}

}  // namespace qel
