/*
 * Plays one match on each of two event maps and hashes the strikes, the monkey throws, the
 * volcanoes and the bodies they act on, then adds a grid of throw solutions. Each turn draws its
 * strike position, starts a volcano or summons a monkey when one is due, hashes the forecast and
 * then runs 150 ticks. Spell content is global state: it has to be set before run_arena fetches
 * its spells, and it is dropped again at the end.
 */
#include "MapEventsProbe.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <memory>
#include <vector>

#include "ProbeArena.h"
#include "support/CombatMatch.h"
#include "combat/MapEventShots.h"
#include "combat/Projectile.h"
#include "combat/Silhouette.h"
#include "core/ClassicRNG.h"
#include "core/FolderContentDir.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "world/MapEventRules.h"
#include "world/Volcano.h"
#include "ProbeRules.h"

namespace qel {

namespace {

std::shared_ptr<Image> arena(int w, int h) { return rolling_probe_arena(w, h, 5150, 80, Color8{96, 80, 64, 255}); }

SpellPtr monkey_record() {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Monkey";
    s->summon_creature = true;
    s->creature_type_id = MapEventRules::MONKEY_STATE;
    s->creature_hp = 40;
    s->creature_size = 24;
    return s;
}

// Built on the first call and shared afterwards, so the thousands of ticks do not each build a new
// sample.
const nlohmann::json& idle() {
    static const nlohmann::json sample = nlohmann::json::array({0, 0, 0, 0.0, 0.0, nlohmann::json::array()});
    return sample;
}

// Needs a player in each seat below seat_count, as the pointer is used without a check. Positions
// are single floats, so their 32-bit patterns are hashed exactly.
void hash_match(DetHasher& h, CombatMatch& m) {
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

// One arena's match: `turns` turns of 150 ticks, the event firing from turn 0.
void run_arena(DetHasher& h, const std::string& map_name, int64_t seed, int turns,
               const std::shared_ptr<const Image>& mountain) {
    // The map name must have an entry in the rules, because the result is dereferenced at once.
    const MapEventEntry entry = *MapEventRules::entry_for(map_name);
    CombatMatch m(arena(1600, 700), seed, probe_rules());
    for (float x : {300.0f, 1250.0f}) m.add_player(Vec2{x, 0.0f});
    m.give_control(0);
    // Players are placed at height 0, above the land; these sixty ticks let them drop before the
    // first event.
    for (int i = 0; i < 60; ++i) m.tick(idle());
    const int seats = m.seat_count();
    const int start = MapEventRules::start_turn(0, false, entry.kind, seats);
    const SpellPtr fireball = SpellLoader::fetch("Spells/Book of Flame/Spells/fireball");
    const SpellPtr napalm = SpellLoader::fetch("Spells/Book of Flame/Spells/napalm_bomb");
    // Keeps a volcano together with the host it steps against. The host is created after setup,
    // hence the pointer.
    struct Live {
        Volcano v;
        std::unique_ptr<CombatVolcanoHost> host;
    };
    // Holding pointers keeps each Live at a fixed address while the vector grows.
    std::vector<std::unique_ptr<Live>> volcanos;
    MonkeyThrows throws;
    const int width = m.terrain() ? m.terrain()->width : 0;
    const double floor_y = 680.0;
    for (int t = 0; t < turns; ++t) {
        const int seat = t % seats;
        // A volcano advances its turn clock only when its owner's seat comes up. This runs before
        // new ones are added, so a volcano raised this turn is first clocked on the owner's next
        // turn.
        for (auto& l : volcanos)
            if (l->v.owner_index == seat) l->v.tick_turn();
        // Made afresh from the seed and the turn number, so a turn's strike does not depend on how
        // many draws earlier turns took.
        Pcg32 gen = MapEventRules::turn_generator(seed, t);
        const double x = MapEventRules::strike_x(gen, width, t, start, seats);
        h.add_int(static_cast<int64_t>(x));
        // A strike needs both the start turn and a multiple of entry.every: with start 4 and every
        // 3, the first one falls on turn 6, not 4.
        if (t >= start && t % entry.every == 0) {
            if (entry.kind == "volcano") {
                auto l = std::make_unique<Live>();
                l->v.setup({x, floor_y}, seat);
                l->host = std::make_unique<CombatVolcanoHost>(m.combat(), UnitRef(m.player(seat)), seat, nullptr,
                                                              fireball, napalm, mountain);
                l->v.start_eruption();
                volcanos.push_back(std::move(l));
            } else if (entry.kind == "monkey") {
                m.summon(monkey_record(), seat, Vec2{static_cast<float>(x), 100.0f});
            }
        }
        h.add_int(throws.monkeys_throw(m.combat(), seat, false));
        // The forecast sees no seat as dead, whatever the match has done to the players.
        TurnOrderView order;
        order.turn_number = t;
        order.current_seat = seat;
        order.dead.assign(static_cast<size_t>(seats), false);
        for (const StrikeForecast& f : MapEventRules::next_strikes(order, entry, seed, start, width)) {
            h.add_int(f.turn);
            h.add_int(static_cast<int64_t>(f.x));
        }
        for (int tick = 0; tick < 150; ++tick) {
            m.tick(idle());
            // Volcanoes step after the match tick and before the throws. Their effects can reach
            // the same tick's hash, so this order is part of the result.
            for (auto& l : volcanos) l->v.step(*l->host);
            throws.tick(m.combat(), false);
            hash_match(h, m);
        }
        for (auto& l : volcanos) {
            h.add_int(l->v.age);
            h.add_int(l->v.shots_fired);
        }
    }
    // The final terrain bytes enter once per arena, which brings digging into the hash without
    // scanning the picture on each tick.
    if (const PixelTerrain* terrain = m.terrain(); terrain && terrain->terrain_image)
        h.add_int(DetHasher::hash_bytes(terrain->terrain_image->bytes()));
}

}  // namespace

uint64_t probe_map_events(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    // Cleared before and after, so silhouettes cached by earlier code cannot influence this run,
    // nor this run's later code.
    Silhouette::clear_caches();
    auto mountain = std::make_shared<const Image>(ImageIO::load(content_root + "/Spells/Misc/volcano.png"));
    DetHasher h;
    h.begin_list();
    run_arena(h, "Redur'o Dudizera", 9001, 12, mountain);
    run_arena(h, "Rod'Or Areririd", 9002, 8, mountain);
    // Covers 25 horizontal by 17 vertical offsets, 425 throws in both directions, including a
    // vertical offset of exactly 0.
    for (int64_t X = -4000; X <= 4000; X += 333)
        for (int64_t Y = -2000; Y <= 2000; Y += 250) {
            const ThrowSolution s = MapEventRules::throw_solve(X, Y);
            h.add_int(s.vx);
            h.add_int(s.vy);
            h.add_int(s.v);
        }
    h.end_list();
    Silhouette::clear_caches();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
