/*
 * Runs a timetable of shipped spells in a three-seat match and hashes shots and hit points each
 * tick, with the shape of the land added once at the end. Three local helpers do the casting: cast
 * sends a single shot from a unit, emitter starts an overhead emitter for a seat, and fan fires
 * five fireballs. An entry acts before the match is stepped, so its effects can already be in the
 * hash of the same tick. Behaviours and forms are registered before the match is made, and the
 * static registries and caches are emptied once it is gone.
 */
#include "EmittersProbe.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "combat/Silhouette.h"
#include "core/BehaviorRegistry.h"
#include "core/DetMath.h"
#include "core/FolderContentDir.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "platform/det/DetHasher.h"
#include "ProbeArena.h"
#include "forms/FormsInstall.h"
#include "spells/SpellBehaviours.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "ProbeRules.h"

namespace qel {
namespace {

int64_t sixteenths(double v) { return static_cast<int64_t>(std::floor(v * 16.0)); }

SpellPtr record(const char* path) { return SpellLoader::fetch(std::string("Spells/") + path); }

SpellPtr minion(const char* name, int type, int hp, int size) {
    auto s = std::make_shared<Spell>();
    s->spell_name = name;
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_hp = hp;
    s->creature_size = size;
    return s;
}

// Built on the first call and handed out by reference, so the 1950 ticks of this probe share one
// sample.
const nlohmann::json& idle() {
    static const nlohmann::json sample = nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()});
    return sample;
}

}  // namespace

