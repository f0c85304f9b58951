// The match with its looks and sound: a scripted duel of storm, light and
// shield spells played with the effects and sound attached and without
// them gives the same per-tick traces and the same shared-sequence state
// before every tick; two runs with them attached also make the same effect
// entries and the same sounds. Also: the effects keep animating through a
// hold that lets scenery run, the map click is heard only where the rules
// say, and the aura discs and staff effects follow the match.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "combat/HealOrbs.h"
#include "combat/Projectile.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "match/ShotEvents.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioServer.h"
#include "platform/io/UserPaths.h"
#include "presentation/AuraLooks.h"
#include "presentation/CombatLooks.h"
#include "presentation/EnergiserAura.h"
#include "presentation/EntranceFx.h"
#include "presentation/FrostPuffField.h"
#include "presentation/GameFx.h"
#include "presentation/GlowTrail.h"
#include "presentation/HealOrb.h"
#include "presentation/LightBurst.h"
#include "presentation/LightningField.h"
#include "presentation/MatchFx.h"
#include "presentation/PuffField.h"
#include "presentation/SfxPlayer.h"
#include "presentation/EffectAnimation.h"
#include "presentation/WendrelStaff.h"
#include "spells/SpellBehaviours.h"
#include "spells/arcane/ArcaneArrowFlight.h"
#include "units/Outfit.h"
#include "units/Player.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;
using test::MatchRig;
using test::with_command;

// Spell ids: play() looks the spells up by them to fill both books, and Duel::cast() finds a
// spell's slot on the bar by the same number.
constexpr int SHOCK_BOMB = 37;
constexpr int STORM_SHIELD = 41;
constexpr int LIGHT_BOLT = 74;

// Run first in each test that builds a match: the content source, the content root and the
// catalogue are shared statics, so each test sets them itself instead of relying on what ran
// before it.
void use_content() {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    Loadout::reset_catalog();
}

// The root's window match, whose sound clock stands still.
std::function<std::unique_ptr<Game>()> on_screen(std::shared_ptr<MatchCombat>* combat = nullptr) {
    // A clock fixed at 0 ms keeps the sound in these tests independent of real time. When a test
    // passes `combat`, it gets a handle on the combat side there, which it uses to plant records
    // and spawn shots directly.
    MatchNeeds needs;
    needs.sound_clock_ms = [] { return int64_t{0}; };
    return test::assembled(combat, MatchKind::WINDOW, needs);
}

// The fixed seed is what makes two runs comparable: each rig built here starts from 7, so a
// difference between two runs of one script has to come from something other than the settings.
json duel_settings() { return json{{"players", 2}, {"seed", 7}, {"turn_time", 0}, {"spell_rounds", false}}; }

// The combat side's reports as the presentation received them, by kind.
struct Reports {
    // These stay at zero in a run without effects, because the view that counts them is attached
    // only when the effects are on.
    int explosions = 0, puffs = 0, bursts = 0, light_bursts = 0, frost = 0, crackles = 0;
    int casts = 0, impacts = 0, summons = 0, unit_sounds = 0, bounces = 0;
};

// Counts the combat side's reports by kind as the match's views receive them.
class CountingView : public MatchEventView {
public:
    explicit CountingView(Reports& r) : _r(r) {}
    void drain(std::span<const MatchEvent> events) override {
        // The empty braces initialise the IgnoredKinds base and `_r` the reference member, so each
        // event visited adds to the Reports the view was given.
        const Count count{{}, _r};
        for (const MatchEvent& e : events) std::visit(count, e);
    }

private:
    // Kinds listed here are passed over. The using-declaration is needed because the operators
    // declared below would otherwise hide the inherited ones, and the static_assert stops the
    // build when an event kind is neither listed nor counted.
    struct Count : IgnoredKinds<MusicStarted, FirstTurnOpened, UiSoundPlayed, SpellPicked, FlameThemePlayed,
                                MasterMuteSet, PuffShown, FirePuffShown, BoltShown, TowerSmokeShown, SpellSoundPlayed,
                                BoomRecorded, MatchNoted, TallyNoted, HealOrbSent, GlowTrailShown> {
        using IgnoredKinds::operator();
        Reports& r;
        void operator()(const ExplosionShown& e) const {
            // A blast that brings its own sound counts twice, once as an explosion and once as an
            // impact, so `impacts` covers both these and the separate ImpactSounded events.
            ++r.explosions;
            if (e.with_sound) ++r.impacts;
        }
        void operator()(const UnitPuffShown&) const { ++r.puffs; }
        void operator()(const BurstShown&) const { ++r.bursts; }
        void operator()(const LightBurstShown&) const { ++r.light_bursts; }
        void operator()(const FrostPuffShown&) const { ++r.frost; }
        void operator()(const CrackleShown&) const { ++r.crackles; }
        void operator()(const CastSounded&) const { ++r.casts; }
        void operator()(const ImpactSounded&) const { ++r.impacts; }
        void operator()(const SummonSounded&) const { ++r.summons; }
        void operator()(const UnitSounded&) const { ++r.unit_sounds; }
        void operator()(const BounceSounded&) const { ++r.bounces; }
    };
    static_assert(handles_every_match_event<Count>);
    Reports& _r;
};

// A duel's script: the casts in turn order from seat 0, and whether seat 1's
// wendrel is set down beside seat 0's once seat 0 has cast its storm shield
// (so the shield zaps it).
struct DuelScript {
    // Seats take turns, so even indexes are cast by seat 0 and odd ones by seat 1.
    std::vector<int> casts;
    bool close_in = false;
};

