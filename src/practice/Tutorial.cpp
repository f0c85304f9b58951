/*
 * Runs a lesson on top of an ordinary match. start() leaves the settings and spell paths on the
 * map registry; in the match, tick() waits for the first MOVE phase, places everything once, and
 * afterwards works out the shown line, the locks and the end test anew on each tick. Page turns
 * arrive through command(). The cyclopes' turn starts in fallen_turn() and is carried on by
 * _lesson6() over later ticks, with holding set meanwhile. Completing a lesson writes the progress
 * file that unlocked() reads.
 */
#include "practice/Tutorial.h"

#include <algorithm>

#include "core/DetMath.h"
#include "core/Loadout.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/MatchCombat.h"
#include "platform/io/ConfigFile.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "world/ClassicTerrainGen.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

constexpr const char* TAG = "TUTORIAL ";
constexpr Vec2 PARKED{-4000.0f, -4000.0f};

bool living(const Creature* c) { return c && !c->is_being_freed() && c->hp() > 0; }

Combat* combat_of(Game& g) {
    auto* mc = dynamic_cast<MatchCombat*>(g.ports().services.get());
    return mc ? &mc->combat() : nullptr;
}

}  // namespace

// --- progress and starting ------------------------------------------------------------------

std::filesystem::path Tutorial::progress_path() {
    return (progress_dir.empty() ? UserPaths::user_dir() : progress_dir) / PROGRESS_FILE;
}

int Tutorial::unlocked() {
    ConfigFile f;
    if (!f.load(progress_path())) return 0;
    // The 64-bit value is bounded before it is narrowed to int, so a huge number in the file
    // cannot wrap into a valid-looking lesson.
    return TutorialLessons::clamp(static_cast<int>(std::clamp<int64_t>(f.get_int("tutorial", "unlocked", 0), -1, 100)));
}

bool Tutorial::_unlock(int n) {
    if (n <= unlocked()) return true;
    const int64_t value = std::min(n, TutorialLessons::LAST);
    const bool saved =
        ConfigFile::edit(progress_path(), [&](ConfigFile& f) { f.set_int("tutorial", "unlocked", value); });
    // Not lost: the next completion tries again.
    if (!saved) Log::warn(TAG, "could not save the lesson progress to ", progress_path().string());
    return saved;
}

nlohmann::json Tutorial::settings_for(int n) {
    n = TutorialLessons::clamp(n);
    const LessonRow& row = TutorialLessons::row(n);
    return {{"game_name", "Tutorial: " + std::string(row.title)},
            {"local", true},
            {"players", 2},
            {"turn_time", row.clock},
            {"map", TutorialLessons::MAP},
            {"seed", row.seed},
            {"map_events", false},
            {"spell_rounds", false},
            {"tutorial", n}};
}

nlohmann::json Tutorial::loadout_paths(int n) {
    nlohmann::json out = nlohmann::json::array();
    for (int id : TutorialLessons::row(n).spells) {
        if (SpellPtr s = Loadout::by_id(id)) out.push_back(s->resource_path);
        else Log::warn(TAG, "spell ", id, " is not in the catalogue; the lesson goes without it");
    }
    return out;
}

void Tutorial::start(MapRegistry& reg, int n) {
    n = TutorialLessons::clamp(n);
    reg.select_map(TutorialLessons::MAP);
    reg.set_meta(Game::PLAYER_LOADOUT, loadout_paths(n));
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings_for(n));
}

// The range is tested before row() is used, because row() clamps and would hand back another
// lesson's size. Some rows hold zeros themselves, such as lesson 2, and give (0, 0) as well.
std::pair<int, int> Tutorial::arena_size(int n) {
    if (n < 0 || n > TutorialLessons::LAST) return {0, 0};
    const LessonRow& row = TutorialLessons::row(n);
    return {row.width, row.height};
}

std::pair<int, int> Tutorial::arena_size_of(const nlohmann::json& settings) {
    if (!GameSettings::has(settings, "tutorial")) return {0, 0};
    return arena_size(TutorialLessons::clamp(static_cast<int>(GameSettings::int_of(settings, "tutorial", 0))));
}

