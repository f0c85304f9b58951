/*
 * Runs two shots that do their own motion and contact tests, with monitoring switched off in
 * setup. MegaBoulderBehavior goes through _small_step, where _reflect turns it off whatever it
 * touches, until _crack makes it giant and the rest of tick takes over. Its age counts steps while
 * small, then contacts at 50 apiece once giant. MeteorBehavior spends its first step working out a
 * start point and then falls without changing course. Both leave through remove_silently, out of
 * the arena or after their last contact.
 */
#include "spells/stone/MegaBoulderBehavior.h"

#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "match/ShotEvents.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/Node2D.h"
#include "platform/gfx/TextureRegistry.h"
#include "spells/BehaviourPictures.h"
#include "spells/ChildLaunch.h"
#include "spells/DrawingRandom.h"
#include "spells/SpellAngles.h"
#include "spells/stone/RingContact.h"
#include "units/UnitMatch.h"

namespace qel {
namespace {

int64_t trunc64(double v) { return static_cast<int64_t>(std::trunc(v)); }

}  // namespace

// The boulder's own picture, centred on the shot (drawing only): the small
// rock's frame of the 32-pixel sheet, then the giant's picture once cracked.
class BoulderPicture : public Node2D {
public:
    static constexpr float SMALL_SIDE = 32.0f;
    static constexpr float SMALL_FRAME_X = 32.0f;

    BoulderPicture() : Node2D("BoulderPicture") {}

protected:
    void on_draw(CanvasCommandList& canvas) override {
        // Read from the shot it rides on: its behaviour may change under it.
        const auto* shot = dynamic_cast<const Projectile*>(parent());
        // Either cast can give null, for a parent that is no projectile or a shot now run by
        // another behaviour; nothing is drawn then.
        const auto* boulder = shot ? dynamic_cast<const MegaBoulderBehavior*>(shot->behavior_node.get()) : nullptr;
        if (!boulder) return;
        TextureDrawOptions o;
        o.filter = TextureFilter::NEAREST;
        if (!boulder->giant) {
            const TextureHandle sheet = BehaviourPictures::texture(MegaBoulderBehavior::SMALL_PICTURE);
            if (!sheet.valid()) return;
            const float h = SMALL_SIDE / 2.0f;
            canvas.draw_texture_rect_region(sheet, Rect2{-h, -h, SMALL_SIDE, SMALL_SIDE},
                                            Rect2{SMALL_FRAME_X, 0.0f, SMALL_SIDE, SMALL_SIDE}, o);
            return;
        }
        const TextureHandle giant = BehaviourPictures::texture(MegaBoulderBehavior::GIANT_PICTURE);
        if (!giant.valid()) return;
        const TextureRegistry& reg = TextureRegistry::shared();
        const float w = static_cast<float>(reg.width(giant)), h = static_cast<float>(reg.height(giant));
        canvas.draw_texture_rect(giant, Rect2{-w / 2.0f, -h / 2.0f, w, h}, o);
    }
};

void MegaBoulderBehavior::setup(Projectile& p) {
    p.monitoring = false;
    // The boulder draws itself: small, then giant once cracked.
    hides_sprite = true;
    p.add(std::make_unique<BoulderPicture>());
    if (!p.spell) return;
    // Copies are changed so that p.spell stays as cast, since it serves the giant's land contacts.
    // Without a record no blast is made, though contacts still count.
    _crack_record = std::make_shared<Spell>(*p.spell);
    _crack_record->damage_min = 12;
    _crack_record->damage_max = 25;
    _crack_record->explosion_radius = 12;
    _crack_record->min_dig_radius = 16;
    _unit_record = std::make_shared<Spell>(*p.spell);
    _unit_record->damage_min = 12;
    _unit_record->damage_max = 25;
}

void MegaBoulderBehavior::_blast(Projectile& p, const Spell& record, Point2 at) {
    ++blasts;
    RingContact::blast(p.game_ref, record, at);
}

void MegaBoulderBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    Point2 before = p.position;
    if (!giant) {
        ++age;
        // Only a crack on this very step falls through: the giant then makes its first move at
        // once, from where it cracked.
        if (_small_step(p) || !giant) return;
        before = p.position;
    }
    const PixelTerrain* t = p.map_ref.get();
    p.position = {p.position.x + p.vel_x, p.position.y + p.vel_y};
    if (RingContact::out_of_arena(t, p.position)) {
        p.remove_silently();
        return;
    }
    p.vel_y += GRAVITY;
    const RingContact::Hit c = RingContact::test(t, p.game_ref, p.position, GIANT_R);
    if (!c) return;
    // _crack left age at 50, so four contacts take it to 100, 150, 200 and 250, and only the last
    // is past LAST_AGE.
    age += CONTACT_AGE;
    const bool on_unit = !c.terrain;
    if (on_unit) {
        const Point2 d = RingContact::norm({c.at.x - p.position.x, c.at.y - p.position.y});
        const Point2 at{p.position.x + d.x * GIANT_R, p.position.y + d.y * GIANT_R};
        if (_unit_record) _blast(p, *_unit_record, at);
        // The side comes from the parity of the whole x after the move: at 301.7 the push is to
        // the right, at 300.2 to the left.
        p.vel_x += (trunc64(p.position.x) & 1) ? HOP : -HOP;
        p.vel_y -= HOP;
    } else if (p.spell) {
        _blast(p, *p.spell, c.at);
    }
    p.position = before;
    if (age > LAST_AGE) {
        p.remove_silently();
        return;
    }
    if (on_unit) {
        p.position.y -= UNIT_LIFT;
    } else {
        // Speed is halved in whole sixteenths: 5.0 becomes 80, shifts to 40 and comes back as
        // -2.5. The shift rounds down, so -3 sixteenths become -2 and leave as +2.
        p.vel_x = -static_cast<double>(static_cast<int64_t>(std::round(16.0 * p.vel_x)) >> 1) / 16.0;
        p.vel_y = -static_cast<double>(static_cast<int64_t>(std::round(16.0 * p.vel_y)) >> 1) / 16.0;
    }
}

