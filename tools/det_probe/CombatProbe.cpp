/*
 * Plays one fixed-seed match of four seats and folds its state after each main-loop tick into a
 * single 64-bit number, so that runs can be compared by that number alone. The spell loader and
 * silhouette caches are process-wide, so they are set up before the match and cleared after it.
 * Every 45th tick fires the next record of the table built by kinds(), then the match is stepped
 * and its combat entries, players and creatures are hashed. The order of the hash calls and of the
 * draws from the local generator is part of the result; reordering either changes the number.
 */
#include "CombatProbe.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <memory>
#include <vector>

#include "support/CombatMatch.h"
#include "combat/Projectile.h"
#include "combat/Silhouette.h"
#include "core/ClassicRNG.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "platform/det/DetHasher.h"
#include "platform/det/Pcg32.h"
#include "platform/image/Image.h"
#include "ProbeArena.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "ProbeRules.h"

namespace qel {

namespace {

std::shared_ptr<Image> combat_arena(int w, int h) {
    return rolling_probe_arena(w, h, 8080, 60, Color8{110, 90, 60, 255});
}

SpellPtr base(const char* name, int id) {
    auto s = std::make_shared<Spell>();
    s->spell_name = name;
    s->spell_id = id;
    s->splash_damage = true;
    s->terrain_damage = true;
    s->knockback_force = 90.0;
    return s;
}

// The order of this list decides which record is fired when. With all five shipped records found
// it holds 15 entries, and 900 ticks at one shot per 45 make 20 shots, so the first five kinds are
// fired twice.
SpellList kinds() {
    SpellList out;
    out.push_back(base("Ball", 201));
    auto bouncer = base("Bouncer", 202);
    bouncer->bounce_enabled = true;
    bouncer->bounce_count = 3;
    bouncer->bounce_slow_kick = 1.0;
    out.push_back(bouncer);
    auto bomb = base("Bomb", 203);
    bomb->bounce_enabled = true;
    bomb->fuse_time = 2.4;
    out.push_back(bomb);
    auto roller = base("Roller", 204);
    roller->ground_rolling = true;
    roller->physics_damping = true;
    out.push_back(roller);
    auto sticker = base("Sticker", 205);
    sticker->sticks_to_terrain = true;
    sticker->dig_radius = 6;
    out.push_back(sticker);
    auto homer = base("Homer", 206);
    homer->homing_enabled = true;
    homer->rotate_to_velocity = true;
    out.push_back(homer);
    auto arrow = base("Arrow", 207);
    arrow->homing_enabled = true;
    arrow->homing_target_speed = 500.0;
    arrow->spell_category = SpellCategory::ARROW;
    out.push_back(arrow);
    auto carrier = base("Carrier", 208);
    carrier->gravity_strength = 0.0;
    carrier->carpet_bomb_spell = base("Drop", 209);
    carrier->carpet_bomb_interval = 6;
    carrier->carpet_bomb_duration = 40;
    carrier->harpy_napalm_boost = true;
    out.push_back(carrier);
    auto piercer = base("Piercer", 210);
    piercer->piercing = true;
    piercer->contact_cross_probe = true;
    piercer->hitbox_radius = 6.0;
    out.push_back(piercer);
    auto pull = base("Pull", 211);
    pull->blast_pulls = true;
    pull->pending_damage_cap = 30;
    out.push_back(pull);
    for (const char* path : {"Spells/Book of Flame/Spells/fireball", "Spells/Book of Stone/Spells/rock_throw",
                             "Spells/Book of Undardark/Spells/plague_bomb", "Spells/Book of Undardark/Spells/drain_bolt",
                             "Spells/Book of Void/Spells/singularity"}) {
        // A record that cannot be fetched is left out, which shortens the list, makes the modulo
        // in the loop wrap sooner and so changes the hash. The ten records built above keep the
        // list from being empty.
        if (SpellPtr s = SpellLoader::fetch(path)) out.push_back(s);
    }
    return out;
}

SpellPtr minion(const char* name, int type, int hp) {
    auto s = std::make_shared<Spell>();
    s->spell_name = name;
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_hp = hp;
    s->creature_size = 32;
    return s;
}

// Hashes the exact bit pattern, so two results that differ only in the last bit of the mantissa
// still give different numbers.
int64_t bits(double v) { return std::bit_cast<int64_t>(v); }

}  // namespace

uint64_t probe_combat(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Silhouette::clear_caches();
    DetHasher h;
    h.begin_list();
    {
        // The match lives in this inner block so that it is destroyed before the caches are
        // cleared and the content is taken away below.
        CombatMatch m(combat_arena(1200, 600), 4242, probe_rules());
        for (float x : {150.0f, 420.0f, 700.0f, 980.0f}) m.add_player(Vec2{x, 0.0f});
        m.give_control(0);
        m.summon(minion("Summon Dwarf", 1, 60), 1, Vec2{520.0f, 100.0f});
        m.summon(minion("Summon Golem", 2, 90), 2, Vec2{820.0f, 100.0f});
        // These ticks are not hashed; they show in the result only through the state the main loop
        // starts from.
        for (int i = 0; i < 90; ++i) m.tick(nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}));
        const SpellList all = kinds();
        Pcg32 drive;
        drive.seed(31337);
        for (int tick = 0; tick < 900; ++tick) {
            if (tick % 45 == 0) {
                const SpellPtr s = all[static_cast<size_t>(tick / 45) % all.size()];
                // Kind and seat advance together but wrap apart: shot 0 is a Ball from seat 0,
                // while shot 15 is a Ball again, now from seat 3.
                const int seat = (tick / 45) % m.seat_count();
                Player* p = m.player(seat);
                m.spell = s;
                // The angle runs from -0.3 down to about -2.8 radians, all with a negative sine,
                // so each shot starts upwards. A draw ending in 500 gives -0.3 - 1.25 = -1.55,
                // almost straight up.
                const double a = -0.3 - (drive.next_u32() % 1000) / 1000.0 * 2.5;
                // Both draws are made before the check for a dead seat, so a death does not shift
                // the angles and powers of later shots.
                const double power = 300.0 + drive.next_u32() % 800;
                if (p && !m.player_dead(seat))
                    m.combat()._spawn_single_projectile(Point2{p->position.x, p->position.y - 24.0},
                                                        Point2{DetMath::cos(a), DetMath::sin(a)}, power, UnitRef(p), seat);
            }
            m.tick(nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()}));
            for (int64_t v : m.combat().hash_entries()) h.add_int(v);
            for (int seat = 0; seat < m.seat_count(); ++seat) {
                const Player* p = m.player(seat);
                h.add_int(p->hp);
                h.add_int(std::bit_cast<int32_t>(p->position.x));
                h.add_int(std::bit_cast<int32_t>(p->position.y));
            }
            for (const Creature* c : m.creatures()) {
                h.add_int(c->creature_hp);
                h.add_int(std::bit_cast<int32_t>(c->position.x));
                h.add_int(std::bit_cast<int32_t>(c->position.y));
            }
        }
        // The width is widened to a double first, so 1200 is hashed as the bits of 1200.0.
        h.add_int(bits(m.terrain() ? m.terrain()->width : 0));
    }
    h.end_list();
    Silhouette::clear_caches();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
