#pragma once
// A lesson: the practice rules of a match whose settings hold "tutorial".
// Set up once at the first MOVE phase (the second seat hidden, its targets or
// cyclopes fielded), then every tick a step machine picks the line the note
// box shows, cooldowns and charges stay free, a sunk wendrel is fished out,
// the cyclopes play their turns (last lesson), and the lesson ends completed
// or failed. Everything that decides runs inside the match's tick; the note
// box and the end panel only read this state.
//
// The progress file "tutorial.cfg" ([tutorial] unlocked=N) holds the highest
// lesson open to the player.

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Vec2.h"
#include "match/PracticeRules.h"
#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"
#include "practice/CyclopsTurn.h"
#include "practice/TutorialLessons.h"
#include "units/Creature.h"

namespace qel {

class Game;
class MapRegistry;

class Tutorial : public Node, public PracticeRules {
public:
    static constexpr int TARGET_STATE = 40;
    static constexpr int IMP_STATE = 11;
    static constexpr int CYCLOPS_STATE = 3;
    static constexpr int IMP_ABILITY = 120;
    static constexpr const char* TARGET_RECORD = "Spells/Tutorial/practice_target";
    static constexpr const char* CYCLOPS_RECORD = "Spells/Book of Storm/Spells/summon_cyclops";
    static constexpr const char* LEVEL_DONE = "Lesson complete!";
    static constexpr const char* LEVEL_FAILED = "Your wendrel has fallen. Try the lesson again.";
    static constexpr const char* PAGE_HINT = "Press ENTER (or click here) to go on";
    static constexpr const char* PROGRESS_FILE = "tutorial.cfg";
    static constexpr const char* MATCH_SCREEN = "scenes/game";
    // The sample command that turns a waiting page.
    static constexpr const char* PAGE_COMMAND = "page";
    static constexpr int TEXT_WIDTH = 400;
    static constexpr int RESCUE_TICKS = 120;
    static constexpr int RESCUE_HP = 250;
    static constexpr int MENDS_BELOW = 240;
    static constexpr double HELD_CLOCK_FIRST_PAGES = 30.0;

    // --- progress and starting (the menu's side) ----------------------------------
    // Where the progress file lives (the user data folder by default; tests set it).
    static inline std::filesystem::path progress_dir;
    static std::filesystem::path progress_path();
    static int unlocked();
    // Opens lessons up to n (never lowers, at most the last); false when the save failed.
    static bool _unlock(int n);
    // The game settings record of lesson n (clamped).
    static nlohmann::json settings_for(int n);
    // The record paths of the lesson's spells (ids missing from the catalogue dropped).
    static nlohmann::json loadout_paths(int n);
    // Writes the settings and spells on the registry and selects the lesson's
    // map; the caller opens the match screen with them.
    static void start(MapRegistry& reg, int n);
    static std::pair<int, int> arena_size(int n);
    // The arena size a settings record asks for ((0, 0) for no lesson).
    static std::pair<int, int> arena_size_of(const nlohmann::json& settings);
    static void leave(MapRegistry& reg);
    // The Learn list's rows: "%d. %s" (from 1), open up to `unlocked`, the
    // others disabled with the tip "Finish lesson %d first.".
    struct MenuRow {
        std::string label;
        bool enabled = false;
        std::string tip;
    };
    static std::vector<MenuRow> menu_rows(int unlocked_now);

    // --- the match's side ------------------------------------------------------------------
    Tutorial();
    void setup(Game& game, int n);
    void tick(Game& g) override;
    bool holds_fire() const override { return holding; }
    bool seat_plays(const Game& g, int seat, bool standing) const override;
    bool fallen_turn(Game& g, int seat) override;
    bool command(Game& g, const SampleCommand& c) override;
    bool combat_on() const { return TutorialLessons::row(level).combat; }
    bool enemy_turn_wanted(const Game& g, int seat) const;
    void enemy_turn(Game& g);
    // Queues the page turn for the next sample (Enter, Space or a click on the note box).
    void request_page(Game& g);

    // --- state (read by the note box, the end panel, the HUD and tests) -------------------
    Game* game = nullptr;
    int level = 0;
    int step = 0;
    int text = -1;  // key of the line shown; -1 none
    int text_width = TEXT_WIDTH;
    bool awaiting_enter = false;
    bool bar_hidden = false;
    bool finished = false;
    bool failed = false;
    bool holding = false;
    bool begun = false;
    // The lesson could not field its units: it never completes.
    bool unfielded = false;
    std::array<ObjectRef<Creature>, 3> units;
    Vec2 start_at;
    // Raised when the wendrel is placed at the start: the view jumps to it.
    // Looks only; no rule reads it.
    int camera_jumps = 0;
    int sunk_ticks = 0;
    // Pages turned (tests and the replay check).
    int pages_turned = 0;
    // The power of the last cyclops cast (tests and the probe).
    double last_cast_power = 0.0;
    // The end panel's title ("" while the lesson runs) and whether it offers "Next lesson".
    std::string end_title() const;
    bool has_next() const { return finished && level < TutorialLessons::LAST; }
    CyclopsTurn cyclops_turn;

    // Counts the step machine reads.
    int targets_left(const Game& g) const;
    int imps(const Game& g) const;
    int cyclopes_left(const Game& g) const;
    static int selected(const Game& g);
    static bool busy(const Game& g);
    bool marked(const Game& g) const;
    bool imp_in_hand(const Game& g) const;
    bool intact() const;
    bool unit_alive(int i) const;

    // Surface and land search of set-up.
    static int surface_at(const Game& g, int x);
    static int nearest_land(const Game& g, int x);

private:
    void _set_up(Game& g);
    void _step_machine(Game& g);
    void _lesson0(Game& g);
    void _lesson1(Game& g);
    void _lesson2(Game& g);
    void _lesson3(Game& g);
    void _lesson4(Game& g);
    void _lesson5(Game& g);
    void _lesson6(Game& g);
    void _page(int key, int width = TEXT_WIDTH);
    void _line(int key, int width = TEXT_WIDTH);
    void _rescue_rule(Game& g);
    void _complete(Game& g);
    void _fail(Game& g);
    Creature* _field(Game& g, const SpellPtr& record, Vec2 at);
};

}  // namespace qel