void Tutorial::leave(MapRegistry& reg) {
    if (reg.has_meta(Game::PLAYER_LOADOUT)) reg.remove_meta(Game::PLAYER_LOADOUT);
    ClassicTerrainGen::set_size_override(0, 0);
}

// With unlocked_now 2 the rows for lessons 0 to 2 are enabled, and the next reads "4. Rain of
// Fire" with the tip "Finish lesson 3 first.": n counts from zero, so it equals the shown number
// of the lesson before.
std::vector<Tutorial::MenuRow> Tutorial::menu_rows(int unlocked_now) {
    unlocked_now = TutorialLessons::clamp(unlocked_now);
    std::vector<MenuRow> rows;
    for (int n = 0; n < TutorialLessons::COUNT; ++n) {
        MenuRow r;
        r.label = std::to_string(n + 1) + ". " + std::string(TutorialLessons::row(n).title);
        r.enabled = n <= unlocked_now;
        if (!r.enabled) r.tip = "Finish lesson " + std::to_string(n) + " first.";
        rows.push_back(std::move(r));
    }
    return rows;
}

// --- the match's side ----------------------------------------------------------------------------

Tutorial::Tutorial() : Node("Tutorial") {}

void Tutorial::setup(Game& g, int n) {
    game = &g;
    level = TutorialLessons::clamp(n);
    set_name("Tutorial");
    set_process_mode(ProcessMode::ALWAYS);
}

std::string Tutorial::end_title() const {
    if (finished) return LEVEL_DONE;
    if (failed) return LEVEL_FAILED;
    return {};
}

int Tutorial::targets_left(const Game& g) const {
    int n = 0;
    for (const Creature* c : g.state().creatures)
        if (living(c) && c->creature_type_id == TARGET_STATE) ++n;
    return n;
}

int Tutorial::imps(const Game& g) const {
    int n = 0;
    for (const Creature* c : g.state().creatures)
        if (living(c) && c->creature_type_id == IMP_STATE && c->owner_player_index == 0) ++n;
    return n;
}

int Tutorial::cyclopes_left(const Game& g) const {
    int n = 0;
    for (const Creature* c : g.state().creatures)
        if (living(c) && c->creature_type_id == CYCLOPS_STATE && c->owner_player_index == 1) ++n;
    return n;
}

int Tutorial::selected(const Game& g) { return g.picked_spell() ? g.picked_spell()->spell_id : -1; }

bool Tutorial::busy(const Game& g) {
    return g.turns().phase() == TurnPhase::FIRE || g.turns().phase() == TurnPhase::RESOLVE;
}

bool Tutorial::marked(const Game& g) const {
    auto* mc = dynamic_cast<MatchCombat*>(g.ports().services.get());
    if (!mc) return false;
    return !(mc->combat()._arrow_target_pos == Point2{}) && g.click_mode() != Game::ARROW;
}

bool Tutorial::imp_in_hand(const Game& g) const {
    const Creature* c = g.unit_control().selected();
    return living(c) && c->creature_type_id == IMP_STATE;
}

bool Tutorial::unit_alive(int i) const { return i >= 0 && i < 3 && living(units[static_cast<size_t>(i)].get()); }

bool Tutorial::intact() const { return unit_alive(0) && unit_alive(1) && unit_alive(2); }

// Scans down from the top: first through solid rock in steps of 4, so that a ceiling is not taken
// for ground, then through air one pixel at a time. With rock in rows 0 to 63 and ground at 300 it
// stops at 64, then returns 300. A column with no ground returns the terrain height.
int Tutorial::surface_at(const Game& g, int x) {
    const PixelTerrain* t = g.pixel_terrain();
    if (!t || t->width <= 0) return 0;
    x = std::clamp(x, 2, std::max(2, t->width - 3));
    int y = 0;
    while (y < t->height && t->is_solid(x, y)) y += 4;
    while (y < t->height && !t->is_solid(x, y)) ++y;
    return std::min(y, t->height);
}

