// One frame of a match's looks: 6 wendrels (both sizes), 12 minions, 6
// familiars (strips, parts, the painted orb, the raven), 20 shots (discs and
// comets) and the sea with its border, each synced to its
// unit and recorded as canvas lists. The baseline records as many plain
// rectangles as that frame recorded, in the same run: the counter "x_rects"
// is the ratio of the two.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/NullLookPorts.h"
#include "combat/Projectile.h"
#include "core/Water.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/FamiliarLooks.h"
#include "presentation/MinionLook.h"
#include "presentation/SeaLayers.h"
#include "presentation/ShotLook.h"
#include "presentation/WaterBorder.h"
#include "presentation/WendrelLook.h"
#include "units/Creature.h"
#include "units/Familiars.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace qel;

// The registry is declared before the tree, so it is destroyed after the looks that were built
// with it. The familiar callbacks capture this, so a Scene must not be moved. No tick is ever run
// on the tree: what changes between frames comes from the calls in frame().
struct Scene {
    TextureRegistry textures;
    SceneTree tree;
    std::vector<CanvasItem*> items;
    std::vector<WendrelLook*> wendrels;
    std::vector<MinionLook*> minions;
    std::vector<ShotLook*> shots;
    SeaLayers* sea = nullptr;
    Familiars* familiars = nullptr;
    FamiliarLooks* familiar_looks = nullptr;

    Scene() {
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        auto* water = tree.root()->make_child<Water>();
        sea = water->add(std::make_unique<SeaLayers>(textures));
        sea->load_waves();
        // The sea's two planes are what gets recorded; the sea node itself is only advanced. These
        // and the border need no sync, so they share one list.
        items.push_back(sea->back_plane());
        items.push_back(sea->front_plane());
        items.push_back(tree.root()->add(std::make_unique<WaterBorder>()));
        for (int s = 0; s < 6; ++s) {
            auto* p = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
            p->set_player_index(s);
            Outfit o = Outfit::from_dict(Outfit::new_player_dict());
            o.original["hat"] = s;
            p->set_outfit(o);
            // Odd seats get 64 and even seats 32, three of each. Outfit, size and position are all
            // set before the look is built on the player.
            p->CHARACTER_SIZE = s % 2 ? 64 : 32;
            p->position = Vec2(100.0f * s, 300.0f);
            auto* look = tree.root()->add(std::make_unique<WendrelLook>(*p, textures));
            wendrels.push_back(look);
        }
        for (int i = 0; i < 12; ++i) {
            auto* m = tree.root()->make_child<Creature>("Creature", NullLookPorts::creature_look());
            // Two minions for each of the six seats.
            m->owner_player_index = i % 6;
            m->position = Vec2(50.0f * i, 350.0f);
            minions.push_back(tree.root()->add(std::make_unique<MinionLook>(*m, textures)));
        }
        for (int i = 0; i < 20; ++i) {
            auto* p = tree.root()->make_child<Projectile>();
            auto spell = std::make_shared<Spell>();
            // Even numbers are comets and odd ones discs, ten of each. The spell is attached
            // before the ShotLook is constructed.
            spell->comet_visual = i % 2 == 0;
            p->spell = spell;
            p->vel_x = 3;
            p->vel_y = -2;
            shots.push_back(tree.root()->add(std::make_unique<ShotLook>(*p, textures)));
        }
        familiars = tree.root()->make_child<Familiars>();
        // One kind per seat, so each way of drawing a familiar appears once. The loop below reads
        // six entries and must match this length.
        const int kinds[6] = {Familiars::HARPY,    Familiars::PET_ROCK, Familiars::TIME_BOOST,
                              Familiars::SOUL_JAR, Familiars::VOID_ORB, Familiars::RAVEN};
        for (int s = 0; s < 6; ++s) {
            familiars->key_of_index(s);
            Familiars::SeatState* st = familiars->_state_of(s);
            st->book = kinds[s];
            st->charge = 5;
            // Each familiar is placed by its seat's wendrel: for seat 2, standing at (200, 300),
            // the anchor is (200, 310) and the shown point (184, 316).
            st->anchor = Familiars::Point{100.0 * s, 310.0};
            st->shown = Vec2i{100 * s - 16, 316};
        }
        familiar_looks = tree.root()->add(std::make_unique<FamiliarLooks>(textures));
        familiar_looks->familiars = [this] { return familiars; };
        // Seats index wendrels directly, which works because the looks were added in seat order; a
        // seat outside 0 to 5 would read past the vector. The other fields of Owner keep their
        // defaults.
        familiar_looks->owner = [this](int seat) {
            FamiliarLooks::Owner o;
            o.look = wendrels[seat];
            return o;
        };
    }
    // The content root is a process-wide setting, so it is put back to empty for whatever runs
    // next. This happens before the members are destroyed.
    ~Scene() { UserPaths::set_content_root({}); }

    std::size_t frame() {
        std::size_t n = 0;
        auto record = [&](CanvasItem& item) {
            // Forces a new recording even of an item that did not change, so every frame pays for
            // the full set and the count covers all of it.
            item.queue_redraw();
            item.update_drawing();
            n += item.commands().size();
        };
        // A fixed step instead of measured time, so the animation advances equally on fast and
        // slow machines.
        sea->advance(1.0 / 60);
        for (CanvasItem* i : items) record(*i);
        for (WendrelLook* w : wendrels) {
            // The look takes over its unit's state first; recorded the other way round, it would
            // show the previous frame's.
            w->sync();
            record(*w);
            // Each piece is a canvas item with its own command list, so recording the wendrel
            // alone would leave the pieces' commands out of the count.
            for (int k = 0; k < WendrelLook::PIECE_COUNT; ++k) record(*w->sprite(static_cast<WendrelLook::Piece>(k)));
        }
        for (MinionLook* m : minions) {
            m->sync();
            record(*m);
        }
        for (ShotLook* s : shots) {
            s->sync(1.0 / 60);
            record(*s);
        }
        familiars->visual_tick();
        // One node draws the familiars of all six seats, so a single recording after their tick
        // covers them.
        record(*familiar_looks);
        return n;
    }
};

void BM_LooksFrame(benchmark::State& state) {
    Scene scene;
    // Run once untimed, so textures and other things fetched on first use do not weigh on the
    // first measured pass.
    std::size_t commands = scene.frame();
    double looks = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        commands = scene.frame();
        const auto t1 = Clock::now();
        CanvasCommandList list;
        // As many rectangles as the frame just recorded. The x position wraps at 400, so number
        // 450 lands at x = 50; only the count matters, not the place.
        for (std::size_t i = 0; i < commands; ++i)
            list.draw_rect(Rect2(static_cast<float>(i % 400), 8, 16, 16), Color::white());
        benchmark::DoNotOptimize(list.size());
        const auto t2 = Clock::now();
        looks += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["commands"] = static_cast<double>(commands);
    // Totals over all passes are divided, not single frames. At 900 microseconds of looks and 300
    // of rectangles the counter shows 3; a plain time of zero gives 0 instead of a division by
    // zero.
    state.counters["x_rects"] = plain > 0 ? looks / plain : 0;
}
BENCHMARK(BM_LooksFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