uint64_t probe_emitters(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Silhouette::clear_caches();
    // Cleared first, so that nothing registered earlier in the process is mixed with the set
    // installed here.
    BehaviorRegistry::clear();
    SpellBehaviours::register_all();
    FormsInstall::install();
    DetHasher h;
    h.begin_list();
    {
        CombatMatch m(rolling_probe_arena(1400, 640, 6262, 90, Color8{110, 96, 72, 255}), 7373, probe_rules());
        for (float x : {200.0f, 640.0f, 1080.0f}) m.add_player(Vec2{x, 0.0f});
        m.give_control(0);
        for (int i = 0; i < 90; ++i) m.tick(idle());
        Combat& c = m.combat();
        // Handles, not pointers: a minion may die before its next cast.
        const UnitRef golem(m.summon(minion("Summon Rock Golem", 2, 120, 48), 1, Vec2{600.0f, 60.0f}));
        const UnitRef dwarf(m.summon(minion("Summon Dwarf", 1, 60, 32), 2, Vec2{1000.0f, 60.0f}));
        const UnitRef knight(m.summon(minion("Summon Dark Knight", 7, 90, 32), 0, Vec2{260.0f, 60.0f}));
        // Together with the 90 ticks before the summons, 150 ticks pass unhashed before the
        // timetable starts at 0.
        for (int i = 0; i < 60; ++i) m.tick(idle());

        // Shots aimed from a unit with a behaviour's record, as a plain cast.
        const auto cast = [&](const char* path, const UnitRef& from, Point2 v, Point2 aim = Point2::none()) {
            const SpellPtr s = record(path);
            // A missing record or a caster that has died skips the cast quietly; the timetable
            // goes on and only the hash shows it.
            if (!s || !from.alive()) return;
            Projectile* p = c._make_projectile(from.position());
            if (!p) return;
            // The direction and power given here are the same for every cast. The shot's own
            // velocity is written straight after, and must stay below this call so that setup
            // cannot overwrite it.
            p->setup_with_spell(s, {1.0, 0.0}, 1.0, m.terrain(), from);
            p->vel_x = v.x;
            p->vel_y = v.y;
            p->game_ref = &c;
            p->aim_target_pos = aim;
            // The combat reference and the aim point are filled in before the shot is handed over,
            // so the handler sees them complete.
            c._on_carpet_bomb_dropped(p);
            // Children take the same way into combat as their parent. The captured combat belongs
            // to the match, which outlives this helper.
            p->child_projectile_spawned.connect([&c](Projectile* k) { c._on_carpet_bomb_dropped(k); });
        };
        const auto emitter = [&](const char* path, int seat, double x) {
            if (SpellPtr s = record(path))
                if (Player* w = m.player(seat)) c.storms._spawn_overhead_emitter(seat, UnitRef(w), s, x);
        };
        const auto fan = [&](int seat) {
            Player* w = m.player(seat);
            const SpellPtr s = record("Book of Flame/Spells/fireball");
            if (!w || !s) return;
            m.spell = s;
            for (int i = 0; i < 5; ++i) {
                // Gives -0.5, -1.0, -1.5, -2.0 and -2.5 radians, a spread over the upper half
                // circle from right to left.
                const double a = -0.5 - 0.5 * i;
                c._spawn_single_projectile(Point2{w->position.x, w->position.y - 24.0},
                                           Point2{DetMath::cos(a), DetMath::sin(a)}, 700.0, UnitRef(w), seat);
            }
        };

        for (int tick = 0; tick < 1800; ++tick) {
            // The tick numbers are part of the result. Some are close on purpose of overlap: the
            // fan at 40 flies ten ticks after the blizzard starts at 30.
            switch (tick) {
                case 0: emitter("Book of Storm/Spells/storm", 0, 700.0); break;
                case 30: emitter("Book of Frost/Spells/blizzard", 1, 500.0); break;
                case 40: fan(2); break;
                case 60: emitter("Book of Seas/Spells/maelstrom", 2, 900.0); break;
                case 90: emitter("Book of Seas/Spells/deluge", 0, 640.0); break;
                case 120: cast("Book of Stone/Spells/golem_wallop", golem, {4, 0}); break;
                // The velocity is left at its default here and an aim point is given instead;
                // casts without a fourth argument carry Point2::none().
                case 130: cast("Book of Stone/Spells/dig_charge", dwarf, {}, {800, 500}); break;
                case 140: cast("Book of Undardark/Spells/charge", knight, {}, {700, 300}); break;
                case 200: cast("Book of Storm/Spells/conductor_rod", UnitRef(m.player(1)), {3, -6}); break;
                case 230: cast("Book of Stone/Spells/fissure", UnitRef(m.player(2)), {}, {420, 0}); break;
                case 260: fan(0); break;
                case 300: cast("Book of Smoke/Spells/backstab", UnitRef(m.player(1)), {-4, 0}); break;
                case 330: emitter("Book of Seas/Spells/monsoon", 1, 300.0); break;
                case 360: emitter("Book of Overlight/Spells/rising_star", 2, 1100.0); break;
                case 420: cast("Book of Smoke/Spells/shadow_rain", UnitRef(m.player(0)), {}, {640, 300}); break;
                case 450: cast("Book of Nature/Spells/vine_whip", UnitRef(m.player(2)), {-6, -1}); break;
                case 480: cast("Book of Stone/Spells/kablam", golem, {3, 0}); break;
                case 520: cast("Book of Arcane/Spells/arcane_bomb", UnitRef(m.player(0)), {5, -6}, {900, 300}); break;
                case 900: cast("Book of Seas/Spells/oceans_fury", UnitRef(m.player(2)), {}); break;
                default: break;
            }
            // Goes through the seats in ascending order and before the step, so what a storm does
            // on waking belongs to this same tick.
            if (tick == 400 || tick == 800 || tick == 1200 || tick == 1500)
                for (int seat = 0; seat < m.seat_count(); ++seat) c.storms._reactivate_storms(seat);
            m.tick(idle());
            // Shots are hashed in list order with no count or id, so one shot more or less shifts
            // all values that follow it in the stream.
            for (const Projectile* p : c.shots()) {
                h.add_int(sixteenths(p->position.x));
                h.add_int(sixteenths(p->position.y));
            }
            for (int seat = 0; seat < m.seat_count(); ++seat) h.add_int(m.player(seat)->hp);
            for (const Creature* k : c.creatures()) h.add_int(k->creature_hp);
        }
        if (const PixelTerrain* t = m.terrain()) {
            // The land gets a hasher of its own, which turns 1400 by 640 cells, 896,000 in all,
            // into one value for the main hash. Cells are read row by row, and that order counts.
            DetHasher land;
            for (int y = 0; y < t->height; ++y)
                for (int x = 0; x < t->width; ++x) land.add_int(t->is_solid(x, y) ? 1 : 0);
            h.add_int(land.finish());
        }
    }
    h.end_list();
    BehaviorRegistry::clear();
    Silhouette::clear_caches();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