// Tries x, then 8 pixels right, 8 left, 16 right and so on up to 592. A column counts as land when
// its surface lies more than 40 pixels above the bottom edge, which rules out bare columns, since
// those report the full height. With no land in reach x comes back unchanged.
int Tutorial::nearest_land(const Game& g, int x) {
    const PixelTerrain* t = g.pixel_terrain();
    if (!t) return x;
    const int lo = 24, hi = std::max(24, t->width - 24);
    for (int d = 0; d <= 592; d += 8) {
        for (int side = 0; side < 2; ++side) {
            const int cx = std::clamp(side == 0 ? x + d : x - d, lo, hi);
            if (surface_at(g, cx) < t->height - 40) return cx;
        }
    }
    return x;
}

// The spawn call is given no record, so the record goes in as the picked spell, and the new
// creature is found by the list having grown past its old size. The caller has to restore the
// picked spell.
Creature* Tutorial::_field(Game& g, const SpellPtr& record, Vec2 at) {
    Combat* combat = combat_of(g);
    if (!combat || !record) return nullptr;
    const size_t before = g.state().creatures.size();
    g.set_picked_spell(record);
    combat->_spawn_creature(1, Point2::of(at), Point2{}, 0.0);
    return g.state().creatures.size() > before ? g.state().creatures[before] : nullptr;
}

void Tutorial::_set_up(Game& g) {
    // Set before the checks, so set-up is attempted only once even when it returns early.
    begun = true;
    if (!g.pixel_terrain() || g.seat_count() < 2) return;
    const LessonRow& row = TutorialLessons::row(level);
    g.cast_rules().set_round_lock(false);
    if (Combat* combat = combat_of(g)) combat->combat_on = row.combat;
    // The second seat only owns the fielded units.
    if (Player* p = g.player(1)) {
        g.set_player_dead(1, true);
        p->is_active = false;
        if (p->mover) {
            p->mover->set_position(PARKED.x, PARKED.y);
            p->mover->vel_x = p->mover->vel_y = 0.0;
            p->mover->frozen = true;
        }
        p->position = PARKED;
        p->set_process_mode(ProcessMode::DISABLED);
    }
    Player* w = g.player(0);
    const int sx = nearest_land(g, row.x);
    const double radius = w && w->mover ? w->mover->radius : 16.0;
    // One pixel clear of the ground: surface 300 and radius 16 put the centre at 283. Rescues
    // return to this point as well.
    start_at = DetMath::make(sx, surface_at(g, sx) - radius - 1.0);
    if (w && w->mover) {
        w->mover->set_position(start_at.x, start_at.y);
        w->mover->vel_x = w->mover->vel_y = 0.0;
        w->position = start_at;
    }
    // The view follows the wendrel and jumps there (the screen reads the count).
    ++camera_jumps;
    const SpellPtr before = g.picked_spell();
    const SpellPtr target = SpellLoader::fetch(TARGET_RECORD);
    // A lesson without cyclopes loads the target record here too, so the check below cannot fail
    // over a record it does not use. The first unit's flag decides for the whole lesson.
    const SpellPtr cyclops =
        SpellLoader::fetch(TutorialLessons::row(level).units[0].cyclops ? CYCLOPS_RECORD : TARGET_RECORD);
    if (!target || !cyclops)
        Log::warn(TAG, "a unit record of lesson ", level, " is missing; its units are not fielded");
    int fielded = 0;
    for (size_t i = 0; i < row.units.size(); ++i) {
        const int ux = nearest_land(g, row.units[i].x);
        Creature* made = nullptr;
        // Cyclopes appear 200 pixels above the top edge. A target appears 34 above its surface: at
        // 300 its centre is 266, and with feet drawn 32 below that it starts 2 pixels clear.
        if (row.units[i].cyclops) made = _field(g, cyclops, DetMath::make(ux, -200.0));
        else made = _field(g, target, DetMath::make(ux, surface_at(g, ux) - 34.0));
        units[i] = ObjectRef<Creature>(made);
        if (made) ++fielded;
    }
    g.set_picked_spell(before);
    if (fielded == 0) {
        // Nothing to beat: the lesson would count as won at once.
        unfielded = true;
        Log::warn(TAG, "lesson ", level, " fielded none of its units; it cannot be completed");
    }
}

// tick() clears these flags before each run of the step machine, so a page stays up only while the
// step asks for it again. awaiting_enter also locks movement and holds the clock there.
void Tutorial::_page(int key, int width) {
    text = key;
    text_width = width;
    awaiting_enter = true;
    bar_hidden = true;
}

