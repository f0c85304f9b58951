// The fields' own pictures on a real screen in a real match: the choke
// cloud's gas, the static field's aura, the ring where a mark falls (gone
// after its life), the crosshair round a marked wendrel, the tether's line
// and the leaves of a nature's wrath column. Pixels are compared with the
// frame before each piece, at points where only that piece draws; the
// pictures are kept as test-output/lasting/*.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "LastingWindowMatch.h"
#include "combat/Projectile.h"
#include "fields/ChokeCloud.h"
#include "fields/MarkBehavior.h"
#include "fields/LeafField.h"
#include "fields/MarkSign.h"
#include "fields/NaturesWrathBehavior.h"
#include "fields/StaticField.h"
#include "fields/TetherBehavior.h"
#include "presentation/FleetingPiecesView.h"
#include "presentation/LastingPiecesView.h"
#include "core/SpellLoader.h"
#include "spells/SpellBehaviours.h"
#include "units/Creature.h"
#include "units/MinionMaker.h"
#include "units/Player.h"

namespace qel {
namespace {

using test::H;
using test::W;
using test::WindowMatch;

using Test = std::function<bool(Color8)>;

// Pixels between radii r0 and r1 of a screen point (only above it when
// `above`) that changed from `before` and pass `kind`, and how many were
// looked at.
struct Count {
    int hits = 0, seen = 0;
};
Count changed(const Image& before, const Image& after, Vector2 at, float r0, float r1, const Test& kind,
              bool above = false) {
    Count c;
    const int r = static_cast<int>(std::ceil(r1));
    for (int dy = -r; dy <= (above ? -1 : r); ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const float d2 = static_cast<float>(dx * dx + dy * dy);
            if (d2 < r0 * r0 || d2 > r1 * r1) continue;
            const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
            if (x < 0 || y < 0 || x >= W || y >= H) continue;
            ++c.seen;
            const Color8 a = before.get_pixel(x, y), b = after.get_pixel(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12 && kind(b)) ++c.hits;
        }
    return c;
}

bool red(Color8 c) { return c.r > 140 && c.r > c.g + 60 && c.r > c.b + 60; }
bool greenish(Color8 c) { return c.g > c.r && c.g > c.b + 20; }
bool bluish(Color8 c) { return c.b >= c.r && c.b + 10 >= c.g; }
bool violet(Color8 c) { return c.b > c.g + 10 && c.r > c.g; }
bool any(Color8) { return true; }

Projectile* still_shot(Combat& c, Point2 at, const UnitRef& owner, bool moved_by_behaviour = false) {
    auto spell = std::make_shared<Spell>();
    spell->behavior_owns_movement = moved_by_behaviour;
    Projectile* p = c._make_projectile(at);
    p->setup_with_spell(spell, Point2{1, 0}, 0, nullptr, owner);
    p->vel_x = 0.0;
    p->vel_y = 0.0;
    return p;
}

TEST(FleetingWindow, TheFieldsPicturesAreDrawnInAMatchOnScreen) {
    WindowMatch m;
    if (!m.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    Game& g = *m.screen->game();
    for (int i = 0; i < 900 && !(g.game_started() && g.turn_phase() == TurnPhase::MOVE); ++i) m.frames(1);
    ASSERT_TRUE(g.game_started() && g.turn_phase() == TurnPhase::MOVE);
    m.frames(120);  // the camera settles on the first wendrel
    Player& first = *g.player(0);
    Player& second = *g.player(1);
    const Point2 home = Point2::of(first.position);
    // The column and the gas on the side away from the second wendrel, the
    // static field on its side, the mark straight above.
    const double away = second.position.x > first.position.x ? -1.0 : 1.0;
    const Point2 gas_at{home.x + away * 330.0, home.y - 150.0};
    const Point2 static_at{home.x - away * 330.0, home.y - 190.0};
    const Point2 mark_at{home.x, home.y - 200.0};
    for (const Point2 p : {gas_at, static_at, mark_at}) {
        const Vector2 s = m.on_screen(p);
        ASSERT_TRUE(s.x > 130 && s.x < W - 130 && s.y > 100 && s.y < H - 100) << s.x << "," << s.y;
    }

    // The choke cloud's gas puffs over its middle.
    const Image before = m.shot("fleeting_before.png");
    auto gas = std::make_unique<ChokeCloud>();
    gas->place(gas_at);
    LastingField::add_to(m.combat(), std::move(gas));
    m.frames(30);
    const Image gassed = m.shot("gas.png");
    const Count gas_px = changed(before, gassed, m.on_screen(gas_at), 0, 45, greenish);
    EXPECT_GT(gas_px.hits, gas_px.seen / 3) << "yellow-green gas over the cloud's middle";

    // The static field's aura ring round its centre.
    auto aura = std::make_unique<StaticField>();
    aura->owner_player = UnitRef(&first);
    aura->place(static_at);
    LastingField::add_to(m.combat(), std::move(aura));
    m.frames(10);
    const Image charged = m.shot("static.png");
    const Count ring_px = changed(gassed, charged, m.on_screen(static_at), 100, 122, bluish);
    EXPECT_GT(ring_px.hits, ring_px.seen / 4) << "the aura's ring";
    const Count inside_px = changed(gassed, charged, m.on_screen(static_at), 0, 60, any);
    EXPECT_LT(inside_px.hits, inside_px.seen / 10) << "the aura's middle is clear";

    // A mark in the sky: its ring spreads, then is gone.
    Projectile* shot = still_shot(m.combat(), mark_at, UnitRef(&first));
    shot->aim_target_pos = mark_at;
    MarkBehavior().tick(*shot, 1.0 / 50.0);
    m.frames(17);
    const Image spreading = m.shot("mark_ring.png");
    // At 0.3 s the ring stands at 0.65 of its 128 px. Only its upper half is
    // looked at: the turn's arrow and the health label bob below it.
    const Count spread_px = changed(charged, spreading, m.on_screen(mark_at), 70, 96, red, true);
    EXPECT_GT(spread_px.hits, 80) << "the spreading ring";
    m.frames(42);
    const Image spent = m.shot("mark_ring_spent.png");
    const Count spent_px = changed(charged, spent, m.on_screen(mark_at), 40, 135, red, true);
    EXPECT_LT(spent_px.hits, 10) << "the ring is gone after its life";

    // The crosshair round a marked wendrel, for as long as the mark lasts.
    const Image unmarked = m.shot("unmarked.png");
    Projectile* brand = still_shot(m.combat(), home, UnitRef(&second));
    brand->aim_target_pos = home;
    MarkBehavior().tick(*brand, 1.0 / 50.0);
    ASSERT_NE(first.find_child("MarkSign"), nullptr);
    m.frames(60);  // the ring has passed; the sign stays
    const Image marked = m.shot("mark_sign.png");
    const Count sign_px = changed(unmarked, marked, m.on_screen(Point2::of(first.position)), 14, 34, red);
    EXPECT_GT(sign_px.hits, 40) << "the red crosshair round the wendrel";

    // The tether's line leaves the first wendrel toward the second.
    Projectile* tie = still_shot(m.combat(), Point2::of(second.position), UnitRef(&first));
    TetherBehavior().on_explode(*tie, Point2::of(second.position), 30.0);
    ASSERT_GT(first.tether_turns, 0);
    m.frames(5);
    const Image tied = m.shot("tether.png");
    const Vector2 from = m.on_screen(Point2::of(first.position));
    const Vector2 to = m.on_screen(Point2::of(second.position));
    const float len = std::hypot(to.x - from.x, to.y - from.y);
    int samples = 0, on_line = 0;
    for (float d = 50.0f; d < std::min(len - 50.0f, 400.0f); d += 10.0f) {
        const Vector2 at{from.x + (to.x - from.x) * d / len, from.y + (to.y - from.y) * d / len};
        if (at.x < 0 || at.y < 0 || at.x >= W || at.y >= H) break;
        ++samples;
        on_line += changed(marked, tied, at, 0, 4, violet).hits > 0 ? 1 : 0;
    }
    ASSERT_GT(samples, 5);
    EXPECT_GT(on_line, samples * 8 / 10) << "the violet line along the tether";

    // A nature's wrath column: leaves whirl up the column's axis.
    const double column_x = home.x + away * 120.0;
    const Image bare = m.shot("column_before.png");
    Projectile* column = still_shot(m.combat(), Point2{column_x, home.y - 100.0}, UnitRef(&first), true);
    column->behavior_node = std::make_unique<NaturesWrathBehavior>();
    column->behavior_node->setup(*column);
    // Its first step stands it; the idle match's freeze then goes on
    // emitting leaves through the column's hold work.
    auto* wrath = static_cast<NaturesWrathBehavior*>(column->behavior_node.get());
    wrath->tick(*column, 1.0 / 50.0);
    m.frames(40);
    ASSERT_NE(wrath->_field.get(), nullptr) << "the column stands";
    const auto* view = dynamic_cast<const LastingPiecesView*>(m.screen->find_child(LastingPiecesView::NAME));
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->fleeting().leaves_of(*wrath->_field.get()), 100u) << "the view plays the column's leaves";
    const Image leafy = m.shot("leaves.png");
    const Vector2 axis = m.on_screen(Point2{column_x, home.y - 150.0});
    int leaf_px = 0;
    for (int y = 110; y < static_cast<int>(axis.y); ++y)
        for (int x = static_cast<int>(axis.x) - 80; x <= static_cast<int>(axis.x) + 80; ++x) {
            if (x < 0 || x >= W) continue;
            const Color8 a = bare.get_pixel(x, y), b = leafy.get_pixel(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40 && greenish(b)) ++leaf_px;
        }
    EXPECT_GT(leaf_px, 200) << "green leaves along the column";
}

// How far the drawn figure round one unit matches the one round another:
// of the pixels within `r` of the first that differ from the empty frame,
// the share the second shows alike, mirrored when asked; the best of the
// second's places a pixel either side (a mirror's axis may fall between
// pixels).
double alike(const Image& before, const Image& after, Vector2 a, Vector2 b, int r, bool mirrored) {
    double best = 0.0;
    for (int shift = -1; shift <= 1; ++shift) {
        int figure = 0, same = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int ax = static_cast<int>(a.x) + dx, ay = static_cast<int>(a.y) + dy;
                const int bx = static_cast<int>(b.x) + (mirrored ? -dx : dx) + shift, by = static_cast<int>(b.y) + dy;
                const Color8 was = before.get_pixel(ax, ay), is = after.get_pixel(ax, ay);
                if (std::abs(was.r - is.r) + std::abs(was.g - is.g) + std::abs(was.b - is.b) < 40) continue;
                ++figure;
                const Color8 o = after.get_pixel(bx, by);
                if (std::abs(o.r - is.r) + std::abs(o.g - is.g) + std::abs(o.b - is.b) < 40) ++same;
            }
        if (figure > 0) best = std::max(best, static_cast<double>(same) / figure);
    }
    return best;
}

TEST(FleetingWindow, ADecoyWearsItsSeatsFigureMirroredAsItTurns) {
    WindowMatch m;
    if (!m.open()) GTEST_SKIP() << "no display or no OpenGL 3.3";
    SpellBehaviours::register_all();
    Game& g = *m.screen->game();
    for (int i = 0; i < 900 && !(g.game_started() && g.turn_phase() == TurnPhase::MOVE); ++i) m.frames(1);
    ASSERT_TRUE(g.game_started() && g.turn_phase() == TurnPhase::MOVE);
    m.frames(120);
    Player& first = *g.player(0);
    const SpellPtr decoy = SpellLoader::fetch("Spells/Book of Smoke/Spells/decoy");
    ASSERT_NE(decoy, nullptr);
    // In the sky beside the wendrel, where its figure can be told from the land.
    const Point2 beside{first.position.x + 70.0, first.position.y - 140.0};
    const Image empty = m.shot("decoy_before.png");
    Creature* d = MinionMaker::summon(g, g, decoy, 0, Vec2{static_cast<float>(beside.x), static_cast<float>(beside.y)});
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->has_tag("decoy_of"));
    d->mover.reset();  // held where it was summoned
    m.frames(3);
    const Image same_way = m.shot("decoy.png");
    const Vector2 at = m.on_screen(Point2::of(d->position));
    const Vector2 wendrel = m.on_screen(Point2::of(first.position));
    // The bubble round both is the same either way; the figure in it tells.
    const double as_is = alike(empty, same_way, at, wendrel, 15, false);
    EXPECT_GT(as_is, 0.8) << "the decoy shows the wendrel's figure";
    EXPECT_GT(as_is, alike(empty, same_way, at, wendrel, 15, true) + 0.1) << "as the wendrel stands";
    d->facing_right = !d->facing_right;
    m.frames(3);
    const Image turned = m.shot("decoy_turned.png");
    const double mirrored = alike(empty, turned, at, wendrel, 15, true);
    EXPECT_GT(mirrored, 0.8) << "turned, it shows the figure mirrored";
    EXPECT_GT(mirrored, alike(empty, turned, at, wendrel, 15, false) + 0.1) << "and no longer as it stands";
}

}  // namespace
}  // namespace qel
