/*
 * Fires a rotating list of content spells from three players over a generated arena and hashes the
 * outcome tick by tick. The entry function fills the process-wide loader and registries first,
 * because fetching and casting draw on them, then drives a match with idle input and spawns the
 * projectiles itself. Angles and powers come from a fixed-seed generator, so two runs get the same
 * script. Shot positions and hit points enter the hash after each tick and the solid cells of the
 * terrain once at the end.
 */
#include "SpellsProbe.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "combat/Silhouette.h"
#include "core/BehaviorRegistry.h"
#include "core/ClassicRNG.h"
#include "core/DetMath.h"
#include "core/FolderContentDir.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "platform/det/DetHasher.h"
#include "platform/det/Pcg32.h"
#include "platform/image/Image.h"
#include "ProbeArena.h"
#include "forms/FormsInstall.h"
#include "spells/SpellBehaviours.h"
#include "units/Player.h"
#include "ProbeRules.h"

namespace qel {
namespace {

std::shared_ptr<Image> spells_arena(int w, int h) {
    return rolling_probe_arena(w, h, 9090, 80, Color8{120, 100, 70, 255});
}

// Floor keeps the steps even across zero: -0.01 gives -1, where a bare cast would give 0. A
// position of 10.3 becomes 164.
int64_t sixteenths(double v) { return static_cast<int64_t>(std::floor(v * 16.0)); }

}  // namespace

uint64_t probe_spells(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Silhouette::clear_caches();
    BehaviorRegistry::clear();
    SpellBehaviours::register_all();
    FormsInstall::install();
    SpellList casts;
    for (const char* path : {"Spells/Book of Frost/Spells/ice_bomb", "Spells/Book of Frost/Spells/frost_arrow",
                             "Spells/Book of Frost/Spells/snowball", "Spells/Book of Stone/Spells/scatter_rock",
                             "Spells/Book of Stone/Spells/disruption_ball", "Spells/Book of Flame/Spells/flame_breath",
                             "Spells/Book of Frost/Spells/frost_breath", "Spells/Book of Cogs/Spells/cuckoo_clock",
                             "Spells/Book of Cogs/Spells/mechanical_arrow", "Spells/Book of Seas/Spells/water_ball",
                             "Spells/Book of Flame/Spells/napalm_spray", "Spells/Book of Stone/Spells/pebble_shot",
                             "Spells/Book of Frost/Spells/sylph_arrows", "Spells/Book of Seas/Spells/brine_bolt"}) {
        // A path that yields no spell is left out, which shifts the rotation below; with an empty
        // list the cast loop does not run at all.
        if (SpellPtr s = SpellLoader::fetch(path)) casts.push_back(s);
    }
    DetHasher h;
    h.begin_list();
    {
        CombatMatch m(spells_arena(1200, 600), 5151, probe_rules());
        for (float x : {180.0f, 520.0f, 860.0f}) m.add_player(Vec2{x, 0.0f});
        m.give_control(0);
        // Ninety idle ticks pass before hashing starts, so the players' first movements from y 0
        // show only through their results.
        for (int i = 0; i < 90; ++i) m.tick(nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}));
        Pcg32 drive;
        drive.seed(4711);
        for (int tick = 0; tick < 1200 && !casts.empty(); ++tick) {
            // One cast every 60 ticks makes 20 in all. With all fourteen spells loaded, tick 840
            // is cast 14, which returns to the first spell but fires from seat 2 instead of seat
            // 0.
            if (tick % 60 == 0) {
                const SpellPtr s = casts[static_cast<size_t>(tick / 60) % casts.size()];
                const int seat = (tick / 60) % m.seat_count();
                Player* p = m.player(seat);
                // The spawn call takes no spell, so the match has to hold it beforehand.
                m.spell = s;
                // Both draws happen even when the seat is dead, so a death does not shift the
                // later angles and powers. A draw of 500 gives -1.55, almost straight up; the
                // range is -0.4 down to about -2.7.
                const double a = -0.4 - (drive.next_u32() % 1000) / 1000.0 * 2.3;
                const double power = 300.0 + drive.next_u32() % 700;
                if (p && !m.player_dead(seat))
                    m.combat()._spawn_single_projectile(Point2{p->position.x, p->position.y - 24.0},
                                                        Point2{DetMath::cos(a), DetMath::sin(a)}, power, UnitRef(p),
                                                        seat);
            }
            m.tick(nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}));
            for (const Projectile* p : m.combat().shots()) {
                h.add_int(sixteenths(p->position.x));
                h.add_int(sixteenths(p->position.y));
            }
            for (int seat = 0; seat < m.seat_count(); ++seat) h.add_int(m.player(seat)->hp);
        }
        // The land gets its own hasher, row by row, and joins the main list as a single number.
        if (const PixelTerrain* t = m.terrain()) {
            DetHasher land;
            for (int y = 0; y < t->height; ++y)
                for (int x = 0; x < t->width; ++x) land.add_int(t->is_solid(x, y) ? 1 : 0);
            h.add_int(land.finish());
        }
    }
    h.end_list();
    // The block above has already destroyed the match, so it is gone before the registries and
    // caches are emptied.
    BehaviorRegistry::clear();
    Silhouette::clear_caches();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