void Tutorial::_line(int key, int width) {
    text = key;
    text_width = width;
}

// Order matters. The shown line is reset before the step machine picks one; the rescue comes after
// it so that its line wins; the lock and the clock follow because they read awaiting_enter. The
// end test is last, and set-up takes a tick of its own.
void Tutorial::tick(Game& g) {
    if (finished || failed) return;
    if (!begun) {
        if (!g.game_started() || g.seat_count() < 2 || !g.player(0) || !g.player(0)->mover ||
            g.turns().phase() != TurnPhase::MOVE)
            return;
        _set_up(g);
        return;
    }
    if (g.seat_count() < 2 || !g.player(0)) return;
    Player* w = g.player(0);
    // 1. Nothing runs out.
    if (Combat* combat = combat_of(g)) combat->seat_tables.clear_cooldowns();
    if (g.turns().phase() == TurnPhase::MOVE)
        for (SpellbookPanel* panel : g.state().spellbook_panels)
            if (panel) panel->reset_charges();
    // 2. The step machine.
    text = -1;
    text_width = TEXT_WIDTH;
    awaiting_enter = false;
    bar_hidden = false;
    _step_machine(g);
    // 3. The rescue.
    _rescue_rule(g);
    // 4. The move lock.
    w->move_locked = awaiting_enter || !TutorialLessons::row(level).move;
    // 5. The clock waits with a page.
    if (awaiting_enter && g.turn_time_limit() > 0.0)
        g.turn_clock().set_left(step <= 2 ? HELD_CLOCK_FIRST_PAGES : g.turn_time_limit());
    // 6. The end.
    if (w->hp <= 0) {
        _fail(g);
    } else if (!unfielded && !busy(g)) {
        // Units are counted only outside FIRE and RESOLVE, so a cast plays out before it can win
        // the lesson.
        const bool cleared = level == TutorialLessons::LAST ? cyclopes_left(g) == 0 : targets_left(g) == 0;
        if (cleared) _complete(g);
    }
}

void Tutorial::_rescue_rule(Game& g) {
    Player* w = g.player(0);
    if (!(w->sunk || w->sinking)) {
        sunk_ticks = 0;
        return;
    }
    _line(level == 5 ? 43 : 34);
    ++sunk_ticks;
    // The count runs on through other phases, but the rescue waits for MOVE: at the earliest it
    // comes on the 121st tick in the water.
    if (sunk_ticks <= RESCUE_TICKS || g.turns().phase() != TurnPhase::MOVE) return;
    w->sunk = false;
    w->sinking = false;
    if (w->mover) {
        if (!w->mover->is_registered()) w->mover->register_mover();
        w->mover->set_position(start_at.x, start_at.y);
        w->mover->vel_x = w->mover->vel_y = 0.0;
        w->mover->frozen = false;
    }
    w->position = start_at;
    w->hp = RESCUE_HP;
    w->hp_changed.emit(w->hp, w->MAX_HP);
    sunk_ticks = 0;
    if (level == TutorialLessons::LAST) step = 6;
}

void Tutorial::_complete(Game& g) {
    finished = true;
    _unlock(level + 1);
    if (Player* w = g.player(0)) w->move_locked = true;
    Log::info(TAG, "lesson ", level, " complete");
}

void Tutorial::_fail(Game& g) {
    failed = true;
    // No later tick gets past the failed check, so a held turn has to be let go here or
    // holds_fire() would stay true.
    holding = false;
    cyclops_turn.stop();
    if (Player* w = g.player(0)) w->move_locked = true;
    Log::info(TAG, "lesson ", level, " failed");
}

bool Tutorial::command(Game& g, const SampleCommand& c) {
    if (c.name != PAGE_COMMAND) return false;
    // Only a page that waits goes on; a stale turn changes nothing.
    if (!begun || finished || failed || !awaiting_enter) return true;
    (void)g;
    // In the last lesson pages 0 to 4 lead on to step 5, where no page is shown; the rescue page
    // at step 6 returns there instead of running on to 7.
    step = level == TutorialLessons::LAST && step == 6 ? 5 : step + 1;
    awaiting_enter = false;
    ++pages_turned;
    return true;
}