// What one run leaves: the traces, the shared sequence's state before each
// tick, and (with the effects on) what the effects made.
struct DuelRun {
    // `trace` and `sequence` are filled in both kinds of run. The per-tick effect lists are filled
    // only with the effects on, one entry a tick, so index i means the same tick in each of them.
    std::vector<std::string> trace;
    std::vector<uint64_t> sequence;
    int64_t full_hash = 0;
    std::vector<size_t> crackles, sparks, layer_children, drawn;
    size_t most_crackles = 0, most_sparks = 0;
    int light_bursts = 0;
    std::vector<std::string> sounds;
    std::vector<int> casts;
    Reports reports;
};

// Records every pending drawing below `n`; the commands recorded.
size_t draw_below(Node* n) {
    size_t k = 0;
    // An item whose update_drawing() returns false adds no commands, yet its children are still
    // visited. `n` itself is not counted.
    for (const auto& c : n->children()) {
        if (auto* item = dynamic_cast<CanvasItem*>(c.get()); item && item->update_drawing())
            k += item->commands().size();
        k += draw_below(c.get());
    }
    return k;
}

// The first index at which two per-tick lists differ, or -1.
template <typename T>
long first_difference(const std::vector<T>& a, const std::vector<T>& b) {
    // When one list is the start of the other, the answer is the shorter length: {1, 2, 3} against
    // {1, 2} gives 2. A run that ended early is therefore reported as a difference too.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (!(a[i] == b[i])) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// Every node below `n` of type T.
template <typename T>
int count_below(Node* n) {
    // The search goes through all levels, not just direct children, and leaves `n` out. A null `n`
    // gives 0, so callers can pass a layer without checking it.
    int k = 0;
    if (!n) return 0;
    for (const auto& c : n->children()) k += (dynamic_cast<T*>(c.get()) ? 1 : 0) + count_below<T>(c.get());
    return k;
}

// Plays one match through a rig and records it. The constructor sets up the trace and hooks note()
// to the start of each tick, turn_of() ticks until a seat may act, cast() plays one spell through
// scripted input, and the results gather in `r`, which play() copies out.
class Duel {
    // The sound hears the rig's wall clock.
    MatchNeeds wall_clock() {
        MatchNeeds needs;
        // The lambda reads the rig's clock when it is called, not here, since this function runs
        // while the arguments for `rig` are still being built. Seconds become whole milliseconds:
        // 1.25 gives 1250.
        needs.sound_clock_ms = [this] { return static_cast<int64_t>(rig.wall * 1000.0); };
        return needs;
    }

public:
    explicit Duel(bool fx)
        : rig(
              StandardRules::build(), duel_settings(), nullptr,
              [this, fx](Game& g) {
                  // Both kinds of run keep an exact trace in memory, since play() reads the lines
                  // back at the end and the tests compare them one by one. Only the view and the
                  // match kind depend on `fx`.
                  g.trace().keep_in_memory();
                  g.trace().set_exact(true);
                  if (fx) g.events().attach(std::make_shared<CountingView>(r.reports));
              },
              test::assembled(nullptr, fx ? MatchKind::WINDOW : MatchKind::HEADLESS_BOTS, wall_clock())) {
        rig.tree.tick_started.connect([this]() { note(); });
    }

    // The sequence's state before a tick is the previous tick's last draw.
    void note() {
        Game& g = *rig.game;
        // Taken before the early return so that runs without effects record it as well, and before
        // draw_below() further down: if recording a drawing took a number from the shared
        // sequence, the state noted at the next tick would show it.
        r.sequence.push_back(g.world().shared_random().generator.state());
        MatchFx* fx = MatchFx::of(g);
        if (!fx) return;
        const LightningField* l = LightningField::of(fx);
        const GlowTrail* t = GlowTrail::of(fx, "LightSparks");
        // A missing field or trail counts as 0 instead of being skipped, which keeps the lists at
        // one entry a tick.
        const size_t lc = l ? l->count() : 0, tc = t ? t->count() : 0;
        r.crackles.push_back(lc);
        r.sparks.push_back(tc);
        r.most_crackles = std::max(r.most_crackles, lc);
        r.most_sparks = std::max(r.most_sparks, tc);
        r.layer_children.push_back(fx->projectile_container()->child_count());
        r.drawn.push_back(draw_below(fx));
        // Bursts come and go during the match, so the highest number seen at the start of any tick
        // is kept, not the number at the end.
        r.light_bursts = std::max(r.light_bursts, count_below<LightBurst>(fx->projectile_container()));
    }

    bool turn_of(int seat, int limit) {
        // The check comes before the tick, so a seat that is already in its move phase returns
        // true without advancing the match. `limit` counts ticks, and false means the turn did not
        // come within them.
        for (int i = 0; i < limit; ++i) {
            if (rig.game->current_player_index() == seat && rig.game->turn_phase() == TurnPhase::MOVE) return true;
            rig.tick();
        }
        return false;
    }

    // The current seat picks the spell and casts it at the other wendrel,
    // answering whichever click the spell asks for first.
    bool cast(int spell_id) {
        Game& g = *rig.game;
        // Stays -1 when there is no bar or the spell is not on it, which fails the test and
        // returns before anything is scripted. The command below carries this slot index, not the
        // spell id.
        int slot = -1;
        if (SpellbookPanel* bar = g.state().spell_panel)
            for (size_t i = 0; i < bar->spells.size(); ++i)
                if (bar->spells[i] && bar->spells[i]->spell_id == spell_id) slot = static_cast<int>(i);
        if (slot < 0) {
            ADD_FAILURE() << "spell " << spell_id << " is not on the bar of "
                          << (g.state().spell_panel ? g.state().spell_panel->spells.size() : 0);
            return false;
        }
        rig.script.push_back(with_command("spell", json::array({slot})));
        // A negative result means aiming did not begin within 30 ticks. The cast is noted only
        // after this, so the length of `casts` tells how many spells were really picked.
        if (rig.until(TurnPhase::AIM, 30) < 0) return false;
        r.casts.push_back(spell_id);
        // With two seats, 1 - index is the opponent. The target is rounded and set 40 px higher,
        // as y grows downwards: a wendrel at (612.4, 305.6) is aimed at as (612, 266).
        const Player* other = g.player(1 - g.current_player_index());
        const double x = std::round(other->position.x), y = std::round(other->position.y) - 40;
        // One spell may want more than one answer, for example a click and then an aim, so the
        // mode is looked at afresh on each of up to three tries. The loop ends as soon as the aim
        // phase is left.
        for (int tries = 0; tries < 3 && g.turn_phase() == TurnPhase::AIM; ++tries) {
            // A spell that asks for a click, or whose caster has a fixed strength, gets two
            // samples at the same point. Other spells get a cast command that carries the point
            // and a strength of 60.
            if (g.click_mode() != Game::NO_MODE || g.player(g.current_player_index())->fixed_strength) {
                rig.script.push_back(json::array({16, 16, 0, x, y, json::array()}));
                rig.script.push_back(json::array({0, 0, 16, x, y, json::array()}));
            } else {
                rig.script.push_back(with_command("cast", json::array({x, y, 60})));
            }
            rig.tick(3);
        }
        // Having left the aim phase counts as success. If three answers were not enough, the
        // caller sees false and reports the spell with the phase label.
        return g.turn_phase() != TurnPhase::AIM;
    }

    MatchRig rig;
    DuelRun r;
};

// Seat 0 casts the shock bomb, the storm shield and the last shock bomb; seat 1 casts both light
// bolts. Nobody is moved.
const DuelScript STORM_LIGHT_SHIELD = {{SHOCK_BOMB, LIGHT_BOLT, STORM_SHIELD, LIGHT_BOLT, SHOCK_BOMB}, false};

// Plays the script in a fresh match and returns what it left behind. Two calls with the same
// script differ only in `fx`, which is what the comparisons below rest on.
DuelRun play(bool fx, const DuelScript& script = STORM_LIGHT_SHIELD) {
    DuelRun out;
    std::vector<std::string> sounds;
    // Set before the match is built, so sounds made while it starts are recorded too.
    SfxPlayer::set_observer([&](const SfxStart& s) {
        char line[96];
        // Each sound becomes text to make comparing simple: the bus name, then volume and pitch to
        // three decimals, such as -6.000 1.000. Smaller differences do not show.
        std::snprintf(line, sizeof line, "%s %.3f %.3f", s.bus.c_str(), s.volume_db, s.pitch);
        sounds.emplace_back(line);
    });
    {
        // The duel lives in its own block, so the match is torn down while the observer is still
        // set. Whatever is wanted from it has to be copied into `out` before the block ends.
        Duel d(fx);
        Game& g = *d.rig.game;
        EXPECT_TRUE(d.rig.start());
        // Both seats skip the first round, which the Zero Shield rule keeps short.
        EXPECT_TRUE(d.turn_of(0, 400));
        // Both seats bring the three spells (the book rules are not what is tested).
        const SpellList book = {Loadout::by_id(SHOCK_BOMB), Loadout::by_id(STORM_SHIELD), Loadout::by_id(LIGHT_BOLT)};
        // The books are replaced first and the bars refreshed after, because cast() looks for
        // spells on the bar and not in the loadout.
        g.state().player_loadouts = {book, book};
        for (int s = 0; s < g.seat_count(); ++s) g.spell_bars().refresh_spellbook(s);
        // Both seats skip once more after the change of books, which brings the turn back to seat
        // 0, where the script begins.
        d.rig.script.push_back(with_command("skip"));
        EXPECT_TRUE(d.turn_of(1, 600));
        d.rig.script.push_back(with_command("skip"));
        EXPECT_TRUE(d.turn_of(0, 600));
        int seat = 0;
        for (int id : script.casts) {
            // A match that ends early leaves the rest of the script uncast, and `casts` then comes
            // out shorter than the script.
            if (g.state().game_over) break;
            EXPECT_TRUE(d.cast(id)) << "spell " << id << ": " << g.hud().phase_label();
            // Only seat 0's shield triggers the move. The opponent is put 30 px to the right at
            // the same height, and its mover, if it has one, is given the same place so that the
            // two agree.
            if (script.close_in && id == STORM_SHIELD && seat == 0) {
                const Vec2 at = g.player(0)->position;
                Player* other = g.player(1);
                other->position = Vec2{at.x + 30.0f, at.y};
                if (other->mover) other->mover->set_position(other->position.x, other->position.y);
            }
            seat = 1 - seat;
            if (!d.turn_of(seat, 3000)) break;
        }
        // Two more seconds at 60 ticks a second let the last spell play out inside the record,
        // before the trace and the hash are read.
        d.rig.tick(120);
        d.r.trace = g.trace().lines();
        d.r.full_hash = g.full_state_hash();
        out = d.r;
    }
    // The observer refers to the local `sounds`, so it must be removed before this function
    // returns.
    SfxPlayer::set_observer(nullptr);
    out.sounds = sounds;
    return out;
}

// Plays one script with and without the effects and compares everything the rules produce. The
// shared sequence is compared as well as the trace, since an extra draw made by an effect might
// not change any traced value at once.
TEST(MatchFx, EffectsAndSoundNeitherDecideARuleNorDrawFromTheSharedSequence) {
    use_content();
    if (!Loadout::by_id(SHOCK_BOMB) || !Loadout::by_id(LIGHT_BOLT)) GTEST_SKIP() << "no spell catalogue";
    const DuelRun on = play(true);
    const DuelRun off = play(false);
    // A lower bound on the length keeps the comparison from passing on two empty or very short
    // traces.
    ASSERT_GT(on.trace.size(), 400u);
    EXPECT_EQ(on.casts.size(), 5u);
    EXPECT_EQ(first_difference(on.trace, off.trace), -1) << "the exact per-tick traces";
    EXPECT_EQ(first_difference(on.sequence, off.sequence), -1) << "the shared sequence before each tick";
    EXPECT_EQ(on.full_hash, off.full_hash);
    // The looks did run: the shock bomb's ten crackles, the bolt's sparks and its burst.
    EXPECT_GE(on.most_crackles, 10u);
    EXPECT_GT(on.most_sparks, 0u);
    EXPECT_GE(on.light_bursts, 1);
    EXPECT_FALSE(on.sounds.empty());
    EXPECT_TRUE(off.sounds.empty());
    // The combat side's reports reached the presentation: every cast's cast
    // sound (plain shots too) and the blasts' impact sounds.
    EXPECT_GE(on.reports.casts, static_cast<int>(on.casts.size()));
    EXPECT_GE(on.reports.impacts, 1);
}

// The script sets the opponent beside the shield, then lets the turns go on with a bolt, a shock
// bomb and another bolt, so the shield has a target within reach.
TEST(MatchFx, AStormShieldThatZapsReportsItsBlastsAndCrackles) {
    use_content();
    if (!Loadout::by_id(SHOCK_BOMB) || !Loadout::by_id(STORM_SHIELD)) GTEST_SKIP() << "no spell catalogue";
    const DuelScript zapped = {{STORM_SHIELD, LIGHT_BOLT, SHOCK_BOMB, LIGHT_BOLT}, true};
    const DuelRun on = play(true, zapped);
    const DuelRun off = play(false, zapped);
    ASSERT_GT(on.trace.size(), 200u);
    EXPECT_EQ(first_difference(on.trace, off.trace), -1) << "the exact per-tick traces";
    EXPECT_EQ(first_difference(on.sequence, off.sequence), -1) << "the shared sequence before each tick";
    EXPECT_EQ(on.full_hash, off.full_hash);
    const Reports& r = on.reports;
    // Each zap is a blast with its impact sound and five crackles.
    EXPECT_GE(r.crackles, 5);
    // The count must be a multiple of five, and each group of five asks for at least one blast and
    // one impact sound: 15 crackles need three of each. Blasts are only asked for when the shield
    // has an explosion sheet.
    EXPECT_EQ(r.crackles % 5, 0);
    if (Loadout::by_id(STORM_SHIELD)->explosion_sprite_sheet) {
        EXPECT_GE(r.explosions, r.crackles / 5);
    }
    EXPECT_GE(r.impacts, r.crackles / 5);
    EXPECT_GE(r.casts, 1);
    EXPECT_GE(on.most_crackles, 5u) << "the crackles are in the lightning field";
    EXPECT_FALSE(on.sounds.empty());
    EXPECT_TRUE(off.sounds.empty());
}

// Both runs have the effects on, so this compares the presentation with itself. An effect that
// took its randomness or timing from outside the match would make the lists differ at some tick.
TEST(MatchFx, TwoRunsWithEffectsMakeTheSameEntriesAndSounds) {
    use_content();
    if (!Loadout::by_id(SHOCK_BOMB) || !Loadout::by_id(LIGHT_BOLT)) GTEST_SKIP() << "no spell catalogue";
    const DuelRun a = play(true);
    const DuelRun b = play(true);
    EXPECT_EQ(first_difference(a.sequence, b.sequence), -1);
    EXPECT_EQ(first_difference(a.crackles, b.crackles), -1);
    EXPECT_EQ(first_difference(a.sparks, b.sparks), -1);
    EXPECT_EQ(first_difference(a.layer_children, b.layer_children), -1);
    EXPECT_EQ(first_difference(a.drawn, b.drawn), -1) << "the same drawing commands, frame by frame";
    // Without this, two runs that drew nothing would also count as equal.
    EXPECT_GT(*std::max_element(a.drawn.begin(), a.drawn.end()), 0u);
    EXPECT_EQ(a.sounds, b.sounds);
}

TEST(MatchFx, EffectsKeepAnimatingThroughAHoldThatLetsSceneryRun) {
    use_content();
    MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen());
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    LightningField* field = LightningField::of(&g);
    ASSERT_NE(field, nullptr) << "the match offers its effects layer";
    field->add_crackle({100, 100}, {160, 0});
    rig.tick(3);
    const int before = field->age_of(0);
    // Noted once, before both holds: neither the wait nor the pause may advance the simulation, so
    // the same frame number is expected in each round.
    const int64_t frame = g.sim_frame();
    // An online match waiting for its peers' samples, then a local pause.
    for (bool online : {true, false}) {
        // The first round is an online lockstep match held at its start with no menu pause. The
        // second goes offline, releases that hold and pauses by the menu instead, so just one kind
        // of hold acts at a time.
        g.lockstep_session().set_online(online);
        g.lockstep_session().set_lockstep(online);
        if (online) g.lockstep_session().hold_start();
        else g.lockstep_session().go();
        g.hold().set_menu_paused(!online);
        // Read after the switch, so that only the five ticks below can change the age.
        const int at = field->age_of(0);
        rig.driver.run_ticks(5);
        EXPECT_EQ(g.sim_frame(), frame) << "held";
        if (online) EXPECT_GT(field->age_of(0), at) << "an online wait animates the crackle";
        else EXPECT_EQ(field->age_of(0), at) << "a pause stops it";
    }
    EXPECT_GT(field->age_of(0), before);
}