bool MegaBoulderBehavior::_small_step(Projectile& p) {
    const PixelTerrain* t = p.map_ref.get();
    // For steps 1 to 24 the caster is left out of the contact tests, so a rock starting against it
    // does not bounce off it.
    const UnitRef skip = age < OWNER_SAFE_AGE ? p.owner_player : UnitRef{};
    const Point2 start = p.position;
    bool stuck = false;
    // Already touching something before the move: speed is dropped and the loop below gets one try
    // instead of five.
    if (RingContact::test(t, p.game_ref, start, SMALL_R, skip)) {
        stuck = true;
        p.vel_x = 0.0;
        p.vel_y = 0.0;
    }
    p.vel_y += GRAVITY;
    // Age alone does not crack the rock: one still rising at step 51 waits until it falls.
    if (p.vel_y > 0.0 && age > CRACK_AGE) {
        _crack(p);
        return false;
    }
    int contacts = 0;
    // Each try leaves from the same start with the velocity the last reflection gave, and the
    // first free spot is kept. Gravity counts twice in the tried spot, in vel_y and again here, so
    // a rock at rest tries 0.5 px lower.
    for (;;) {
        const Point2 q{start.x + p.vel_x, start.y + p.vel_y + GRAVITY};
        p.position = q;
        if (RingContact::out_of_arena(t, q)) {
            p.remove_silently();
            return true;
        }
        const RingContact::Hit c = RingContact::test(t, p.game_ref, q, SMALL_R, skip);
        if (!c) break;
        Point2 at = c.at;
        if (!c.terrain) {
            const Point2 d = RingContact::norm({c.at.x - q.x, c.at.y - q.y});
            at = {q.x + d.x * SMALL_R, q.y + d.y * SMALL_R};
        }
        _reflect(p, q, at);
        p.position = start;
        ++contacts;
        if (stuck || contacts == 5) break;
    }
    if (contacts == 5) {
        // Five blocked tries leave the rock at its start with speed halved in sixteenths: 3.1
        // gives 49, then 24, so 1.5.
        p.vel_x = static_cast<double>(trunc64(16.0 * p.vel_x) >> 1) / 16.0;
        p.vel_y = static_cast<double>(trunc64(16.0 * p.vel_y) >> 1) / 16.0;
    }
    return false;
}

