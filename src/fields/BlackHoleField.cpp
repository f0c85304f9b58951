/*
 * Runs a lasting field that acts on two clocks. Each step bends shots through VoidPull and
 * advances the drawing phase; a turn start that does not end the field bites, digs and pulls, in
 * that order. turns_seen sets the core radius, so bite, dig and picture grow together. The damage
 * record of the bite comes from core_spell, and without one the digging and pulling still run.
 */
#include "fields/BlackHoleField.h"

#include <cmath>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "core/SpellLoader.h"
#include "fields/VoidPull.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/log/Log.h"

namespace qel {

namespace {
SpellPtr g_core;
bool g_core_set = false;
bool g_core_logged = false;
}  // namespace

SpellPtr BlackHoleField::core_spell() {
    // g_core_set is tested rather than g_core, so a null record given to set_core_spell also
    // overrides the content.
    if (g_core_set) return g_core;
    if (SpellLoader::content() && SpellLoader::exists(CORE_SPELL_PATH)) return SpellLoader::fetch(CORE_SPELL_PATH);
    if (!g_core_logged) {
        g_core_logged = true;
        Log::warn("FIELDS ", "black hole: the core damage record is missing; bites deal nothing");
    }
    return nullptr;
}

void BlackHoleField::set_core_spell(SpellPtr spell) {
    g_core = std::move(spell);
    g_core_set = true;
}

void BlackHoleField::begin() {
    if (game && game->terrain()) game->_dig_circle(centre, core_radius());
}

void BlackHoleField::step() {
    if (!game) return;
    VoidPull::bend(*game, centre, REACH, PULL);
    _phase += 1.0;
}

void BlackHoleField::turn_start(int seat) {
    // 1, 2.
    if (VoidPull::owner_turn_ends(owner_player, seat, turn_count, TURNS)) {
        end();
        return;
    }
    if (!game) return;
    // 3.
    ++turns_seen;
    // Read after the count went up: the first turn start works with 40, since 24 belongs to
    // begin().
    const double core = core_radius();
    // 4.
    if (const SpellPtr record = core_spell()) {
        for (const UnitRef& u : VoidPull::units(*game)) {
            if (!u.alive()) continue;
            // Half the unit's size widens the reach: with core 40 and size 32 it is bitten at a
            // distance below 56.
            if (DetMath::dist(u.position(), centre) >= core + u.size() / 2.0) continue;
            game->_apply_damage_to_entity(u, centre, core, *record, u, owner_player);
        }
    }
    // 5.
    if (game->terrain()) game->_dig_circle(centre, core);
    // 6. listed again: the bite may have killed some.
    VoidPull::pull_units(*game, centre, REACH, HOP * game->void_pull_boost(owner_player), HOP_TICKS);
}

void BlackHoleField::hash_own(std::vector<int64_t>& out) const {
    out.insert(out.end(), {game ? game->hash_key(owner_player) : -1, turn_count, turns_seen});
}

void BlackHoleField::on_draw(CanvasCommandList& canvas) {
    if (field_gone()) return;
    const float core = static_cast<float>(core_radius());
    const Color violet{0.55f, 0.25f, 0.85f, 1.0f};
    canvas.draw_circle(Vector2{}, core + 3.0f, Color{0.0f, 0.0f, 0.0f, 1.0f});
    canvas.draw_circle(Vector2{}, core + 1.0f, violet);
    canvas.draw_circle(Vector2{}, core - 1.0f, Color{0.03f, 0.0f, 0.05f, 1.0f});
    canvas.draw_arc(Vector2{}, core, 1.05f * 3.14159265f, 1.55f * 3.14159265f, 12, Color{0.9f, 0.8f, 1.0f, 0.8f}, 1.0f);
    const float speeds[3] = {0.03f, 0.022f, 0.014f};
    const int slots[3] = {10, 14, 18};
    const double phase = _phase;
    for (int ring = 0; ring < 3; ++ring) {
        const float r = core + 10.0f + 9.0f * static_cast<float>(ring);
        const float slot = 6.2831853f / static_cast<float>(slots[ring]);
        // Wrapped to one turn while still a double, so a large phase keeps its precision when
        // narrowed to float.
        const float turn = static_cast<float>(std::fmod(phase * speeds[ring], 6.283185307179586));
        for (int i = 0; i < slots[ring]; ++i) {
            // Leaves out every third dash, shifted by one per ring: ring 0 skips 0, 3, 6 and 9 of
            // its 10 slots.
            if ((i + ring) % 3 == 0) continue;
            const float a = turn + slot * static_cast<float>(i);
            canvas.draw_arc(Vector2{}, r, a, a + 0.6f * slot, 6, Color{violet.r, violet.g, violet.b, 0.6f}, 1.0f);
        }
    }
    canvas.draw_arc(Vector2{}, static_cast<float>(REACH), 0.0f, 6.2831853f, 96,
                    Color{violet.r, violet.g, violet.b, 0.12f}, 1.0f);
}

}  // namespace qel