TEST(MatchFx, TheMapClickIsHeardOnlyWhereTheRulesSay) {
    use_content();
    struct Case {
        const char* name;
        bool watching, lockstep;
        int64_t owner_peer;
        bool heard;
    };
    // Peer 1 stands for this machine. The last two cases differ only in the owner of the turn, 1
    // or 2, which shows that in lockstep the owner decides; the watcher hears nothing even with
    // owner 1.
    const Case cases[] = {
        {"local match", false, false, 1, true},
        {"watcher", true, false, 1, false},
        {"lockstep, this machine's turn", false, true, 1, true},
        {"lockstep, a peer's turn", false, true, 2, false},
    };
    for (const Case& c : cases) {
        MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen());
        ASSERT_TRUE(rig.start());
        Game& g = *rig.game;
        g.spectating().set_watching(c.watching);
        g.lockstep_session().set_lockstep(c.lockstep);
        g.seating().set_peers({{g.current_player_index(), c.owner_peer}});
        int clicks = 0;
        // Set only around the one event, so sounds from starting the match are not counted. It is
        // removed before `clicks` goes out of scope.
        SfxPlayer::set_observer([&](const SfxStart&) { ++clicks; });
        g.events().add(UiSoundPlayed{Game::MAP_CLICK_SOUND, g.current_player_index()});
        g.drain_events();
        SfxPlayer::set_observer(nullptr);
        EXPECT_EQ(clicks, c.heard ? 1 : 0) << c.name;
    }
}

