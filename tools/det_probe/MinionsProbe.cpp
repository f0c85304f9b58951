/*
 * Sends a mixed group of creatures over hills and sea for 4000 ticks and hashes their state after
 * each one. One seeded generator supplies the input bits, the aim points and the choice of
 * creature to disturb, so the order and number of draws are part of the result. Each tick feeds a
 * sample to the match, then applies intents, knocks, damage, shields or healing on its own
 * schedule, and only then hashes. The creature list is fetched again at each stage, because
 * creatures can disappear between them.
 */
#include "MinionsProbe.h"

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <string>

#include "core/ClassicRNG.h"
#include "core/ContentDir.h"
#include "core/DetMath.h"
#include "core/MountRules.h"
#include "core/SimInput.h"
#include "core/TowerShape.h"
#include "core/WaterRules.h"
#include "platform/det/DetHasher.h"
#include "platform/det/Pcg32.h"
#include "platform/image/Image.h"
#include "support/MinionMatch.h"

namespace qel {

namespace {

// Hills on the left, the sea from x = 560 on, a ledge over the hills.
std::shared_ptr<Image> minions_arena(int w, int h) {
    auto img = std::make_shared<Image>(w, h);
    ClassicRNG rng(5151, -1);
    int ground = h / 2;
    for (int x = 0; x < w; ++x) {
        // The ground wanders by up to 2 rows per column. With a height of 360 it stays between
        // rows 120 and 280.
        ground = std::clamp(ground + rng.next_bounded(5) - 2, h / 3, h - 80);
        if (x >= 560) continue;
        for (int y = ground; y < h; ++y) img->set_pixel(x, y, Color8{90, 140, 60, 255});
        if (x > 120 && x < 220) {
            for (int y = h / 4; y < h / 4 + 8; ++y) img->set_pixel(x, y, Color8{120, 120, 120, 255});
        }
    }
    return img;
}

// Records only: the golem's frame set, so its start frame is drawn.
class ProbeContent : public ContentDir {
public:
    std::vector<std::string> files(std::string_view, std::string_view) const override { return {}; }
    std::vector<std::string> dirs(std::string_view) const override { return {}; }
    bool exists(std::string_view path) const override { return path == GOLEM; }
    // Answers for one path only and ignores the size argument; other paths count as absent, so the
    // run needs no files on disk.
    std::optional<std::string> read(std::string_view path, size_t) const override {
        if (path != GOLEM) return std::nullopt;
        return std::string(R"({"default": {"frames": [1, 2, 3, 4, 5, 6, 7]}, "attack": {"frames": [1]}})");
    }
    static constexpr std::string_view GOLEM = "animations/creatures/golem/golem.json";
};

SpellPtr summon(std::string name, int type, int hp, int size) {
    auto s = std::make_shared<Spell>();
    s->spell_name = std::move(name);
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_hp = hp;
    s->creature_size = size;
    // Gives each creature a spell with id 1, the same id as the shot chosen for it in the main
    // loop.
    auto own = std::make_shared<Spell>();
    own->spell_id = 1;
    own->spell_name = "Probe Shot";
    s->creature_spells = {own};
    return s;
}

// Keeps the exact bit pattern, where a conversion to integer would lose the fraction.
int64_t bits(double v) { return std::bit_cast<int64_t>(v); }

}  // namespace

uint64_t probe_minions() {
    // A fully opaque sheet drawn here stands in for a picture file. It is installed before the
    // summons, so the creatures meet it from their first tick.
    Image ice(160, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 160; ++x) ice.set_pixel(x, y, Color8{200, 220, 255, 255});
    WaterRules::set_ice_sheet(ice);

    // Declared before the match, which keeps its address, so it is destroyed after the match.
    ProbeContent content;
    MinionMatch m(minions_arena(900, 360), 90210);
    m.content_dir = &content;
    m.add_player(Vec2{40.0f, 0.0f});
    m.give_control(0);

    std::vector<Creature*> all;
    auto add = [&](Creature* c) {
        if (c) all.push_back(c);
        return c;
    };
    add(m.summon(summon("Summon Dwarf", 1, 60, 32), 0, Vec2{300.0f, 60.0f}));
    add(m.summon(summon("Summon Rock Golem", 2, 120, 48), 0, Vec2{420.0f, 60.0f}));
    SpellPtr dragon = summon("Summon Flame Dragon", 13, 150, 64);
    dragon->creature_is_flying = true;
    dragon->creature_halves_damage = true;
    add(m.summon(dragon, 0, Vec2{250.0f, 40.0f}));
    // This creature and the next start at x = 650 and 720, past the shoreline at 560, so they
    // begin above water instead of land.
    add(m.summon(summon("Summon Water Trolls", 28, 60, 40), 0, Vec2{650.0f, 200.0f}));
    add(m.summon(summon("Summon Frost Giant", 5, 30, 48), 0, Vec2{720.0f, 200.0f}));
    Creature* tree = add(m.plant_seed(summon("Plant Seed", 0, 60, 48), 0, Vec2{180.0f, 40.0f}));
    Image pic(24, 48);
    // Draws a crown that widens downwards: row 0 is empty, and row 12 needs an offset below 6 from
    // the centre, which fills x = 7 to 17.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 24; ++x)
            if ((x - 12) * (x - 12) * 4 < y * 12) pic.set_pixel(x, y, Color8{0, 160, 0, 255});
    if (tree) tree->set_silhouette_body(TowerShape::for_texture(pic));
    SpellPtr peg = summon("Summon Pegasus", 17, 80, 48);
    peg->creature_is_mountable = true;
    Creature* pegasus = add(m.summon(peg, 0, Vec2{480.0f, 40.0f}));
    Creature* recall = add(m.summon(summon("Recall Device", 37, 30, 24), 0, Vec2{480.0f, 0.0f}));
    // Both summons may return null, so the pair is joined only when both exist. Each mover has its
    // own ignore list, so each must be told about the other.
    if (pegasus && recall) {
        MountRules::seat(recall->riding(), pegasus->riding());
        pegasus->mover->ignored_movers.push_back(recall->mover.get());
        recall->mover->ignored_movers.push_back(pegasus->mover.get());
    }

    DetHasher h;
    h.begin_list();
    Pcg32 drive;
    drive.seed(777);
    static constexpr std::string_view ACTIONS[] = {"move_left", "move_right", "high_jump", "long_jump", "turn_around"};
    SpellPtr shot = std::make_shared<Spell>();
    shot->spell_id = 1;
    size_t pick = 0;
    for (int tick = 0; tick < 4000; ++tick) {
        // Moves control to the next creature every 180 ticks. The counter keeps growing and wraps
        // by the present list size: with pick at 9 and 7 alive, index 2 is chosen.
        if (tick % 180 == 0) {
            std::vector<Creature*> live = m.creatures();
            if (!live.empty()) m.select(live[pick++ % live.size()]);
        }
        int64_t held = 0, pressed = 0;
        const uint32_t r = drive.next_u32();
        // Bits 0 to 4 hold the five actions, each half the time. A press needs three zero bits,
        // about one chance in eight, and neighbouring actions share two of those bits.
        for (size_t a = 0; a < 5; ++a) {
            if ((r >> a) & 1U) held |= SimInput::_bit(ACTIONS[a]);
            if (((r >> (8 + a)) & 7U) == 0) pressed |= SimInput::_bit(ACTIONS[a]);
        }
        // A pressed action also counts as held in the same tick.
        held |= pressed;
        nlohmann::json commands = nlohmann::json::array();
        Creature* picked = m.selected();
        // A spell is chosen at step 40 of each 97-tick round and cast at step 60, but only if the
        // match is then in the AIM phase. A round whose phase does not fit passes without a cast.
        if (picked && tick % 97 == 40 && m.phase == TurnPhase::MOVE) m.pick_spell_for(*picked, shot);
        if (picked && tick % 97 == 60 && m.phase == TurnPhase::AIM) {
            commands.push_back(nlohmann::json::array(
                {"cast", nlohmann::json::array({static_cast<double>(r % 900), static_cast<double>((r >> 10) % 300),
                                                static_cast<int>((r >> 20) % 150)})}));
        }
        const double px = static_cast<double>((r >> 3) % 900), py = static_cast<double>((r >> 13) % 360);
        m.tick(nlohmann::json::array({held, pressed, 0, px, py, commands}));

        const std::vector<Creature*> live = m.creatures();
        if (!live.empty()) {
            // This draw happens only while creatures remain, so a changed death tick also shifts
            // the random numbers that follow.
            Creature* c = live[drive.next_u32() % live.size()];
            // Two of three intents point right, toward the sea: left at tick 0, right at 29 and
            // 58, left again at 87.
            if (tick % 29 == 0) c->set_move_intent((tick / 29) % 3 == 0 ? -1.0 : 1.0);
            // Strength runs from 4 to 8 with the tick: 4 at tick 75, 5 at tick 226.
            if (tick % 151 == 75) c->apply_knockback(DetMath::make(1.0, -0.6), 4.0 + (tick % 5));
            if (tick % 211 == 100) c->take_damage(static_cast<int>(drive.next_u32() % 12));
            if (tick % 307 == 150) c->add_shield(8);
            if (tick % 401 == 200) c->heal(5);
        }
        for (Creature* c : m.creatures()) {
            for (int64_t v : c->light_hash_entry()) h.add_int(v);
            if (c->mover) {
                h.add_int(bits(c->mover->vel_x));
                h.add_int(bits(c->mover->vel_y));
                h.add_int(bits(c->mover->water_floor_y));
            }
            // Five flags fill bits 0 to 4 and the phase starts at bit 5, so they cannot overlap:
            // facing right and sinking in phase 2 gives 1 + 4 + 64 = 69.
            h.add_int((c->facing_right ? 1 : 0) | (c->is_jumping ? 2 : 0) | (c->sinking ? 4 : 0) |
                      (c->is_mounted ? 8 : 0) | (c->stunned() ? 16 : 0) | (static_cast<int>(c->phase) << 5));
            h.add_int(c->shield_hp);
            h.add_int(bits(c->aim_angle));
            h.add_int(c->creature_type_id);
            h.add_int(c->look_choice.start_frame);
        }
        // Closes each tick with the count, so an empty list still leaves a value in the hash.
        h.add_int(static_cast<int64_t>(m.creatures().size()));
    }
    for (const HeadlessMatch::Shot& s : m.shots) {
        h.add_int(bits(s.power));
        h.add_int(std::bit_cast<int32_t>(s.start.x));
        h.add_int(std::bit_cast<int32_t>(s.start.y));
    }
    h.add_int(static_cast<int64_t>(m.drowned.size()));
    h.end_list();
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
