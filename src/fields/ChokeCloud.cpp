/*
 * Keeps a cloud whose rules run on turn starts and whose picture runs on display time. begin lays
 * out puffs and bubbles once from a private generator; turn_start counts the owner's turns and
 * either ends the cloud or bites. advance_picture adds to _age, and on_draw derives the place and
 * frame of a sprite from _age and the fixed layout, so no motion state is stored. hash_own covers
 * owner, radius and turn counts, but neither _age nor the layout.
 */
#include "fields/ChokeCloud.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "fields/CloudLayout.h"
#include "platform/gfx/CanvasCommandList.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {
constexpr double TAU = 6.283185307179586;
}

Spell ChokeCloud::bite_record() {
    Spell s;
    s.damage_min = DAMAGE;
    s.damage_max = DAMAGE;
    s.terrain_damage = false;
    s.knockback_force = 0.0;
    s.spell_name = "Choking Gas";
    s.tags["ach_spell"] = ACH_SPELL;
    s.tags["gas"] = 1;
    return s;
}

void ChokeCloud::begin() {
    // The layout: private, from the whole-pixel centre.
    Pcg32 rng = CloudLayout::generator_at(centre, 2);
    // Radius 80 gives floor(6400 / 380) + 6 = 22 puffs, and from them 22 / 2 + 2 = 13 bubbles.
    const int n = static_cast<int>(std::floor(radius * radius / 380.0)) + 6;
    puffs.clear();
    for (int i = 0; i < n; ++i) {
        const double u = rng.next_real();
        const double v = rng.next_real();
        // The square root spreads the puffs evenly over the area; a plain u would crowd them at
        // the centre.
        const double d = radius * std::sqrt(u) * 0.9;
        const double a = TAU * v;
        Puff p;
        p.home_x = d * std::cos(a);
        p.home_y = d * std::sin(a) * 0.5 + 0.2 * radius;
        p.period = rng.range_real(1.6, 2.6);
        p.phase = static_cast<double>(i) / n;
        p.drift = rng.range_real(-6.0, 6.0);
        puffs.push_back(p);
    }
    bubbles.clear();
    for (int i = 0; i < n / 2 + 2; ++i) {
        Bubble b;
        b.x = rng.range_real(-0.7 * radius, 0.7 * radius);
        b.period = rng.range_real(0.9, 1.5);
        b.phase = rng.next_real();
        b.number = rng.next_u32();
        bubbles.push_back(b);
    }
}

void ChokeCloud::turn_start(int seat) {
    // With turns at 3, the owner's first two turn starts bite and the third ends the cloud before
    // _bite; other seats' turn starts bite without counting.
    if (owner_index >= 0 && seat == owner_index) {
        ++_turns_seen;
        if (_turns_seen >= turns) {
            end();
            return;
        }
    }
    _bite();
}

void ChokeCloud::_bite() {
    if (!game) return;
    const Spell record = bite_record();
    const double r2 = radius * radius;
    std::vector<UnitRef> units;
    const std::vector<Player*> players = game->players();
    for (size_t s = 0; s < players.size(); ++s) {
        Player* p = players[s];
        if (!p || game->match().player_dead(static_cast<int>(s))) continue;
        units.emplace_back(p);
    }
    for (Creature* c : game->creatures())
        if (c) units.emplace_back(c);
    for (const UnitRef& u : units) {
        if (!u.alive()) continue;
        const Point2 at = u.position();
        // Measured to the unit's position alone; unlike in the black hole's bite, its size adds
        // nothing.
        if (DetMath::dist2(at, centre) > r2) continue;
        game->_apply_damage_to_entity(u, at, 1.0, record, u, UnitRef{});
        // Logged whatever the pipeline did.
        if (Player* p = u.player()) game->_ach_hit(p->player_index(), owner_index, record, centre.x, false, DAMAGE);
    }
}

bool ChokeCloud::sanctuary_dispel(Point2 at, double reach) {
    // The two circles must overlap: with reach 50 and radius 80 the cloud goes below a distance of
    // 130, not at it.
    if (DetMath::dist(centre, at) >= reach + radius) return false;
    dispel();
    return true;
}

void ChokeCloud::hash_own(std::vector<int64_t>& out) const {
    out.insert(out.end(), {owner_index, bits(radius), turns, _turns_seen});
}

void ChokeCloud::advance_picture(double delta) {
    _age += delta;
    queue_redraw();
}

void ChokeCloud::on_draw(CanvasCommandList& canvas) {
    if (field_gone()) return;
    const double grow = std::min(1.0, 3.0 * _age);
    if (_gas_sheet.valid()) {
        TextureDrawOptions look;
        look.filter = TextureFilter::NEAREST;
        look.modulate = Color{1.0f, 1.0f, 1.0f, static_cast<float>(0.32 * grow)};
        for (const Puff& p : puffs) {
            double whole;
            // The whole part is dropped, so the puff repeats: age 1 with period 2 and phase 0.25
            // gives t = 0.75, frame 6, and at radius 80 a rise of 27 px.
            const double t = std::modf(_age / p.period + p.phase, &whole);
            const int frame = std::min(GAS_FRAMES - 1, static_cast<int>(8.0 * t));
            const float x = std::round(static_cast<float>(p.home_x + p.drift * t));
            const float y = std::round(static_cast<float>(p.home_y - 0.45 * radius * t));
            canvas.draw_texture_rect_region(_gas_sheet, Rect2{x - 32.0f, y - 32.0f, 64.0f, 64.0f},
                                            Rect2{frame * 32.0f, 0.0f, 32.0f, 32.0f}, look);
        }
    }
    if (_bubble_sheet.valid()) {
        TextureDrawOptions look;
        look.filter = TextureFilter::NEAREST;
        look.modulate = Color{1.0f, 1.0f, 1.0f, static_cast<float>(0.5 * grow)};
        for (const Bubble& b : bubbles) {
            double cycle;
            const double t = std::modf(_age / b.period + b.phase, &cycle);
            const int frame = std::min(BUBBLE_FRAMES - 1, static_cast<int>(6.0 * t));
            // Each new cycle moves the bubble sideways within -20 to 20: number 0 gives -20 in
            // cycle 0 and -14 in cycle 1, as 7919 % 41 is 6.
            const int64_t shift = (static_cast<int64_t>(b.number) + static_cast<int64_t>(cycle) * 7919) % 41 - 20;
            const float x = std::round(static_cast<float>(b.x + static_cast<double>(shift)));
            const float y = std::round(static_cast<float>(0.3 * radius - 0.6 * radius * t));
            canvas.draw_texture_rect_region(_bubble_sheet, Rect2{x - 16.0f, y - 16.0f, 32.0f, 32.0f},
                                            Rect2{frame * 16.0f, 0.0f, 16.0f, 16.0f}, look);
        }
    }
}

}  // namespace qel