// Splits the velocity into a part along the contact normal, held as a whole number of 256ths, and
// a tangent part that is kept. Falling at 4.0 onto ground straight below gives n (0, 1) and vn
// 1024, which becomes -512, so the rock leaves at -2.0.
void MegaBoulderBehavior::_reflect(Projectile& p, Point2 at, Point2 contact) {
    Point2 d{static_cast<double>(trunc64(at.x) - trunc64(contact.x)),
             static_cast<double>(trunc64(at.y) - trunc64(contact.y))};
    if (d.x == 0.0 && d.y == 0.0) d = {0.0, -1.0};
    Point2 n = RingContact::norm(d);
    n = {-n.x, -n.y};
    int64_t vn = trunc64((p.vel_x * n.x + p.vel_y * n.y) * 256.0);
    const Point2 tangent{p.vel_x - n.x * static_cast<double>(vn) / 256.0,
                         p.vel_y - n.y * static_cast<double>(vn) / 256.0};
    if (vn < 0) {
        n = {-n.x, -n.y};
        vn = -vn;
    }
    vn = -(vn >> 1);
    if (vn < -128) p._play_bounce_sound();
    p.vel_x = tangent.x + n.x * static_cast<double>(vn) / 256.0;
    p.vel_y = tangent.y + n.y * static_cast<double>(vn) / 256.0;
}

void MegaBoulderBehavior::_crack(Projectile& p) {
    if (_crack_record) _blast(p, *_crack_record, p.position);
    giant = true;
    p.vel_x *= 0.5;
    p.vel_y *= 0.5;
    // Setting age back to 50 gives a giant the same four contacts however late it cracked.
    age = CRACK_AGE;
    picture = GIANT_PICTURE;
}

MeteorBehavior::MeteorBehavior() : _dust(DrawingRandom::make()) {}

void MeteorBehavior::setup(Projectile& p) { p.monitoring = false; }

void MeteorBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    const double r1 = _dust.next_real(), r2 = _dust.next_real();
    ShotEvents::puff(p, PuffShown::STONE, Point2{p.position.x + 64.0 * r1 - 32.0, p.position.y + 64.0 * r2 - 32.0});
    if (!launched) {
        launched = true;
        Point2 target = p.aim_target_pos;
        if (target.is_none() || (target.x == 0.0 && target.y == 0.0)) target = p.position;
        // Steps needed to fall y + 480 px at GRAVITY, from s = t * t / 8. For a target at (301,
        // 520) that is 89; the odd x picks +6 per step, so the start x is 301 - 534 = -233, and 89
        // moves bring the meteor back over 301.
        const int64_t t = trunc64(DetMath::sqrt(std::max(0.0, (target.y + 480.0) * 8.0)));
        const int64_t vx16 = (trunc64(target.x) & 1) ? 96 : -96;
        p.position = {target.x - static_cast<double>(t * vx16 / 16), -544.0};
        p.vel_x = static_cast<double>(vx16 / 16);
        p.vel_y = 0.0;
        return;
    }
    const PixelTerrain* t = p.map_ref.get();
    p.position = {p.position.x + p.vel_x, p.position.y + p.vel_y};
    p.vel_y += GRAVITY;
    if (RingContact::out_of_arena(t, p.position)) {
        p.remove_silently();
        return;
    }
    const RingContact::Hit c = RingContact::test(t, p.game_ref, p.position, RADIUS);
    if (!c) return;
    ++contacts;
    const Point2 at = c.terrain ? c.at : Point2{(c.at.x + p.position.x) / 2.0, (c.at.y + p.position.y) / 2.0};
    Combat* game = p.game_ref;
    if (p.spell) RingContact::blast(game, *p.spell, at);
    if (game) {
        const SpellPtr pebble = ChildLaunch::record(PEBBLE);
        for (int i = 0; i < contacts / 2; ++i) {
            // Drawn before the record is checked, so the shared stream advances equally with or
            // without a pebble record. contacts / 2 gives 0 pebbles on the first contact, 1 on the
            // second and third, and 5 on the eleventh.
            const double a = game->match().shared_randf() * SpellAngles::TWO_PI;
            if (!pebble) continue;
            ChildLaunch::Child k;
            k.record = pebble;
            k.at = at;
            k.velocity = {PEBBLE_SPEED * DetMath::sin(a), PEBBLE_SPEED * DetMath::cos(a)};
            k.direction = {1.0, 0.0};
            k.power = 1.0;
            k.owner = p.owner_player;
            k.map = p.map_ref.get();
            if (ChildLaunch::launch(game, k, ChildLaunch::Register::SELF)) ++pebbles;
        }
    }
    if (contacts > LAST_CONTACT) p.remove_silently();
}

}  // namespace qel
