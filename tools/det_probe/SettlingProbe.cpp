/*
 * Throws a fixed schedule of shots into one three-seat match and hashes how they move, hurt and
 * reshape the ground over 1500 ticks. Each scene starts at a set tick through throw_shot, which
 * gives a shot its spell and velocity and hands it to the combat. Scenes share terrain and units,
 * so an earlier dig or blast can affect a later scene. Spell content, behaviour registrations and
 * silhouette caches are process-wide: they are prepared before the match exists and cleared after
 * it is gone.
 */
#include "SettlingProbe.h"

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
#include "platform/image/Image.h"
#include "ProbeArena.h"
#include "forms/FormsInstall.h"
#include "spells/SpellBehaviours.h"
#include "spells/cogs/ClockworkBombBehavior.h"
#include "spells/stone/MudFill.h"
#include "units/Player.h"
#include "ProbeRules.h"

namespace qel {
namespace {

// Floor rounds down on both sides of zero: 10.3 gives 164, and -0.01 gives -1, where a plain cast
// would give 0.
int64_t sixteenths(double v) { return static_cast<int64_t>(std::floor(v * 16.0)); }

// Returns null when the record is missing or no projectile can be made, so callers test the result
// before using it.
Projectile* throw_shot(CombatMatch& m, const SpellPtr& record, Point2 at, Point2 v, UnitRef owner = {}) {
    if (!record) return nullptr;
    Projectile* p = m.combat()._make_projectile(at);
    if (!p) return nullptr;
    p->setup_with_spell(record, Point2{1.0, 0.0}, 0.0, m.terrain(), owner);
    // Written after setup, which is given zero power and a placeholder direction; the wanted
    // velocity has to come last to stand.
    p->vel_x = v.x;
    p->vel_y = v.y;
    p->game_ref = &m.combat();
    m.combat()._on_carpet_bomb_dropped(p);
    // Shots spawned by this one enter the combat by the same route. The closure refers to the
    // match, so it must not be called once the match is gone.
    p->child_projectile_spawned.connect([&m](Projectile* k) { m.combat()._on_carpet_bomb_dropped(k); });
    return p;
}

}  // namespace

uint64_t probe_settling(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Silhouette::clear_caches();
    BehaviorRegistry::clear();
    SpellBehaviours::register_all();
    FormsInstall::install();
    // Works on a copy, so the two changes below do not touch the fetched record. If the fetch
    // fails, a default Spell carries them instead.
    auto chain = std::make_shared<Spell>();
    if (SpellPtr c = SpellLoader::fetch("Spells/Book of Storm/Spells/chain_lightning")) *chain = *c;
    chain->behavior_script.name = "chain_lightning_behavior";
    chain->behavior_owns_movement = true;
    const SpellPtr droplet = SpellLoader::fetch("Spells/Book of Seas/Spells/water_droplet");
    const SpellPtr big = SpellLoader::fetch("Spells/Book of Seas/Spells/maelstrom_drop");
    const SpellPtr pebble = SpellLoader::fetch("Spells/Book of Stone/Spells/pebble");
    const SpellPtr napalm = SpellLoader::fetch("Spells/Book of Flame/Spells/napalm_drop");
    const SpellPtr clockwork = SpellLoader::fetch("Spells/Book of Cogs/Spells/clockwork_bomb");
    const SpellPtr vine = SpellLoader::fetch("Spells/Book of Nature/Spells/vine_bomb");
    const SpellPtr thorn = SpellLoader::fetch("Spells/Book of Nature/Spells/thorn_bomb");
    const SpellPtr bit = SpellLoader::fetch("Spells/Book of Cogs/Spells/mechanical_bit");
    const SpellPtr boulder = SpellLoader::fetch("Spells/Book of Stone/Spells/mega_boulder");
    const SpellPtr meteor = SpellLoader::fetch("Spells/Book of Stone/Spells/meteor");

    DetHasher h;
    h.begin_list();
    {
        // This seed and margin give ground between y = 200 and y = 520.
        CombatMatch m(rolling_probe_arena(1200, 600, 2718, 80, Color8{110, 96, 72, 255}), 6161, probe_rules());
        for (float x : {300.0f, 600.0f, 900.0f}) m.add_player(Vec2{x, 0.0f});
        m.give_control(0);
        const nlohmann::json idle = nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()});
        // The units start at height 0 and get 90 ticks to come down before anything is hashed.
        for (int i = 0; i < 90; ++i) m.tick(idle);
        PixelTerrain* t = m.terrain();
        // A reference that can be tested later, since the bomb may be freed long before the loop
        // ends.
        ObjectRef<Projectile> bomb;
        for (int tick = 0; tick < 1500; ++tick) {
            const double ground = t ? t->find_surface_y_px(600) : 300.0;
            switch (tick) {
                case 0:
                    // A pit by the middle wendrel with three balls dropped in.
                    if (t) t->destroy_circle(Vec2{640.0f, static_cast<float>(ground)}, 40.0);
                    // The balls start at x = 620, 640 and 660 with sideways speeds -0.5, 0 and
                    // 0.5.
                    for (int k = 0; k < 3; ++k)
                        throw_shot(m, chain, {620.0 + 20.0 * k, ground - 120.0}, {0.5 * (k - 1), 0.0});
                    break;
                case 60:
                    // Even k throws a droplet, odd k the bigger drop. Sideways speed falls from
                    // 1.5 to -1.0, so shots from both ends drift inward.
                    for (int k = 0; k < 6; ++k)
                        throw_shot(m, k % 2 ? big : droplet, {200.0 + 40.0 * k, 100.0}, {1.5 - 0.5 * k, -2.0});
                    for (int k = 0; k < 4; ++k) throw_shot(m, pebble, {800.0 + 30.0 * k, 120.0}, {2.0 - k, 0.0});
                    break;
                case 200:
                    if (t) t->destroy_circle(Vec2{450.0f, static_cast<float>(t->find_surface_y_px(450))}, 30.0);
                    // The surface is read again after the dig, so the fill point lies 10 px below
                    // the new pit floor, not the old ground.
                    MudFill::fill(&m.combat(),
                                  {450.0, static_cast<double>(t ? t->find_surface_y_px(450) : 300) + 10.0});
                    // Exploded at once, without waiting for a flight or a hit.
                    if (Projectile* v = throw_shot(m, vine, {760.0, 150.0}, {0.0, 1.0})) v->_explode();
                    break;
                case 260:
                    for (int k = 0; k < 5; ++k) {
                        // Globs sit 1 px above the surface at x = 150 to 198. The dig at tick 400,
                        // centred on 175 with radius 28, spans 147 to 203 and so takes the ground
                        // from under all five columns.
                        const double x = 150.0 + 12.0 * k;
                        const double y = t ? t->find_surface_y_px(static_cast<int>(x)) - 1.0 : 300.0;
                        if (Projectile* g = throw_shot(m, napalm, {x, y}, {0.0, 0.0})) {
                            // Both flags are set before the combat is told, so its handler sees a
                            // shot already marked as an armed mine.
                            g->is_mine = true;
                            g->fuse_armed = true;
                            m.combat()._on_became_mine(g);
                        }
                    }
                    bomb = ObjectRef<Projectile>(throw_shot(m, clockwork, {1000.0, 200.0}, {-1.0, -2.0}));
                    break;
                case 400:
                    if (t) t->destroy_circle(Vec2{175.0f, static_cast<float>(t->find_surface_y_px(175))}, 28.0);
                    break;
                case 500:
                    if (Projectile* b = throw_shot(m, thorn, {350.0, (t ? t->find_surface_y_px(350) : 300) - 30.0}, {}))
                        b->_explode();
                    for (int k = 0; k < 3; ++k) throw_shot(m, bit, {1050.0 + 10.0 * k, 150.0}, {1.0 - k, -3.0});
                    break;
                case 600:
                    throw_shot(m, boulder, {500.0, (t ? t->find_surface_y_px(500) : 300) - 100.0}, {3.0, -4.0});
                    break;
                case 700:
                    // The meteor gets its target directly: a point on the surface at column 701.
                    if (Projectile* r = throw_shot(m, meteor, {0.0, 0.0}, {}))
                        r->aim_target_pos = {701.0, static_cast<double>(t ? t->find_surface_y_px(701) : 300)};
                    break;
                default: break;
            }
            // A turn start every 150 ticks for the clockwork bomb's count.
            if (tick % 150 == 149 && bomb.get() && !bomb->due_free() && bomb->behavior_node) {
                if (auto* b = dynamic_cast<ClockworkBombBehavior*>(bomb->behavior_node.get())) {
                    h.add_int(b->turns_left);
                    // Seats take turns: tick 299 gives seat 1, 449 seat 2, and 599 wraps to seat
                    // 0. The count is hashed before this call.
                    b->on_turn_start(tick / 150 % m.seat_count());
                }
            }
            m.tick(idle);
            // Positions go in list order, so a change in the order of shots shows up as well.
            for (const Projectile* p : m.combat().shots()) {
                h.add_int(sixteenths(p->position.x));
                h.add_int(sixteenths(p->position.y));
            }
            for (int seat = 0; seat < m.seat_count(); ++seat) h.add_int(m.player(seat)->hp);
        }
        if (t) {
            // The solid map gets its own hasher, row by row, and joins the main one as a single
            // number.
            DetHasher land;
            for (int y = 0; y < t->height; ++y)
                for (int x = 0; x < t->width; ++x) land.add_int(t->is_solid(x, y) ? 1 : 0);
            h.add_int(land.finish());
        }
    }
    h.end_list();
    // The inner block has closed, so the match and its shots are destroyed before the registry and
    // caches they drew on are cleared.
    BehaviorRegistry::clear();
    Silhouette::clear_caches();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
