/*
 * Drives four players through 6000 ticks of scripted random input and hashes their state, so that
 * any drift between builds shows. A seeded generator chooses held moves and rare events, which act
 * partly through the input sample and partly by direct calls on players, familiars and the match.
 * Each tick builds its input, applies the events and then advances the match; every fourth tick
 * the players, the familiars and the shared random state are hashed. The match class makes its own
 * tower shapes and sums up smoke positions, which join the recorded shots and counters in the hash
 * after the loop.
 */
#include "UnitsProbe.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "core/DetMath.h"
#include "core/InputSample.h"
#include "core/SimInput.h"
#include "core/WaterRules.h"
#include "platform/det/DetHasher.h"
#include "platform/det/Pcg32.h"
#include "platform/image/Image.h"
#include "support/HeadlessMatch.h"
#include "core/ClassicRNG.h"

namespace qel {

namespace {

// Rolling hills with a sea trough in the middle and a floating ledge.
std::shared_ptr<Image> units_arena(int w, int h) {
    auto img = std::make_shared<Image>(w, h);
    ClassicRNG rng(4242, -1);
    int ground = h / 2;
    for (int x = 0; x < w; ++x) {
        // The surface moves by -2 to 2 pixels per column. The draw is made in trough columns too,
        // so the ground wanders on unseen and comes out at another height on the far side.
        ground = std::clamp(ground + rng.next_bounded(5) - 2, h / 3, h - 60);
        // At width 1100 the trough covers columns 441 to 659; a top of h + 1 makes the fill loop
        // below paint nothing there.
        const bool trough = x > w * 2 / 5 && x < w * 3 / 5;
        const int top = trough ? h + 1 : ground;
        for (int y = top; y < h; ++y) img->set_pixel(x, y, Color8{90, 140, 60, 255});
        // For the 1100 by 520 arena the ledge takes columns 184 to 272 and rows 130 to 139.
        if (x > w / 6 && x < w / 6 + 90) {
            for (int y = h / 4; y < h / 4 + 10; ++y) img->set_pixel(x, y, Color8{120, 120, 120, 255});
        }
    }
    return img;
}

// Towers are silhouettes of generated pictures here: the probe reads no
// content.
class ProbeMatch : public HeadlessMatch {
public:
    using HeadlessMatch::HeadlessMatch;
    // A spell without a tower width has no shape. Otherwise the picture is a mound that widens
    // downwards: at 40 by 56 it is 11 pixels wide in the top row and 31 in the bottom one.
    TowerShapePtr tower_shape_for(const Spell& spell) const override {
        if (spell.tower_width <= 0) return nullptr;
        Image pic(spell.tower_width, spell.tower_height);
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                if ((x - pic.width() / 2) * (x - pic.width() / 2) < (y + 8) * 4)
                    pic.set_pixel(x, y, Color8{1, 1, 1, 255});
        return TowerShape::for_texture(pic);
    }
    // Coordinates are summed as bit patterns with unsigned wraparound, so the totals depend on
    // where smoke appeared but not on the order of the calls.
    void spawn_tower_smoke(Vec2 at) override {
        smoke_x += std::bit_cast<uint32_t>(at.x);
        smoke_y += std::bit_cast<uint32_t>(at.y);
    }
    uint64_t smoke_x = 0, smoke_y = 0;
};

// Twelve consecutive ids: a first id of 48 gives 48 to 59. Only the id is set, everything else
// keeps the defaults of Spell.
SpellList book(int first) {
    SpellList out;
    for (int id = first; id < first + 12; ++id) {
        auto s = std::make_shared<Spell>();
        s->spell_id = id;
        out.push_back(s);
    }
    return out;
}

// Floats go in as 32-bit patterns and doubles as 64-bit ones, so no rounding hides a difference. A
// player without a mover adds fewer entries, which by itself changes the hash.
void hash_player(DetHasher& h, Player& p) {
    h.add_int(std::bit_cast<uint32_t>(p.position.x)).add_int(std::bit_cast<uint32_t>(p.position.y));
    if (p.mover) {
        h.add_int(std::bit_cast<int64_t>(p.mover->pos_x)).add_int(std::bit_cast<int64_t>(p.mover->pos_y));
        h.add_int(std::bit_cast<int64_t>(p.mover->vel_x)).add_int(std::bit_cast<int64_t>(p.mover->vel_y));
        h.add_int(p.mover->on_ground).add_int(p.mover->frozen);
    }
    h.add_int(p.hp).add_int(p.MAX_HP).add_int(p.tower_hp).add_int(p.tower_max_hp).add_int(p.shield_hp);
    for (const ShieldRecord& r : p.shield_stack.records())
        h.add_int(r.capacity).add_int(r.absorbed).add_int(r.familiar);
    const int flags = (p.sinking << 0) | (p.sunk << 1) | (p.flight_active << 2) | (p.is_in_tower << 3) |
                      (p.is_mounted << 4) | (p.stunned() << 5) | (p.facing_right << 6) | (p.is_jumping << 7) |
                      (static_cast<int>(p.phase) << 8) | (p._flight_ends_at_rest << 9);
    h.add_int(flags);
    h.add_int(std::bit_cast<int64_t>(p.aim_angle)).add_int(std::bit_cast<int64_t>(p.power));
}

}  // namespace

uint64_t probe_units() {
    // Skidders stamp ice: a plain patch sheet, so the probe reads no content.
    Image ice(160, 16);
    for (int y = 4; y < 16; ++y)
        for (int x = 0; x < 160; ++x) ice.set_pixel(x, y, Color8{200, 230, 255, 255});
    // The sheet is set before the match exists; its top four rows stay unpainted.
    WaterRules::set_ice_sheet(ice);
    ProbeMatch m(units_arena(1100, 520), 777);
    const int first_books[4] = {48, 96, 24, 36};  // frost, seas, stone, storm
    const float spawn_x[4] = {120.0f, 330.0f, 760.0f, 980.0f};
    // Two players start on each side of the trough, at y 100.
    for (int s = 0; s < 4; ++s) m.add_player(Vec2{spawn_x[s], 100.0f}, book(first_books[s]));
    Familiars& fam = m.make_familiars();
    m.give_control(0);

    auto shot = std::make_shared<Spell>();
    shot->spell_id = 10;
    auto tower = std::make_shared<Spell>();
    tower->spell_id = 61;
    tower->tower_width = 40;
    tower->tower_height = 56;
    tower->tower_hp = 60;
    tower->tower_damage_multiplier = 0.75;
    tower->tower_can_move = true;

    // This generator feeds only the script. The match draws from its own shared sequence, whose
    // state is hashed separately below.
    Pcg32 script(20261231);
    DetHasher h;
    h.begin_list();
    // The first four entries are walks, so a drawn move is a walk half the time; the input code
    // below relies on index 4 being the first that is not a walk.
    constexpr const char* MOVES[] = {"move_left", "move_right", "move_left",   "move_right",
                                     "high_jump", "long_jump",  "turn_around", "detower"};
    int held = -1, hold_for = 0;
    for (int tick = 0; tick < 6000; ++tick) {
        Player& p = *m.player(m.current_player_index());
        InputSample sample;
        // The test reads the count before lowering it, so a draw of 3 holds the move for 4 ticks;
        // the range is 1 to 40.
        if (hold_for-- <= 0) {
            held = static_cast<int>(script.bounded(10)) - 2;  // -2, -1: idle
            hold_for = static_cast<int>(script.bounded(40));
        }
        if (held >= 0) {
            const int64_t bit = SimInput::_bit(MOVES[held]);
            sample.held |= bit;
            // Walks count as freshly pressed only when the remaining count is 0, 17 or 34, the
            // other moves on every tick they are held.
            if (hold_for % 17 == 0 || held >= 4) sample.pressed |= bit;
        }
        const Player* foe = m.player((m.current_player_index() + 1) % 4);
        sample.pointer_x = static_cast<int>(foe->position.x);
        sample.pointer_y = static_cast<int>(foe->position.y) - 40;

        // One draw decides all rare events, so a given number comes up about once in 200 ticks.
        // Some branches draw again only if the match state lets them, so once two builds differ in
        // state their scripts part as well.
        const uint32_t event = script.bounded(200);
        if (m.turn_phase() == TurnPhase::MOVE && event == 0) m.pick_spell(shot);
        // Numbers 1 to 5 also trigger events further down, so a cast can share its tick with a
        // charge, a flight, a tower, damage or a knockback.
        if (m.turn_phase() == TurnPhase::AIM && event < 6) {
            sample.commands.push_back({"cast", {sample.pointer_x, sample.pointer_y, double(script.bounded(160))}});
        }
        if (event == 1 && p.hp > 40) fam.do_charge(p);
        if (event == 2 && script.bounded(3) == 0) p.start_flight();
        if (event == 8) p.end_flight();
        // A gate out of the sea now and then.
        if (event == 9 && p.sunk && p.mover) p.mover->set_position(spawn_x[m.current_player_index()], 100.0);
        // Towers are entered only from the ground and not from inside another one.
        if (event == 3 && !p.is_in_tower && p.mover && p.mover->on_ground) p.enter_tower(tower);
        if (event == 4) {
            Player& q = *m.player(static_cast<int>(script.bounded(4)));
            q.take_damage(static_cast<int>(script.bounded(30)));
        }
        if (event == 5) {
            // Every draw into its own variable: argument order is unspecified.
            Player& q = *m.player(static_cast<int>(script.bounded(4)));
            const float dx = static_cast<float>(script.bounded(11)) - 5.0f;
            const double force = 2.0 + script.bounded(8);
            q.apply_knockback(Vec2{dx, -3.0f}, force);
        }
        if (event == 6) p.add_shield(static_cast<int>(script.bounded(40)));
        // Besides the random event, ticks 899, 1799 and so on force a change, so no turn can last
        // the whole run. It follows the last use of p, which belongs to the seat whose turn is
        // ending.
        if (event == 7 || tick % 900 == 899) m.next_turn();
        m.tick(sample);
        if (tick % 4 == 0) {
            for (int s = 0; s < 4; ++s) hash_player(h, *m.player(s));
            // A missing anchor or shown position adds -1 for each coordinate, which keeps the
            // number of entries per familiar constant.
            for (const Familiars::SeatState& st : fam.states()) {
                h.add_int(st.key).add_int(st.book).add_int(st.charge);
                h.add_int(st.anchor ? std::bit_cast<int64_t>(st.anchor->x) : -1);
                h.add_int(st.anchor ? std::bit_cast<int64_t>(st.anchor->y) : -1);
                h.add_int(st.shown ? st.shown->x : -1).add_int(st.shown ? st.shown->y : -1);
            }
            // An extra or missing random draw shows here at once, even before it moves a unit.
            h.add_int(static_cast<int64_t>(m.world().shared_random().generator.state()));
        }
    }
    // The shot count goes in before the shots, so lists of different length differ from their
    // first entry.
    h.add_int(static_cast<int64_t>(m.shots.size()));
    for (const auto& s : m.shots) {
        h.add_int(std::bit_cast<uint32_t>(s.start.x)).add_int(std::bit_cast<uint32_t>(s.start.y));
        h.add_int(std::bit_cast<uint32_t>(s.direction.x)).add_int(std::bit_cast<uint32_t>(s.direction.y));
        h.add_int(std::bit_cast<int64_t>(s.power));
    }
    h.add_int(static_cast<int64_t>(m.smoke_x)).add_int(static_cast<int64_t>(m.smoke_y));
    for (int s = 0; s < 4; ++s) h.add_int(m.jumps[s]).add_int(m.steps[s]).add_int(m.sinkings[s]);
    h.end_list();
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