// Only queues the turn: the step changes when command() receives it, so a click or key press does
// not alter the lesson directly.
void Tutorial::request_page(Game& g) {
    if (!awaiting_enter || finished || failed) return;
    if (g.ports().queue_command) g.ports().queue_command(PAGE_COMMAND, {});
    else Log::warn(TAG, "no input queue for the page turn");
}

// --- the cyclopes' turn ----------------------------------------------------------------------------

bool Tutorial::enemy_turn_wanted(const Game& g, int seat) const {
    return begun && !finished && !failed && level == TutorialLessons::LAST && seat == 1 && cyclopes_left(g) > 0;
}

// Set-up marks seat 1 dead, so it no longer stands; this is how it still gets a turn while a
// cyclops is left in the last lesson.
bool Tutorial::seat_plays(const Game& g, int seat, bool standing) const {
    return standing || enemy_turn_wanted(g, seat);
}

bool Tutorial::fallen_turn(Game& g, int seat) {
    if (!enemy_turn_wanted(g, seat)) return false;
    enemy_turn(g);
    return true;
}

void Tutorial::enemy_turn(Game& g) {
    holding = true;
    g.turns().set_phase(TurnPhase::FIRE);
    // The list is built in a fixed order, fielded slots first and then other cyclopes of seat 1,
    // because a random pick from a list depends on its order. Units already listed are left out
    // the second time.
    std::vector<Creature*> alive;
    for (size_t i = 0; i < units.size(); ++i)
        if (unit_alive(static_cast<int>(i)) && units[i].get()->creature_type_id == CYCLOPS_STATE)
            alive.push_back(units[i].get());
    for (Creature* c : g.state().creatures)
        if (living(c) && c->creature_type_id == CYCLOPS_STATE && c->owner_player_index == 1 &&
            std::find(alive.begin(), alive.end(), c) == alive.end())
            alive.push_back(c);
    Creature* actor = CyclopsTurn::pick(alive, g.world().shared_random());
    Player* w = g.player(0);
    // With nobody to act or to aim at, holding is dropped at once so the turn does not wait for a
    // cast that will not come.
    if (!actor || !w || w->hp <= 0) {
        holding = false;
        return;
    }
    g.unit_control().select(actor);
    cyclops_turn.begin(actor, w->mover ? w->mover->pos_x : static_cast<double>(w->position.x));
}

void Tutorial::_lesson6(Game& g) {
    if (step <= 4) {
        _page(45 + step, step <= 2 ? 400 : 280);
    } else if (step == 6) {
        _page(50);
    }
    if (!holding || !cyclops_turn.running()) return;
    const CyclopsTurn::Outcome out = cyclops_turn.step();
    if (out == CyclopsTurn::Outcome::WAITING) return;
    Creature* c = cyclops_turn.actor();
    Player* w = g.player(0);
    // Released for each outcome but WAITING, and before the tests that may skip the cast, so no
    // early return below leaves the turn held.
    holding = false;
    if (out != CyclopsTurn::Outcome::CAST || !living(c) || !w || finished || failed) return;
    const SpellPtr spell =
        SpellLoader::fetch(cyclops_turn.far() ? CyclopsTurn::THUNDERSHOCK : CyclopsTurn::CHAIN_LIGHTNING);
    if (!spell) {
        Log::warn(TAG, "the cyclops' spell record is missing; it does not cast");
        return;
    }
    const Vec2 aim = DetMath::norm(DetMath::make(static_cast<double>(w->position.x) - c->position.x,
                                                 static_cast<double>(w->position.y) - c->position.y));
    const double power =
        CyclopsTurn::power_of(cyclops_turn.far() ? CyclopsTurn::FAR_FRACTION : CyclopsTurn::NEAR_FRACTION);
    g.set_picked_spell(spell);
    g.unit_control().select(c);
    c->facing_right = aim.x >= 0.0f;
    // Starts the shot 6 pixels outside the unit's body: a creature size of 40 gives a reach of 26.
    const double reach = c->creature_size() / 2.0 + 6.0;
    const Vec2 from = DetMath::make(c->position.x + aim.x * reach, c->position.y + aim.y * reach);
    last_cast_power = power;
    g.picks().fire(from, aim, power, 1);
}

}  // namespace qel