TEST(MatchFx, AReplaysFastForwardMutesAllSound) {
    use_content();
    MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen());
    ASSERT_TRUE(rig.start());
    // The buses are shared by the whole process, so the test ends by lifting the mute and checking
    // that it is lifted; a mute left on would carry over into later tests.
    AudioBuses& buses = AudioServer::shared().buses();
    rig.game->log_replay().mute(true);
    rig.tick(1);
    EXPECT_TRUE(buses.is_muted(AudioBuses::MASTER)) << "once the tick that muted is over";
    rig.game->log_replay().mute(false);
    rig.tick(1);
    EXPECT_FALSE(buses.is_muted(AudioBuses::MASTER));
}

TEST(MatchFx, BlastsUnitEffectsAndBurstsBecomeEffectAnimations) {
    use_content();
    MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen());
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    Node* layer = MatchFx::of(g)->projectile_container();
    Spell s;
    s.explosion_sprite_sheet.path = std::string(EffectAnimation::FLAME_EXPLOSION);
    s.explosion_frame_size = {100, 100};
    s.explosion_frame_count = 8;
    s.explosion_fps = 20;
    auto animations = [&] { return count_below<EffectAnimation>(layer); };

    // What the combat side reports, drained as after a tick.
    auto show = [&g](auto event) {
        // An event only waits in the log when it is added. Draining it here hands it to the views
        // at once, without a tick that would also advance the animations already playing.
        g.events().add(std::move(event));
        g.drain_events();
    };
    show(ExplosionShown{{300, 200}, ShownSpell::of(&s), false});
    EXPECT_EQ(animations(), 1);
    // With an offset the blast becomes a cross. The first animation is still playing, so the count
    // goes from 1 to 5, and its entry at index 0 is left out of the checks below; the others stand
    // left, right, above and below, at 300 ± 12 and 200 ± 12.
    s.explosion_cross_offset = 12;
    show(ExplosionShown{{300, 200}, ShownSpell::of(&s), false});
    ASSERT_EQ(animations(), 5) << "four about the point, none at it";
    std::vector<Vector2> at;
    for (const auto& c : layer->children())
        if (auto* a = dynamic_cast<EffectAnimation*>(c.get())) at.push_back(a->position());
    EXPECT_EQ(at[1], (Vector2{288, 200}));
    EXPECT_EQ(at[2], (Vector2{312, 200}));
    EXPECT_EQ(at[3], (Vector2{300, 188}));
    EXPECT_EQ(at[4], (Vector2{300, 212}));

    // A unit effect falls back to the explosion's sheet, on its own layer.
    show(UnitPuffShown{{50, 60}, ShownSpell::of(&s)});
    // The unit puff and the burst add one each to the five: 7. The three events after them must
    // leave that number alone.
    show(BurstShown{{70, 80}, {}, 1.0});
    EXPECT_EQ(animations(), 7);
    Spell none;
    show(UnitPuffShown{{50, 60}, ShownSpell::of(&none)});
    show(ExplosionShown{{50, 60}, ShownSpell::of(&none), false});
    show(BurstShown{{NAN, 0}, {}, 1.0});
    EXPECT_EQ(animations(), 7) << "no sheet, or no finite point: nothing";
    // 8 frames at 20 a second are gone after 0.4 s; the burst's at 12.5 after 0.64 s.
    rig.tick(30);
    EXPECT_EQ(animations(), 1) << "the burst plays on";
    rig.tick(12);
    EXPECT_EQ(animations(), 0);
}

