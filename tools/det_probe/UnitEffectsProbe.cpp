/*
 * Hashes two pure calculations over wide grids of input and then a running match that mixes
 * several unit effects. The calculations come first and need no match, while the match relies on
 * the content and behaviours registered at the top. Two players stand idle as the loop starts
 * effects on a fixed timetable, and every tenth tick the field entries, combat entries and player
 * positions go into the same hash.
 */
#include "UnitEffectsProbe.h"

#include <bit>
#include <filesystem>
#include <memory>

#include "ProbeArena.h"
#include "support/CombatMatch.h"
#include "combat/MinionBehavior.h"
#include "combat/Projectile.h"
#include "core/BehaviorRegistry.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "platform/det/DetHasher.h"
#include "forms/FormsInstall.h"
#include "spells/SpellBehaviours.h"
#include "spells/arcane/ArcanePortal.h"
#include "spells/arcane/GlyphRing.h"
#include "spells/frost/FrostGiantBehavior.h"
#include "spells/nature/ElfArchery.h"
#include "spells/nature/ElfCarrier.h"
#include "spells/seas/WaterCreatures.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "ProbeRules.h"

namespace qel {

uint64_t probe_unit_effects(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    BehaviorRegistry::clear();
    SpellBehaviours::register_all();
    FormsInstall::install();
    DetHasher h;
    h.begin_list();
    // Takes the exact bit pattern, so a difference in the last bit changes the hash. Player
    // coordinates are floats and widen to double without loss.
    auto bits = [&h](double v) { h.add_int(std::bit_cast<int64_t>(v)); };

    // The solver over a grid of targets round one elf.
    const Point2 feet{600.0, 400.0};
    // This makes 81 by 51 targets, reaching 948 to either side, 519 above the feet and 346 below.
    for (int gx = -40; gx <= 40; ++gx)
        for (int gy = -30; gy <= 20; ++gy) {
            const auto s = ElfArchery::solve(feet, feet.x, Point2{feet.x + 23.7 * gx, feet.y + 17.3 * gy});
            // A target without a solution still adds an entry, so a build that finds one where
            // another does not gives a different hash.
            if (!s) {
                h.add_int(-1);
                continue;
            }
            bits(s->vx);
            bits(s->vy);
            bits(s->v);
        }
    // Ring spots from many caster positions.
    for (int i = 0; i < 400; ++i) {
        // The centres run from (-50.5, 900.25) to about (2866, -604), so negative coordinates are
        // covered too; each is tried at ten ages, 0 to 180.
        const Point2 c{-50.5 + 7.31 * i, 900.25 - 3.77 * i};
        for (int age = 0; age < 200; age += 20) {
            const Point2 p = GlyphRing::spot(c, age, 64.0);
            bits(p.x);
            bits(p.y);
        }
    }

    CombatMatch m(rolling_probe_arena(1200, 600, 3030, 80, Color8{90, 120, 70, 255}), 3030, probe_rules());
    Combat& c = m.combat();
    Player& a = m.add_player(Vec2{200, 0});
    Player& b = m.add_player(Vec2{900, 0});
    m.give_control(0);
    const nlohmann::json idle = nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()});
    for (int i = 0; i < 60; ++i) m.tick(idle);

    // The summoning spell is built by hand, so its numbers do not depend on the content folder;
    // the behaviour is chosen by its script name.
    auto giant_spell = std::make_shared<Spell>();
    giant_spell->spell_name = "ProbeGiant";
    giant_spell->summon_creature = true;
    giant_spell->creature_type_id = 21;
    giant_spell->creature_hp = 200;
    giant_spell->creature_size = 64;
    giant_spell->creature_behavior_script.name = "frost_giant_behavior";
    Creature* giant = m.summon(giant_spell, 1, Vec2{600, 100});
    // The cast gives null both for a missing child and for a child of another type, so 1 means
    // that the named behaviour really was attached.
    const bool snows = giant && dynamic_cast<FrostGiantBehavior*>(giant->find_child(MinionBehavior::NODE_NAME));
    h.add_int(snows ? 1 : 0);

    SpellPtr hydration = SpellLoader::fetch("Spells/Book of Seas/Spells/hydration");
    GlyphRing::cast(c, UnitRef(&a));
    ArcanePortal::cast(c, UnitRef(&b), Point2{500, 150});
    for (int tick = 0; tick < 600; ++tick) {
        // Runs at ticks 0, 120, 240, 360 and 480. The last argument falls through 20, 15, 10, 5
        // and 0, and the start moves left from x 850 to 610.
        if (tick % 120 == 0) {
            c._rearm_creature_behaviors(1);
            ElfCarrier::start(c, UnitRef(&b), Point2{850.0 - tick * 0.5, 200}, Point2{-120.0 + tick % 7, -40.0},
                              20 - (tick / 120) * 5);
        }
        // Fires at ticks 10, 160, 310 and 460, from x 310, 460, 610 and 760; without the spell
        // these shots are skipped.
        if (tick % 150 == 10 && hydration) {
            Projectile* p = c._make_projectile(Point2{300.0 + tick, 120.0});
            if (p) {
                // The shot gets its spell and its link to the combat before it is registered, so
                // the combat never holds a half-prepared one.
                p->setup_with_spell(hydration, Point2{1, 0}, 400.0, c.terrain(), UnitRef(&a));
                p->game_ref = &c;
                c._register_shot(*p);
            }
        }
        m.tick(idle);
        // Samples fall on ticks 9, 19 and so on to 599, sixty in all, the last one after the final
        // tick.
        if (tick % 10 == 9) {
            for (int64_t v : c.field_hash_entries()) h.add_int(v);
            for (int64_t v : c.hash_entries()) h.add_int(v);
            bits(a.position.x);
            bits(a.position.y);
            bits(b.position.x);
            bits(b.position.y);
        }
    }
    h.end_list();
    BehaviorRegistry::clear();
    SpellLoader::set_content(nullptr);
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
