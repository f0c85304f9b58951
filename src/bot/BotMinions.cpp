// Options for the spells the seat's minions cast: melee strikes, whips, the
// kablam minion's own blast, straight breaths, lobbed arcane breaths and
// shocks. Each is built at once against the two foes and may become the best
// option; minion options never become the harmless fallback.

#include <algorithm>
#include <cmath>

#include "bot/BotPlayer.h"
#include "bot/BotSpecial.h"
#include "bot/BotThinking.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "combat/Projectile.h"
#include "match/Game.h"
#include "platform/scene/SceneTree.h"

namespace qel {

namespace {

double dist(Point2 a, Point2 b) { return DetMath::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// A zero vector stays zero instead of dividing by zero, so points built from it fall on the unit's
// own centre.
Point2 norm(Point2 v) {
    const double l = DetMath::sqrt(v.x * v.x + v.y * v.y);
    return l > 0.0 ? Point2{v.x / l, v.y / l} : Point2{0.0, 0.0};
}

// A throwaway spell that carries just the figures to be scored; its other fields keep their
// defaults.
Spell blast(int dmin, int dmax, double radius, double knock) {
    Spell s;
    s.damage_min = dmin;
    s.damage_max = dmax;
    s.explosion_radius = radius;
    s.knockback_force = knock;
    s.splash_damage = true;
    return s;
}

struct Strike {
    int id, damage;
    double radius, knock;
};
constexpr Strike STRIKES[] = {{137, 30, 64, 256}, {123, 30, 64, 256}, {138, 75, 64, 256}, {155, 50, 96, 64}};
constexpr double STRIKE_OUT = 14.0;
constexpr int BREATH = 129;
constexpr int KABLAM = 125;
constexpr double KABLAM_OUT = 30.0;
constexpr int VOLLEY = 148;
constexpr double VOLLEY_ARROW = 12.0;
constexpr double VOLLEY_TURNS = 2.0;
constexpr double VOLLEY_NEAR = 40.0;

}  // namespace

// The volley's markers join the "elf_targets" group of the match's tree.
std::vector<Point2> BotThinking::volley_markers(const Game& game) {
    std::vector<Point2> out;
    SceneTree* tree = game.tree();
    if (!tree) return out;
    for (Node* n : tree->nodes_in_group("elf_targets")) {
        // A marker is either a projectile or a creature; other nodes in the group are passed over.
        if (const auto* p = dynamic_cast<const Projectile*>(n)) out.push_back(p->position);
        else if (const auto* c = dynamic_cast<const Creature*>(n)) out.push_back(BotPlayer::centre(game, *c));
    }
    return out;
}

// Leaves the caster out, for blows that should not be scored against the minion that deals them.
std::vector<BotUnit> BotThinking::_others(const BotUnit& u) const {
    std::vector<BotUnit> out;
    for (const BotUnit& o : ctx.units)
        if (o.node.get() != u.node.get()) out.push_back(o);
    return out;
}

Point2 BotThinking::_clamp45(const Game& game, const Spell& spell, Point2 d) const {
    const Vec2 v = game.aim_clamp(&spell, DetMath::make(d.x, d.y));
    return {static_cast<double>(v.x), static_cast<double>(v.y)};
}

// Builds the option for one spell against one foe, by spell id. An unknown id, a foe out of range
// or a value not above zero gives nothing. The caller adds the unit, spell, slot, target and rank.
std::optional<BotOption> BotThinking::_minion_option(Game& game, const BotUnit& u, const Spell& spell, Point2 foe) {
    const Point2 c = u.pos;
    const int id = spell.spell_id;
    BotOption o;
    o.kind = "click";
    for (const Strike& s : STRIKES) {
        if (s.id != id) continue;
        if (dist(c, foe) > 260.0) return std::nullopt;
        const Point2 d = norm(_clamp45(game, spell, {foe.x - c.x, foe.y - c.y}));
        // The blow is centred 14 beyond the body's edge: 34 from the centre for a unit of size 40.
        const Point2 at{c.x + d.x * (u.size / 2.0 + STRIKE_OUT), c.y + d.y * (u.size / 2.0 + STRIKE_OUT)};
        const double v =
            BotEval::value(game, _bot.index, blast(s.damage, s.damage, s.radius, s.knock), at, "", ctx.units);
        if (v <= 0.0) return std::nullopt;
        // The click only gives a direction. Placed 3000 pixels out, its rounding to whole pixels
        // hardly turns the aim.
        o.point = {std::round(c.x + d.x * 3000.0), std::round(c.y + d.y * 3000.0)};
        o.land = at;
        o.value = v;
        return o;
    }
    if (id == 86 || id == 149) {
        if (dist(c, foe) > 170.0) return std::nullopt;
        const Point2 d = norm({foe.x - c.x, foe.y - c.y});
        const std::vector<BotUnit> others = _others(u);
        double v = 0.0;
        // Five weak links at 24, 48, 72, 96 and 120, then the stronger tip at 136. Their values
        // are summed, so a unit near several links counts several times.
        for (int k = 1; k <= 5; ++k)
            v += BotEval::value(game, _bot.index, blast(2, 5, 32, 64), {c.x + d.x * 24.0 * k, c.y + d.y * 24.0 * k}, "",
                                others);
        const Point2 tip{c.x + d.x * 136.0, c.y + d.y * 136.0};
        v += BotEval::value(game, _bot.index, blast(5, 10, 48, 128), tip, "", others);
        if (v <= 0.0) return std::nullopt;
        o.point = {std::round(c.x + d.x * 3000.0), std::round(c.y + d.y * 3000.0)};
        o.land = tip;
        o.value = v;
        return o;
    }
    if (id == KABLAM) {
        const Point2 d = norm({foe.x - c.x, foe.y - c.y});
        const Point2 at{c.x + d.x * KABLAM_OUT, c.y + d.y * KABLAM_OUT};
        // The blast sits 30 toward the foe, so a foe up to 120 from the minion's centre still
        // qualifies.
        if (dist(at, foe) > 90.0) return std::nullopt;
        // The minion is left out of the scored units and its loss is charged here instead: with 50
        // hp, the blast must be worth more than 30.
        const double v = BotEval::value(game, _bot.index, blast(37, 75, 80, 256), at, "", _others(u)) - 0.6 * u.hp;
        if (v <= 0.0) return std::nullopt;
        o.point = {std::round(c.x + d.x * 3000.0), std::round(c.y + d.y * 3000.0)};
        o.land = at;
        o.value = v;
        return o;
    }
    if (id == BREATH) {
        const PixelTerrain* t = game.pixel_terrain();
        if (!t) return std::nullopt;
        const Point2 d = norm(_clamp45(game, spell, {foe.x - c.x, foe.y - c.y}));
        // Starts 4 pixels outside the body, so the march does not begin inside the caster.
        Point2 p{c.x + d.x * (u.size / 2.0 + 4.0), c.y + d.y * (u.size / 2.0 + 4.0)};
        bool hit = false;
        for (int k = 0; k < 512 && !hit; ++k) {
            p = {p.x + d.x * 12.0, p.y + d.y * 12.0};
            // A breath that leaves these bounds will hit nothing worth scoring, so there is no
            // option. The margins let it pass a little outside the map first.
            if (p.x < -640.0 || p.x > t->width + 640.0 || p.y > t->height || p.y < -480.0) return std::nullopt;
            const int ix = static_cast<int>(std::floor(p.x)), iy = static_cast<int>(std::floor(p.y));
            if (t->is_solid(ix - 2, iy) || t->is_solid(ix + 2, iy) || t->is_solid(ix, iy - 2) ||
                t->is_solid(ix, iy + 2))
                hit = true;
            // The disc centred within a pixel of the caster is its own and must not stop the
            // breath; tower discs do not stop it either.
            for (const UnitMask::Body& b : ctx.discs)
                if (!b.tower && dist({b.cx, b.cy}, c) > 1.0 && dist({b.cx, b.cy}, p) <= b.r + 2.0) hit = true;
        }
        if (!hit) return std::nullopt;
        const double v = BotEval::value(game, _bot.index, spell, p, "", ctx.units);
        if (v <= 0.0) return std::nullopt;
        o.point = {std::round(c.x + d.x * 3000.0), std::round(c.y + d.y * 3000.0)};
        o.land = p;
        o.value = v;
        return o;
    }
    if (id == 127 || id == 128) {
        const PixelTerrain* t = game.pixel_terrain();
        if (!t) return std::nullopt;
        const BotShooter own{std::floor(c.x), std::floor(c.y), u.size / 2.0};
        std::optional<BotOption> best;
        for (double a : BotAim::angles_through(c, foe, 24.0, BotAim::GRAVITY)) {
            // Drops throws steeper than 45 degrees. The slack keeps one of exactly 45 from being
            // lost to rounding, while at 50 the sine 0.766 exceeds the cosine 0.643 and the throw
            // is skipped.
            if (std::fabs(DetMath::sin(a)) > std::fabs(DetMath::cos(a)) + 0.001) continue;
            const BotFlight f =
                BotAim::fly(*t, c, a, 24.0, ctx.discs, own, BotAim::contact_radius(&spell), BotAim::GRAVITY, &spell);
            if (f.hit.empty()) continue;
            const double v = BotEval::value(game, _bot.index, spell, f.land, f.hit, _others(u));
            // Of the angles that hit, the most valuable is kept, and the earlier one on a tie.
            if (v <= 0.0 || (best && v <= best->value)) continue;
            o.point = {std::round(c.x + DetMath::cos(a) * 3000.0), std::round(c.y + DetMath::sin(a) * 3000.0)};
            o.land = f.land;
            o.miss = dist(f.land, foe);
            o.value = v;
            best = o;
        }
        return best;
    }
    if (id == VOLLEY) {
        // A marker already within 40 of this foe means a volley is set on it, so no second one is
        // offered.
        for (const Point2& m : volley_markers(game))
            if (dist(m, foe) <= VOLLEY_NEAR) return std::nullopt;
        int elves = 0;
        for (const BotUnit& e : ctx.units) {
            const auto* elf = dynamic_cast<const Creature*>(e.node.get());
            // Counts the seat's units that know the volley and see the foe, not just the one
            // casting.
            if (!elf || e.owner != _bot.index) continue;
            const bool volleys = std::any_of(elf->get_creature_spells().begin(), elf->get_creature_spells().end(),
                                             [](const SpellPtr& s) { return s && s->spell_id == VOLLEY; });
            if (volleys && _bot.ground()._clear_line(game, e.pos, foe)) ++elves;
        }
        if (elves == 0) return std::nullopt;
        o.point = {std::round(foe.x), std::round(foe.y)};
        o.land = o.point;
        // A flat estimate instead of a scored blast: two elves in sight give 12 * 2 * 2 = 48. The
        // click is the foe's own place here, not a far point along a direction.
        o.value = VOLLEY_ARROW * elves * VOLLEY_TURNS;
        return o;
    }
    if (id == 36 || id == 126) {
        const auto fu = std::find_if(ctx.units.begin(), ctx.units.end(), [&](const BotUnit& x) {
            // Finds the foe's unit by exact position, so the point passed in must equal the stored
            // one to the last bit; a rounded point would find nothing.
            return x.wendrel && x.pos.x == foe.x && x.pos.y == foe.y;
        });
        if (fu == ctx.units.end()) return std::nullopt;
        UnitMask::Bodies without;
        // Takes the caster's own disc out before planning. Disc centres are compared with the
        // floored centre of the unit, within one pixel.
        for (const UnitMask::Body& b : ctx.discs)
            if (b.tower || dist({b.cx, b.cy}, {std::floor(c.x), std::floor(c.y)}) > 1.0) without.push_back(b);
        const BotPlan p = BotSpecial::shock_plan(game, _bot.index, c, *fu, without, ctx.units);
        if (!p.ok) return std::nullopt;
        o.point = p.point;
        o.land = p.land;
        o.value = p.value;
        return o;
    }
    return std::nullopt;
}

// Tries every ready spell of the seat's minions on each given foe and lets the results compete for
// the same best as the other options.
void BotThinking::_minion_options(Game& game, const std::vector<int>& foes) {
    for (Node* n : game.unit_control().owned_units(_bot.index)) {
        auto* m = dynamic_cast<Creature*>(n);
        if (!m || m->is_being_freed() || m->stunned() || m->get_creature_spells().empty()) continue;
        const auto me =
            std::find_if(ctx.units.begin(), ctx.units.end(), [&](const BotUnit& u) { return u.node.get() == m; });
        // A minion without an entry among the context's units has no position or size to aim from.
        if (me == ctx.units.end()) continue;
        for (const SpellPtr& spell : m->get_creature_spells()) {
            if (!spell) continue;
            // Cooldown and the cast rules are asked once per spell, before any flight or blast is
            // worked out for the foes.
            if (game.ports().services && game.ports().services->is_cooling_down(game, _bot.index, *spell)) continue;
            if (!game.cast_rules().refusal(spell.get(), m).empty()) continue;
            for (int f : foes) {
                const Player* foe = game.player(f);
                if (!foe) continue;
                std::optional<BotOption> o = _minion_option(game, *me, *spell, BotPlayer::centre(game, *foe));
                if (!o) continue;
                o->unit = ObjectRef<Node>(m);
                o->kind = "click";
                o->spell = spell;
                o->slot = -1;
                o->target = f;
                o->rank = o->value;
                // Only a strictly higher rank replaces the best, so on a tie the earlier option
                // stays, such as the first of several elves offering the same volley.
                if (!best || o->rank > best->rank) best = o;
            }
        }
    }
}

}  // namespace qel