TEST(MatchFx, TheBooksPuffsBoltsAndBankSoundsReachTheirFieldsAfterTheTick) {
    use_content();
    MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen());
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    MatchFx* fx = MatchFx::of(g);
    auto* mc = dynamic_cast<MatchCombat*>(g.ports().services.get());
    ASSERT_NE(mc, nullptr);
    // A shot of the match finds the match's events; one outside a match finds none.
    Projectile shot;
    EXPECT_EQ(ShotEvents::of(shot), nullptr);
    // The shot's link to the match's combat is all that changes between the two lookups, so it is
    // what leads from a shot to the log.
    shot.game_ref = &mc->combat();
    MatchEventLog* log = ShotEvents::of(shot);
    ASSERT_EQ(log, &g.events());
    int sounds = 0;
    SfxPlayer::set_observer([&](const SfxStart&) { ++sounds; });
    log->add(PuffShown{0, {200, 100}, {0, -1}});
    log->add(BoltShown{{300, 0}, {300, 200}, 8});
    log->add(FrostPuffShown{{250, 90}, {0, 32}, true});
    log->add(SpellSoundPlayed{Game::MAP_CLICK_SOUND});
    // Nothing has moved yet: events added between ticks stay in the log until a tick drains it.
    // The tick below then brings exactly one sound, and at least one entry in each field.
    EXPECT_EQ(PuffField::of(fx)->count(), 0u);
    EXPECT_EQ(sounds, 0);
    rig.tick(1);
    SfxPlayer::set_observer(nullptr);
    EXPECT_EQ(sounds, 1);
    EXPECT_GE(PuffField::of(fx)->count(), 1u);
    EXPECT_GE(LightningField::of(fx)->count(), 1u);
    EXPECT_GE(FrostPuffField::of(fx)->count(), 1u);
}

