#pragma once
// The familiars of one match: which familiar each seat fields (a whole book
// of twelve spells in its spellbook), how far each is charged, the Soul Jar,
// the Cherub's shields and the Time Boost at turn start, and the follow step
// that moves every charged familiar after its wendrel.
//
// Per-seat state is kept in the order the seats' entries were made (a plain
// list, never a hashed or sorted map): the follow step visits them in that
// order, and the drawn positions (`shown`) are simulation state, hashed by
// the lockstep layer's rest test, so they come from owner positions, the
// terrain and the simulation counter only, in whole-pixel arithmetic.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Spell.h"
#include "core/Vec2.h"
#include "platform/scene/Node.h"

namespace qel {

class MinionSurface;
class Player;
class UnitMatch;

class Familiars : public Node {
public:
    static constexpr int HARPY = 0;
    static constexpr int PET_ROCK = 1;
    static constexpr int STORM_CLOUD = 2;
    static constexpr int FROST_SPRITE = 3;
    static constexpr int SOUL_JAR = 4;
    static constexpr int CHERUB = 5;
    static constexpr int FUNGUS = 6;
    static constexpr int SEAHORSE = 7;
    static constexpr int TIME_BOOST = 8;
    static constexpr int ARCANE = 9;
    static constexpr int NONE = 10;
    static constexpr int VOID_ORB = 11;
    static constexpr int RAVEN = 12;
    static constexpr std::array<std::string_view, 13> NAMES = {
        "Harpy Flame", "Pet Rock", "Storm Cloud", "Frost Sprite",      "Soul Jar", "Cherub",
        "Fungus",      "Seahorse", "Time Boost",  "Arcane Neutrality", "",         "Void Orb",
        "Raven"};

    static constexpr int NEUTRALITY_COST = 200;
    static constexpr int CHARGE_COST = 20;
    static constexpr int CHARGE_STEP = 20;
    static constexpr int CHARGE_CAP = 100;
    static constexpr int SKID_DRAIN = 5;
    static constexpr int WATER_NONE = 0;
    static constexpr int WATER_SWIM = 1;
    static constexpr int WATER_SKID = 2;
    static constexpr double TICK = 1.0 / 50.0;
    static constexpr int FAMILIAR_CHARGE_ID = 159;
    static constexpr int PLANTED_TREE = 12;
    static constexpr double TIME_BOOST_SECONDS = 30.0;
    static constexpr int CHERUB_SHIELD = 50;
    static constexpr std::string_view DESCRIPTIONS_PATH = "Spells/classic_descriptions.json";
    static constexpr std::string_view FAMILIARS_DIR = "Spells/Familiars";
    static constexpr size_t MAX_DESCRIPTIONS_BYTES = 1 << 20;

    struct Point {
        double x = 0.0;
        double y = 0.0;
        bool operator==(const Point&) const = default;
    };
    struct SeatState {
        int key = -1;
        int book = NONE;
        int charge = 0;
        std::optional<Point> anchor;
        std::optional<Vec2i> shown;
        std::optional<Vec2> last_owner;
    };

    Familiars();
    ~Familiars() override;

    // The match's familiars as seen from any object of the match: the child
    // "Familiars" of the nearest ancestor that has one; null when none.
    static Familiars* of_tree(const Node* any);

    // --- fielding ---------------------------------------------------------------
    void setup(UnitMatch* match);
    void refield();
    static int fielded_by(const SpellList& spells);
    int _fielded_for(int key) const;
    static int book_of_familiar(int f);
    static int of_book(int book);
    static bool ours(int f) { return f == VOID_ORB || f == RAVEN; }
    bool enabled = false;

    // --- keys and levels --------------------------------------------------------------
    int key_of(const Player* unit);
    int key_of(const MinionSurface* unit);
    int key_of_index(int seat);
    int level(const Player* unit, int f);
    int level(const MinionSurface* unit, int f);
    int level_for_index(int seat, int f);
    int cap(int key);
    static int jar_level(int counter);
    static int jar_cap(int counter);

    // --- charging ------------------------------------------------------------------------
    bool can_charge(Player& unit);
    bool do_charge(Player& unit);
    SpellPtr charge_spell_for(int seat);
    static std::string original_text(int f);
    static std::string _describe(int f);
    // The element icon of a book, from the icon atlas once it is installed.
    using ElementIcon = std::function<std::optional<SpellAsset>(int book)>;
    static void set_element_icon(ElementIcon icon);

    // --- effects ----------------------------------------------------------------------------
    // v = (horizontal, upward) in px per 50 Hz step.
    static Vec2 frost_jump(Vec2 v, bool long_jump, int level);
    int water_mode(const Player* unit);
    int water_mode(const MinionSurface* unit);
    void on_turn_start(int seat);
    bool try_resurrect(Player& wendrel);
    void break_jar(Player& wendrel);

    // --- the follow step ---------------------------------------------------------------------
    // The match's fixed-rate step: runs one follow step per 1/50 s gathered.
    void step(double delta);
    // Held at rest: the drawing counter only.
    void visual_tick() { ++draw_counter; }
    int64_t sim_counter = 0;
    int64_t draw_counter = 0;

    // State in key-creation order (read by the HUD, achievements and hashes).
    const std::vector<SeatState>& states() const { return _states; }
    const SeatState* state_of(int key) const;
    SeatState* _state_of(int key) { return const_cast<SeatState*>(static_cast<const Familiars*>(this)->state_of(key)); }

    // Texts read once per process; tests reset them.
    static void _forget_texts();

private:
    SeatState* _entry(int key);
    void _read_settings();
    void _settle_jar(SeatState& s);
    void _report_jar_destroyed(int key);
    void _follow(SeatState& s);
    bool _solid(int64_t x, int64_t y) const;
    static void _shield(class ShieldStack* stack, int n);
    static SpellPtr _template();

    UnitMatch* _match = nullptr;
    std::vector<SeatState> _states;
    double _accumulator = 0.0;
    std::map<int, SpellPtr> _charge_spells;
};

}  // namespace qel