// An arcane arrow in flight lays a magenta glow disc of radius 7 where it was
// at every step; the discs fade by 8 a step and are gone once past 250.
TEST(MatchFx, AnArcaneArrowLaysAMagentaGlowTrailBehindIt) {
    use_content();
    // Registered before the shot is spawned, because the test needs the shot to carry the arrow's
    // own flight behaviour, which is checked right after the spawn.
    SpellBehaviours::register_all();
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen(&combat));
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    const SpellPtr bolt = SpellLoader::fetch("Spells/Book of Arcane/Spells/arcane_arrow_bolt");
    ASSERT_NE(bolt, nullptr);
    const int seat = g.current_player_index();
    Player* caster = g.player(seat);
    // The spawn call takes no spell, so the bolt has to be the picked one beforehand. The arrow
    // starts 120 px above its caster and flies straight up.
    g.set_picked_spell(bolt);
    Projectile* shot = combat->combat()._spawn_single_projectile(Point2{caster->position.x, caster->position.y - 120},
                                                                 Point2{0, -1}, 600, UnitRef(caster), seat);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(dynamic_cast<ArcaneArrowFlight*>(shot->behavior_node.get()), nullptr);
    GlowTrail* trail = GlowTrail::of(MatchFx::of(g));
    ASSERT_NE(trail, nullptr);
    const size_t before = trail->count();
    std::vector<Vector2> was;
    for (int i = 0; i < 6 && combat->combat().live_shots() > 0; ++i) {
        // Noted before each tick and rounded down to whole pixels, to be compared exactly with
        // where the newest disc lies.
        was.push_back(
            {static_cast<float>(std::floor(shot->position.x)), static_cast<float>(std::floor(shot->position.y))});
        rig.tick();
    }
    ASSERT_EQ(was.size(), 6u) << "the arrow is still in flight";
    // Six frames are a tenth of a second, which is five steps at 50 a second. Asking for four
    // leaves room for where the steps fall between the frames.
    ASSERT_GE(trail->count(), before + 4) << "a disc a step, five steps to six frames";
    const size_t last = trail->count() - 1;
    EXPECT_FLOAT_EQ(trail->radius_of(last), ArcaneArrowFlight::TRAIL_RADIUS);
    const Color tint = trail->tint_of(last);
    EXPECT_EQ(std::vector<float>({tint.r, tint.g, tint.b}), std::vector<float>({1.0f, 0.0f, 1.0f}));
    bool behind = false;
    // Steps and frames do not line up, so the newest disc may match any of the noted places, not
    // necessarily the last one.
    for (const Vector2 at : was)
        behind = behind || (trail->position_of(last).x == at.x && trail->position_of(last).y == at.y);
    EXPECT_TRUE(behind) << "laid where the arrow was before its step";
    // Gone after the arrow: 32 steps of 8 pass 250 (a step is a 50th of a second).
    shot->remove_silently();
    // 45 frames are 0.75 s, or about 37 steps, which is more than the 32 a fresh disc needs to
    // fade.
    rig.tick(45);
    EXPECT_EQ(trail->count(), 0u);
}

// The combat side the root binds sends a drain payout's orb as an event of
// the log; on screen it flies from the blast to where the caster stood and
// goes once it is within 10 px, on frame time.
TEST(MatchFx, ADrainPayoutsHealOrbFliesFromTheBlastToItsCaster) {
    use_content();
    MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen());
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    Node* layer = MatchFx::of(g)->projectile_container();
    auto* mc = dynamic_cast<MatchCombat*>(g.ports().services.get());
    ASSERT_NE(mc, nullptr);
    auto* orbs = dynamic_cast<HealOrbs*>(&mc->combat());
    ASSERT_NE(orbs, nullptr) << "the match's own combat side answers the heal orbs";
    Player& caster = *g.player(0);
    // A copy, since the checks below measure against where the caster stood when the orb was sent.
    const Vec2 to = caster.position;
    orbs->send_heal_orb(Point2{to.x + 200.0, to.y}, UnitRef(&caster));
    EXPECT_EQ(count_below<HealOrb>(layer), 0) << "told after the tick";
    g.drain_events();
    ASSERT_EQ(count_below<HealOrb>(layer), 1);
    const HealOrb* orb = nullptr;
    for (const auto& c : layer->children())
        if (auto* o = dynamic_cast<HealOrb*>(c.get())) orb = o;
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->z_index(), HealOrb::Z_INDEX);
    EXPECT_EQ(orb->position(), (Vector2{to.x + 200.0f, to.y}));
    // 190 px to go at 400 px a second: under half a second of frames.
    rig.tick(15);
    ASSERT_EQ(count_below<HealOrb>(layer), 1);
    EXPECT_LT(orb->position().x, to.x + 200.0f);
    EXPECT_GT(orb->position().x, to.x + 10.0f);
    rig.tick(20);
    EXPECT_EQ(count_below<HealOrb>(layer), 0);
}

TEST(MatchFx, StaffItemsOfTheOutfitsGetTheirEffects) {
    use_content();
    MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen());
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    MatchFx* fx = MatchFx::of(g);
    auto dress = [&](int seat, int staff) {
        // Gives the wendrel a new Outfit object each time instead of changing the one it wears;
        // the later checks rely on the swap being noticed.
        Outfit o;
        o.original["staff"] = staff;
        g.player(seat)->outfit = std::make_shared<Outfit>(o);
    };
    dress(0, StaffEffects::ORB);
    dress(1, 3);
    rig.tick(2);
    ASSERT_NE(fx->staff_of(0), nullptr);
    EXPECT_EQ(fx->staff_of(0)->effects()->item, StaffEffects::ORB);
    EXPECT_EQ(fx->staff_of(0)->position(), fx->staff_of(0)->centre_world()) << "it follows its wendrel";
    // The orb's ring shows the shipped quarter-size runes.
    const StaffEffects& orb = *fx->staff_of(0)->effects();
    ASSERT_TRUE(orb.rune_texture);
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(orb.rune_texture(k).valid()) << k;
    EXPECT_EQ(fx->staff_of(1), nullptr) << "a plain staff has no effect";
    EXPECT_EQ(fx->staff_of(5), nullptr) << "no such seat";
    // A new outfit is looked at again.
    dress(1, StaffEffects::BEAM);
    dress(0, 3);
    rig.tick(2);
    EXPECT_EQ(fx->staff_of(0), nullptr);
    ASSERT_NE(fx->staff_of(1), nullptr);
    EXPECT_EQ(fx->staff_of(1)->effects()->item, StaffEffects::BEAM);
    // The arcane form carries the beam, whatever staff it wore.
    g.player(0)->enter_arcane_form();
    rig.tick(2);
    ASSERT_NE(fx->staff_of(0), nullptr);
    EXPECT_EQ(fx->staff_of(0)->effects()->item, StaffEffects::BEAM);
}

TEST(MatchFx, EntrancesPlayForWendrelsWhoseOutfitsNameOne) {
    use_content();
    MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen());
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    MatchFx* fx = MatchFx::of(g);
    EXPECT_EQ(fx->play_entrances(), 0.0) << "no outfit, no entrance";
    const char* kinds[] = {"thunder", "nonsense"};
    for (int seat : {0, 1}) {
        Outfit o;
        o.entrance = kinds[seat];
        g.player(seat)->outfit = std::make_shared<Outfit>(o);
    }
    // The unknown kind on seat 1 adds nothing to the length, so the result is the delay plus the
    // thunder alone.
    EXPECT_DOUBLE_EQ(fx->play_entrances(), MatchFx::ENTRANCE_DELAY + EntranceFx::length_of("thunder"));
    ASSERT_EQ(count_below<EntranceFx>(fx->projectile_container()), 1) << "an unknown kind plays nothing";
    EntranceFx* e = nullptr;
    for (const auto& c : fx->projectile_container()->children())
        if (auto* found = dynamic_cast<EntranceFx*>(c.get())) e = found;
    // The entrance stands at the wendrel's feet, not at its position.
    const Vec2 feet = g.player(0)->feet();
    EXPECT_EQ(e->position(), (Vector2{feet.x, feet.y}));
    EXPECT_EQ(e->kind(), "thunder");
}

TEST(MatchFx, AnEnergiserAuraShowsWhileItsSeatHoldsTheBuff) {
    use_content();
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen(&combat));
    ASSERT_TRUE(rig.start());
    Game& g = *rig.game;
    MatchFx* fx = MatchFx::of(g);
    SeatTables& tables = combat->combat().seat_tables;
    rig.tick();
    EXPECT_EQ(fx->energiser_aura_of(1), nullptr);
    // Two buffs of the same name on one seat, to show that they share a single aura.
    tables._apply_buff(1, "energiser", 2, 5);
    tables._apply_buff(1, "energiser", 3, 5);
    rig.tick();
    EnergiserAura* aura = fx->energiser_aura_of(1);
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(fx->energiser_aura_of(0), nullptr);
    rig.tick();
    // The clock is read after the aura has had a tick of its own. The three ticks that follow are
    // 3/60 s, which at 50 a second adds 2.5.
    const double t = aura->time();
    rig.tick(3);
    EXPECT_EQ(fx->energiser_aura_of(1), aura) << "one aura per unit, however many buffs";
    EXPECT_EQ(aura->position(), (Vector2{g.player(1)->position.x, g.player(1)->position.y}));
    EXPECT_NEAR(aura->time() - t, 50.0 * 3 / 60.0, 1e-9) << "50 a second of frame time";
    tables.player_buffs[1].clear();
    rig.tick(2);
    EXPECT_EQ(fx->energiser_aura_of(1), nullptr) << "the last buff ran out";
    // A buff under another name is held now, so the missing aura shows that the name matters and
    // not merely having a buff.
    tables._apply_buff(1, "other", 2, 5);
    rig.tick(2);
    EXPECT_EQ(fx->energiser_aura_of(1), nullptr) << "only the energiser shows";
}

TEST(MatchFx, ChainBoltsFadeOnFrameTimeAndAreNotShownAgain) {
    use_content();
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen(&combat));
    ASSERT_TRUE(rig.start());
    auto* looks = dynamic_cast<CombatLooks*>(MatchFx::of(*rig.game)->projectile_container()->find_child("CombatLooks"));
    ASSERT_NE(looks, nullptr);
    ChainLightning::Bolt bolt;
    // Fills every point of the bolt, 10 px apart along y = 50, and puts the record straight into
    // the combat side's list without casting anything.
    for (int i = 0; i < ChainLightning::BOLT_POINTS; ++i) bolt.points[i] = Point2{100.0 + 10 * i, 50.0};
    bolt.spell_id = 36;
    bolt.made_frame = 5;
    combat->combat().chain_lightning.bolts.push_back(bolt);
    rig.tick();
    EXPECT_EQ(looks->bolts_shown(), 1u);
    // Held or not, 0.3 s of frames fade it; it stays gone while its record is kept.
    rig.game->lockstep_session().set_online(true);
    rig.game->lockstep_session().set_lockstep(true);
    rig.game->lockstep_session().hold_start();
    // 20 frames are a third of a second, just past the 0.3 s fade, and the match is held
    // throughout, so only frame time can have faded the bolt.
    rig.tick(20);
    EXPECT_EQ(looks->bolts_shown(), 0u);
    rig.tick(5);
    EXPECT_EQ(looks->bolts_shown(), 0u);
    // Forces a fresh drawing so that the check is on what would be drawn, not just on the count.
    looks->queue_redraw();
    looks->update_drawing();
    EXPECT_TRUE(looks->commands().empty());
}

TEST(MatchFx, AuraSheetsFollowTheCombatRecords) {
    use_content();
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen(&combat));
    ASSERT_TRUE(rig.start());
    auto* looks = dynamic_cast<AuraLooks*>(MatchFx::of(*rig.game)->projectile_container()->find_child("AuraLooks"));
    ASSERT_NE(looks, nullptr);
    auto spell = std::make_shared<Spell>();
    spell->aura_radius = 40;
    spell->aura_sprite_sheet.path = "Spells/Book of Undardark/Pictures/decay_aura.png";
    spell->aura_frame_size = {128, 128};
    spell->aura_frame_count = 8;
    spell->aura_fps = 10;
    auto bare = std::make_shared<Spell>();  // no sheet: it acts, and shows nothing
    // Four records, two of which are to be seen: one planted at a fixed centre and one owned by
    // seat 1. The carried one has no carrier to be drawn at, and the last has no sheet.
    DamageAuras::Aura planted;
    planted.spell = spell;
    planted.serial = 1;
    planted.has_centre = true;
    planted.centre = Point2{200, 100};
    DamageAuras::Aura owned;
    owned.spell = spell;
    owned.serial = 2;
    owned.owner_index = 1;
    DamageAuras::Aura lost;
    lost.spell = spell;
    lost.serial = 3;
    lost.carried = true;  // its carrier is gone
    // Copied from the planted aura, so it has a valid centre too and only its bare spell can keep
    // it from being shown.
    DamageAuras::Aura unseen = planted;
    unseen.spell = bare;
    unseen.serial = 4;
    combat->combat().damage_auras.active_damage_auras = {planted, owned, lost, unseen};
    looks->queue_redraw();
    ASSERT_TRUE(looks->update_drawing());
    EXPECT_EQ(looks->drawn(), 2);
    EXPECT_EQ(looks->commands().size(), 2u);
    // Frames are looked up by the aura's serial, not by its place in the list, and -1 means that
    // no sheet is shown for it.
    EXPECT_EQ(looks->frame_of(4), -1);
    // The frames run on the presentation's clock, a tenth of a second each,
    // round the eight, also while the match is held.
    EXPECT_EQ(looks->frame_of(1), 0);
    rig.game->lockstep_session().set_online(true);
    rig.game->lockstep_session().set_lockstep(true);
    rig.game->lockstep_session().hold_start();
    // 15 ticks are 0.25 s, which at ten frames a second is 2.5, so frame 2. With the 42 below the
    // total is 0.95 s, or 9.5: frame 9, which wraps round the eight to 1.
    rig.tick(15);
    EXPECT_EQ(looks->frame_of(1), 2);
    rig.tick(42);
    EXPECT_EQ(looks->frame_of(1), 1) << "nine tenths of a second and more: round to the second frame";
    rig.game->lockstep_session().set_online(false);
    rig.game->lockstep_session().set_lockstep(false);
    combat->combat().damage_auras.active_damage_auras.clear();
    looks->queue_redraw();
    looks->update_drawing();
    EXPECT_EQ(looks->drawn(), 0);
}

TEST(MatchFx, TheLongestEntranceWithItsDelayIsHowLongTheMatchWaits) {
    struct Case {
        const char* first;
        const char* second;
        double longest;
    };
    // Sky ray 1.5 s and thunder 0.95 s, each after the 0.4 s delay.
    for (const Case k : {Case{"sky_ray", "thunder", 1.9}, Case{"thunder", "", 1.35}, Case{"", "bogus", 0.0}}) {
        MatchRig rig(StandardRules::build(), duel_settings(), nullptr, nullptr, on_screen());
        ASSERT_TRUE(rig.start());
        Game& g = *rig.game;
        const char* kinds[2] = {k.first, k.second};
        for (int s = 0; s < 2; ++s) {
            Player* p = g.player(s);
            ASSERT_NE(p, nullptr);
            // Starts from the outfit the wendrel already wears, if there is one, so that only the
            // entrance changes.
            Outfit o = p->outfit ? *p->outfit : Outfit{};
            o.entrance = kinds[s];
            p->set_outfit(o);
        }
        MatchFx* fx = MatchFx::of(g);
        ASSERT_NE(fx, nullptr);
        EXPECT_DOUBLE_EQ(fx->play_entrances(), k.longest) << k.first << " " << k.second;
    }
}

}  // namespace
}  // namespace qel
