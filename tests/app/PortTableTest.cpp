// Every port of every kind of match is answered: by the program's own code,
// or by a null object the profile names with its reason. A null object that
// stands in for an answer still to be built names the work that builds it;
// those are printed, so what is left is visible in every run.

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include <gtest/gtest.h>

#include "app/MatchAssembly.h"
#include "app/NullLookPorts.h"
#include "app/NullPortMarker.h"
#include "app/NullPorts.h"
#include "bot/BotPlayer.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "net/MultiplayerManager.h"
#include "presentation/MinionLook.h"
#include "presentation/MinionLookHooks.h"
#include "presentation/WendrelTickLook.h"
#include "rules/StandardRuleHooks.h"
#include "world/MapRegistry.h"

namespace qel {
namespace {

// The ports the root binds for every kind of match.
const char* const PORTS[] = {
    "services",        "rule_hooks",    "connection",           "match_lobby",
    "achievements",    "presentation",  "bot_factory",          "local_sample",
    "quit_program",    "recorder",      "replay_reader",        "reload_screen",
    "registry",        "heal_orbs",     "unit_match",           "minion_host",
    "select_creature", "minion_fired",  "minion_exploded",      "unit_looks",
    "player_look",     "creature_look", "minion_aim_cancelled", "turn_is_private",
    "draft_screen",    "combat_views",  "combat_tally",         "bot_persona",
    "views",
};

// What a site brings of its own, for the kinds whose sites bring it.
MatchNeeds needs_of(const MatchProfile& p) {
    // Starts empty, and what stays unset is left for the root to answer. No setup and no registry
    // are filled in here, which is why the tests below can expect the profile's own record flags
    // and the process's registry.
    MatchNeeds n;
    // Three kinds get a connection but only two of them a lobby: for LOCKSTEP_PEER the first
    // condition holds and the second does not, so its lobby is left to the root.
    const bool peers =
        p.kind == MatchKind::ONLINE || p.kind == MatchKind::LOCKSTEP_PEER || p.kind == MatchKind::MATCH_HOST;
    // A null object handed in through the needs counts as the site's own answer, so the sheet
    // marks no null for it. No network is needed to build these kinds.
    if (peers) n.connection = std::make_shared<NullConnection>();
    if (p.kind == MatchKind::ONLINE || p.kind == MatchKind::MATCH_HOST) n.lobby = std::make_shared<NullMatchLobby>();
    // The profile decides what is brought: a port it names as null is left out, so the root has to
    // bind the null and the sheet and the profile can be compared. A port it does not name gets
    // the smallest callable that fits, enough to be bound though it does no work.
    if (!p.null_at("local_sample")) n.local_sample = [](Game&) { return nlohmann::json::array(); };
    if (!p.null_at("quit_program")) n.quit_program = [](int) {};
    // Same rule as the two callables above: brought only where the profile names no null for it.
    // Bringing it regardless would hide whether the root honours the profile's row.
    if (!p.null_at("reload_screen")) n.reload_screen = [] {};
    // A drawn kind's site brings its screen's views.
    if (!p.null_at("views")) n.views = std::make_shared<NullMatchViews>();
    return n;
}

// Walks every profile against every name in PORTS, then the profile's null rows back against the
// sheet, so a mismatch shows from either side. A port passes in one of three ways: answered
// without a null object, answered by a null that admits a known gap, or answered by a null the
// profile names. The matches are only built here, never started.
TEST(PortTable, EveryPortIsBoundForEveryProfile) {
    // Collected over all profiles and printed once at the end. The text holds no profile name, so
    // the same gap met in several kinds becomes a single entry, and the set keeps the output in
    // sorted order.
    std::set<std::string> gaps;
    for (const MatchProfile& profile : MatchProfile::table()) {
        // All profiles and ports run through the same few checks, so a failure's place in the
        // source does not tell which one broke. This trace and the one per port add both names to
        // the message.
        SCOPED_TRACE(std::string(profile.name));
        // Built afresh for each profile and kept for the whole pass, because the bindings read
        // below are pointers obtained from it.
        AssembledMatch m = MatchAssembly::build(profile.kind, needs_of(profile));
        // An ASSERT leaves the whole test, not just this pass: later profiles go unchecked and the
        // collected gaps are not printed.
        ASSERT_TRUE(m.game);
        for (const char* port : PORTS) {
            SCOPED_TRACE(port);
            // Looked up by name, so the strings in PORTS must match the names on the root's sheet
            // exactly. A name the sheet does not have gives a null pointer.
            const PortBinding* b = m.binding(port);
            // Has to be an ASSERT, since the next lines read through the pointer.
            ASSERT_NE(b, nullptr) << "the root leaves the port off its sheet";
            // Checked before the null test below, so it holds for real answers and null objects
            // alike.
            EXPECT_FALSE(b->answered_by.empty()) << "nothing answers the port";
            // Without a null object the port has a real answer or one the site brought, and there
            // is no reason to ask for.
            if (!b->null) continue;
            // The null object describes itself: its name, why it stands here and, if an answer is
            // still to be built, the gap.
            const NullPortNote note = b->null->null_port();
            EXPECT_FALSE(note.name.empty());
            EXPECT_FALSE(note.reason.empty()) << "a null object without its reason";
            // An admitted gap needs no row in the profile, so the check below is skipped for it.
            // Only a null with an empty known_gap counts as a deliberate choice and has to be
            // named there.
            if (!note.known_gap.empty()) {
                // Reads as port, reason in brackets, then the gap: a recorder with reason R and
                // gap G gives "recorder (R): G". Two kinds with different reasons for the same
                // port therefore stay two entries.
                gaps.insert(std::string(port) + " (" + std::string(note.reason) + "): " + std::string(note.known_gap));
                continue;
            }
            // Gives the profile's row for this port, or a null pointer when the profile does not
            // name it.
            const NullChoice* choice = profile.null_at(port);
            EXPECT_NE(choice, nullptr) << note.name << " answers a port the profile does not name";
            // The EXPECT above records a failure but carries on, so the pointer still needs this
            // guard before its reason is read.
            if (choice) {
                // The reason is asked for twice on purpose: the null object says why it exists,
                // the profile's row why this kind of match uses it.
                EXPECT_FALSE(choice->reason.empty());
            }
        }
        // Every null the table names is a port the root binds (no stale rows).
        for (const NullChoice& n : profile.nulls) EXPECT_NE(m.binding(std::string(n.port)), nullptr) << n.port;
    }
    // Gaps are printed, not failed: a known gap leaves the test green, while a null that neither
    // admits a gap nor has a row turns it red.
    for (const std::string& g : gaps) std::printf("known gap: %s\n", g.c_str());
}

// The sheet says what the match holds: a port it calls answered is bound.
TEST(PortTable, SheetMatchesTheAssembledMatch) {
    // The test above reads the sheet; this one compares it with the ports the game really holds,
    // so a sheet that says one thing while the game holds another is caught.
    for (const MatchProfile& profile : MatchProfile::table()) {
        SCOPED_TRACE(std::string(profile.name));
        AssembledMatch m = MatchAssembly::build(profile.kind, needs_of(profile));
        const Game& g = *m.game;
        // Compares identity, not mere presence: the services port must be the very combat object
        // the assembled match holds, seen as its MatchServices base.
        EXPECT_EQ(g.ports().services.get(), static_cast<MatchServices*>(m.combat.get()));
        // This port and the two after it must be set for every profile, even where the answer is a
        // null object. That differs from the callables further down, which stay empty when their
        // port is named null.
        EXPECT_TRUE(g.ports().connection);
        EXPECT_TRUE(g.ports().match_lobby);
        EXPECT_TRUE(g.ports().presentation);
        // The next three values must come straight from the profile. The two setup flags do so
        // only because needs_of brings no setup; a site's own setup would replace them.
        EXPECT_EQ(m.combat->server_mode, profile.server_mode);
        EXPECT_EQ(g.setup().record_input, profile.record_input);
        EXPECT_EQ(g.setup().keep_turn_hashes, profile.turn_hashes);
        // True only when the sheet holds a null object and the profile also names the port. If the
        // sheet has a null but the profile is silent, this gives false and the port is expected to
        // be bound. The binding is read without a check, so only names that are on the sheet may
        // be passed.
        const auto empty = [&](const char* port) { return m.binding(port)->null && profile.null_at(port); };
        // Both sides must agree, in either direction. With "recorder" named null, empty() is true
        // and make_recorder must be unset; with a real recorder it is false and make_recorder must
        // be set.
        EXPECT_EQ(static_cast<bool>(g.ports().make_recorder), !empty("recorder"));
        // Whether bots think on this machine follows the profile, unlike the persona and profile
        // deal below, which are required for every kind.
        EXPECT_EQ(static_cast<bool>(g.ports().bot_factory), !empty("bot_factory"));
        // Every machine books, names and dresses computer seats alike, thinking for them or not.
        EXPECT_TRUE(g.ports().bot_persona && g.ports().bot_profile_deal);
        // For this port and the next two, needs_of brings a callable exactly where the profile
        // names no null, so these checks show that the root passes the site's callable on and adds
        // none of its own where the profile wants none.
        EXPECT_EQ(static_cast<bool>(g.ports().local_sample), !empty("local_sample"));
        EXPECT_EQ(static_cast<bool>(g.ports().quit_program), !empty("quit_program"));
        EXPECT_EQ(static_cast<bool>(g.ports().reload_screen), !empty("reload_screen"));
        // The draft screen is asked of the draft itself and not of the ports, but follows the same
        // rule as the rest.
        EXPECT_EQ(g.draft().has_screen(), !empty("draft_screen"));
        EXPECT_TRUE(g.ports().replay_reader);
        // An address is compared, so a copy of the registry with equal contents would not pass.
        EXPECT_EQ(g.ports().registry, &MapRegistry::instance()) << "every path reads the process's registry";
    }
    // A site's own registry wins.
    MapRegistry mine;
    // The needs take the registry by address and do not own it. It is declared first and must
    // outlive any match built with it.
    MatchNeeds n;
    n.registry = &mine;
    // The built match is a temporary that lives to the end of this statement, long enough to read
    // the pointer out of it.
    EXPECT_EQ(MatchAssembly::build(MatchKind::HEADLESS_BOTS, std::move(n)).game->ports().registry, &mine);
}

// A site that brings its own connection gets it, never the profile's null.
TEST(PortTable, SiteConnectionWinsOverTheNull) {
    MatchNeeds n;
    // Itself a NullConnection, so its type cannot tell it from a null the root might bind. The
    // test has to rely on identity and on what the sheet says.
    auto mine = std::make_shared<NullConnection>();
    // Copied and not moved, so that the test keeps its own pointer to compare with after the needs
    // are moved away.
    n.connection = mine;
    AssembledMatch m = MatchAssembly::build(MatchKind::WINDOW, std::move(n));
    // Equality of shared pointers compares addresses: only the very object the site gave will
    // pass.
    EXPECT_EQ(m.game->ports().connection, mine);
    // The sheet must agree too: a connection from the site is not marked as a null, even though
    // the object is one.
    EXPECT_EQ(m.binding("connection")->null, nullptr);
}

// The attachers bind after the root: the tally, the looks and the computer
// seats keep what the root bound, and a site that changes one port later
// keeps every other.
TEST(PortTable, ALaterChangeOfOnePortKeepsTheOthers) {
    // WINDOW is not among the kinds needs_of gives a connection or a lobby, so those two are the
    // root's own answers here and must survive the change as well.
    AssembledMatch m = MatchAssembly::build(MatchKind::WINDOW, needs_of(MatchProfile::of(MatchKind::WINDOW)));
    Game& g = *m.game;
    // A copy, not a reference: it keeps the values from before the change. A reference could end
    // up comparing the changed ports with themselves.
    const MatchPorts before = g.ports();
    // Checked before the change, since the equalities further down would also hold if both sides
    // were empty.
    EXPECT_TRUE(before.ach_log && before.awards) << "the tally's read side";
    EXPECT_TRUE(before.presentation && before.services && before.rule_hooks && before.views);
    EXPECT_TRUE(before.bot_persona && before.replay_reader);
    // Set only by the replacement callable, so it tells the new local_sample from the one needs_of
    // brought, which returns the same empty array.
    bool asked = false;
    // The callback assigns one field and leaves the others alone; the checks below show that the
    // rest come through as they were.
    change_ports(g, [&](MatchPorts& p) {
        // Stored in the game and refers to a local of this test, so it may be called only while
        // that local lives.
        p.local_sample = [&](Game&) {
            asked = true;
            return nlohmann::json::array();
        };
    });
    // Read again from the game after the change, so the checks see what the match now holds and
    // not what the callback was given.
    const MatchPorts& after = g.ports();
    // Called directly, so no match has to be started to find out which callable is bound.
    after.local_sample(g);
    EXPECT_TRUE(asked);
    // From here to the registry the same objects must still be bound. An equal replacement built
    // anew would fail, which matters because an attacher may already have tied its own state to
    // the old one.
    EXPECT_EQ(after.services, before.services);
    EXPECT_EQ(after.connection, before.connection);
    EXPECT_EQ(after.rule_hooks, before.rule_hooks);
    EXPECT_EQ(after.presentation, before.presentation);
    EXPECT_EQ(after.views, before.views);
    EXPECT_EQ(after.ach_log, before.ach_log);
    EXPECT_EQ(after.awards, before.awards);
    EXPECT_EQ(after.match_lobby, before.match_lobby);
    EXPECT_EQ(after.registry, before.registry);
    // Presence is enough for these, and all three must be set, whatever they were before.
    EXPECT_TRUE(after.bot_persona && after.bot_profile_deal && after.replay_reader);
    // Compared by being set or empty, not required to be set: a port that was empty must stay
    // empty, and one that was bound must stay bound.
    EXPECT_EQ(static_cast<bool>(after.make_recorder), static_cast<bool>(before.make_recorder));
    EXPECT_EQ(static_cast<bool>(after.bot_factory), static_cast<bool>(before.bot_factory));
}

// --- every hook of the match's ports has an answer below its interface ------------------

// The class a member pointer's member is declared in.
template <class T>
struct owner_of;
// Matches a pointer to a data member or a member function, since R may be a function type. C is
// the class that declares the member, not the one named in the expression: if MatchCombat only
// inherited _resign, &MatchCombat::_resign would have a type naming MatchServices. Anything but a
// member pointer finds the undefined primary template and does not compile.
template <class R, class C>
struct owner_of<R C::*> {
    using type = C;
};
// The implementer answers the hook itself (its member is not the interface's own).
template <auto Member, class Interface>
constexpr bool answered_below = !std::is_same_v<typename owner_of<decltype(Member)>::type, Interface>;

// One row of the table below. The views point at string literals made by the macro, which live as
// long as the program, and the flag is worked out at compile time.
struct Hook {
    std::string_view name;
    std::string_view implementer;
    bool answered;
};

// HOOK(UnitMatch, Game, world) gives the name "UnitMatch.world", the implementer "Game" and
// whether Game has its own world. This finds what the compiler accepts silently: a hook with a
// default body in the interface that the implementer merely inherits. The member must be
// accessible and not overloaded, as an overload set gives no single pointer to deduce from; a
// renamed member stops the build.
#define HOOK(Interface, Impl, member) \
    Hook { #Interface "." #member, #Impl, answered_below < &Impl::member, Interface> }

// Each row checks one pair of interface and implementer, so a name shared by two interfaces, such
// as attach_creature_behavior or creature_look, needs a row under each. A member inherited from a
// class other than the interface also counts as answered. Nothing compares this list with the
// interfaces, so a new hook is covered only once it has a row here.
const Hook HOOKS[] = {
    // MatchServices, answered by MatchCombat
    HOOK(MatchServices, MatchCombat, _spawn_projectile),
    HOOK(MatchServices, MatchCombat, _spawn_single_projectile),
    HOOK(MatchServices, MatchCombat, live_projectiles),
    HOOK(MatchServices, MatchCombat, projectile_state),
    HOOK(MatchServices, MatchCombat, projectile_trace),
    HOOK(MatchServices, MatchCombat, rain_falling),
    HOOK(MatchServices, MatchCombat, _process_rain),
    HOOK(MatchServices, MatchCombat, volcano_erupting),
    HOOK(MatchServices, MatchCombat, prune_lists),
    HOOK(MatchServices, MatchCombat, _tick_mines_on_new_turn),
    HOOK(MatchServices, MatchCombat, _tick_status_effects),
    HOOK(MatchServices, MatchCombat, _turn_start_upkeep),
    HOOK(MatchServices, MatchCombat, _tick_tower_effects),
    HOOK(MatchServices, MatchCombat, _tick_damage_auras),
    HOOK(MatchServices, MatchCombat, _reactivate_deflectors),
    HOOK(MatchServices, MatchCombat, _reactivate_volcanos),
    HOOK(MatchServices, MatchCombat, _rearm_creature_behaviors),
    HOOK(MatchServices, MatchCombat, _lasting_turn_start),
    HOOK(MatchServices, MatchCombat, attach_creature_behavior),
    HOOK(MatchServices, MatchCombat, _reactivate_storms),
    HOOK(MatchServices, MatchCombat, map_events_turn),
    HOOK(MatchServices, MatchCombat, sky_volley_at),
    HOOK(MatchServices, MatchCombat, monkey_throws_pending),
    HOOK(MatchServices, MatchCombat, _tick_buffs),
    HOOK(MatchServices, MatchCombat, _tick_cooldowns),
    HOOK(MatchServices, MatchCombat, _tick_persistent_effects),
    HOOK(MatchServices, MatchCombat, _tick_damage_piles),
    HOOK(MatchServices, MatchCombat, _check_aura_contacts),
    HOOK(MatchServices, MatchCombat, _apply_sanctuary_cleanses),
    HOOK(MatchServices, MatchCombat, _tick_dark_defences),
    HOOK(MatchServices, MatchCombat, _update_seed_preview),
    HOOK(MatchServices, MatchCombat, _update_targeting_reticles),
    HOOK(MatchServices, MatchCombat, hold_visuals),
    HOOK(MatchServices, MatchCombat, zero_shield_allows),
    HOOK(MatchServices, MatchCombat, is_cooling_down),
    HOOK(MatchServices, MatchCombat, lasting_state),
    HOOK(MatchServices, MatchCombat, lasting_snapshot),
    HOOK(MatchServices, MatchCombat, restore_lasting),
    HOOK(MatchServices, MatchCombat, _cast_flight),
    HOOK(MatchServices, MatchCombat, _cast_cancel_flight),
    HOOK(MatchServices, MatchCombat, _on_seat_fallen),
    HOOK(MatchServices, MatchCombat, _remember_view),
    HOOK(MatchServices, MatchCombat, _on_wendrel_sunk),
    HOOK(MatchServices, MatchCombat, execute_click_mode),
    HOOK(MatchServices, MatchCombat, clear_arrow_target),
    HOOK(MatchServices, MatchCombat, set_arrow_target),
    HOOK(MatchServices, MatchCombat, _resign),
    HOOK(MatchServices, MatchCombat, _place_dodozazoz_debris),
    HOOK(MatchServices, MatchCombat, add_shot_steppers),
    HOOK(MatchServices, MatchCombat, create_map_events),
    HOOK(MatchServices, MatchCombat, apply_flame_forms),
    HOOK(MatchServices, MatchCombat, flame_form_due),
    HOOK(MatchServices, MatchCombat, leave_to_menu),
    // GameConnection, answered by MultiplayerManager
    HOOK(GameConnection, MultiplayerManager, open),
    HOOK(GameConnection, MultiplayerManager, spectating),
    HOOK(GameConnection, MultiplayerManager, is_server),
    HOOK(GameConnection, MultiplayerManager, my_peer),
    HOOK(GameConnection, MultiplayerManager, vouched_accounts),
    HOOK(GameConnection, MultiplayerManager, roster),
    HOOK(GameConnection, MultiplayerManager, host_land_hash),
    HOOK(GameConnection, MultiplayerManager, pending_terrain_png),
    HOOK(GameConnection, MultiplayerManager, announce_terrain),
    HOOK(GameConnection, MultiplayerManager, request_terrain_png),
    HOOK(GameConnection, MultiplayerManager, net_ready),
    HOOK(GameConnection, MultiplayerManager, force_land_png),
    HOOK(GameConnection, MultiplayerManager, set_force_land_png),
    HOOK(GameConnection, MultiplayerManager, send_call),
    HOOK(GameConnection, MultiplayerManager, attach_game),
    HOOK(GameConnection, MultiplayerManager, spectator_name),
    HOOK(GameConnection, MultiplayerManager, spectator_peers),
    HOOK(GameConnection, MultiplayerManager, send_snapshot),
    HOOK(GameConnection, MultiplayerManager, close),
    HOOK(GameConnection, MultiplayerManager, request_snapshot),
    HOOK(GameConnection, MultiplayerManager, rejoin_state),
    HOOK(GameConnection, MultiplayerManager, set_rejoin_state),
    HOOK(GameConnection, MultiplayerManager, local_name),
    HOOK(GameConnection, MultiplayerManager, pending_snapshot),
    HOOK(GameConnection, MultiplayerManager, host_map_data),
    HOOK(GameConnection, MultiplayerManager, poll),
    // SeatPlayer, answered by BotPlayer
    HOOK(SeatPlayer, BotPlayer, sample),
    HOOK(SeatPlayer, BotPlayer, book),
    HOOK(SeatPlayer, BotPlayer, display_name),
    // UnitMatch, answered by Game
    HOOK(UnitMatch, Game, seat_count),
    HOOK(UnitMatch, Game, player),
    HOOK(UnitMatch, Game, player_dead),
    HOOK(UnitMatch, Game, creature_count),
    HOOK(UnitMatch, Game, creature),
    HOOK(UnitMatch, Game, current_player_index),
    HOOK(UnitMatch, Game, turn_phase),
    HOOK(UnitMatch, Game, current_spell),
    HOOK(UnitMatch, Game, sim_frame),
    HOOK(UnitMatch, Game, is_staff),
    HOOK(UnitMatch, Game, loadout_of),
    HOOK(UnitMatch, Game, turn_time_limit),
    HOOK(UnitMatch, Game, add_turn_time),
    HOOK(UnitMatch, Game, turn_is_private),
    HOOK(UnitMatch, Game, familiars),
    HOOK(UnitMatch, Game, game_settings),
    HOOK(UnitMatch, Game, world),
    HOOK(UnitMatch, Game, water),
    HOOK(UnitMatch, Game, tower_shape_for),
    HOOK(UnitMatch, Game, on_unit_sunk),
    HOOK(UnitMatch, Game, check_win_condition),
    HOOK(UnitMatch, Game, spawn_arcane_effect),
    HOOK(UnitMatch, Game, award_jumped),
    HOOK(UnitMatch, Game, award_stepped),
    HOOK(UnitMatch, Game, award_sunk),
    HOOK(UnitMatch, Game, ach_sank),
    HOOK(UnitMatch, Game, ach_jar_destroyed),
    HOOK(UnitMatch, Game, shield_kinds),
    HOOK(UnitMatch, Game, flame_split),
    HOOK(UnitMatch, Game, flame_form_look),
    HOOK(UnitMatch, Game, unit_sound),
    HOOK(UnitMatch, Game, familiar_charge_sound),
    HOOK(UnitMatch, Game, fist_sound),
    HOOK(UnitMatch, Game, play_sound),
    HOOK(UnitMatch, Game, spawn_tower_smoke),
    // MinionHost, answered by Game
    HOOK(MinionHost, Game, add_creature),
    HOOK(MinionHost, Game, creature_look),
    HOOK(MinionHost, Game, on_creature_fired),
    HOOK(MinionHost, Game, on_creature_aim_cancelled),
    HOOK(MinionHost, Game, on_creature_exploded),
    HOOK(MinionHost, Game, flame_form_on_summoned),
    HOOK(MinionHost, Game, attach_creature_behavior),
    HOOK(MinionHost, Game, zombie_monkeys),
    HOOK(MinionHost, Game, on_creature_sunk),
    HOOK(MinionHost, Game, zombie_breath),
    HOOK(MinionHost, Game, content),
    HOOK(MinionHost, Game, original_unit_sound),
    HOOK(MinionHost, Game, play_creature_sound),
    HOOK(MinionHost, Game, jump_sound),
    // CombatHost, answered by MatchCombat
    HOOK(CombatHost, MatchCombat, unit_match),
    HOOK(CombatHost, MatchCombat, minion_host),
    HOOK(CombatHost, MatchCombat, creature_list),
    HOOK(CombatHost, MatchCombat, remove_creature),
    HOOK(CombatHost, MatchCombat, start_resolve),
    HOOK(CombatHost, MatchCombat, start_resolve_non_terminal),
    HOOK(CombatHost, MatchCombat, selected_creature),
    HOOK(CombatHost, MatchCombat, select_creature),
    // UnitLooks, answered by NullUnitLooks (units start undrawn)
    HOOK(UnitLooks, NullUnitLooks, player_look),
    HOOK(UnitLooks, NullUnitLooks, creature_look),
    // PlayerLook, answered by WendrelTickLook on screen
    HOOK(PlayerLook, WendrelTickLook, rebuild),
    HOOK(PlayerLook, WendrelTickLook, refresh_facing),
    HOOK(PlayerLook, WendrelTickLook, refresh_tower_preview),
    HOOK(PlayerLook, WendrelTickLook, step_footsteps),
    HOOK(PlayerLook, WendrelTickLook, step_limbs),
    HOOK(PlayerLook, WendrelTickLook, test_landing_sound),
    HOOK(PlayerLook, WendrelTickLook, show_stun_birds),
    HOOK(PlayerLook, WendrelTickLook, emit_flight_puff),
    HOOK(PlayerLook, WendrelTickLook, tower_entered),
    HOOK(PlayerLook, WendrelTickLook, tower_left),
    HOOK(PlayerLook, WendrelTickLook, transform_visual_set),
    HOOK(PlayerLook, WendrelTickLook, start_charge_sound),
    HOOK(PlayerLook, WendrelTickLook, stop_charge_sound),
    HOOK(PlayerLook, WendrelTickLook, flame_aura),
    // CreatureLook, answered by MinionLookHooks on screen
    HOOK(CreatureLook, MinionLookHooks, rebuild),
    HOOK(CreatureLook, MinionLookHooks, refresh),
    HOOK(CreatureLook, MinionLookHooks, redraw),
    HOOK(CreatureLook, MinionLookHooks, refresh_facing),
    HOOK(CreatureLook, MinionLookHooks, refresh_tower_preview),
    HOOK(CreatureLook, MinionLookHooks, upkeep),
    HOOK(CreatureLook, MinionLookHooks, step_walk),
    HOOK(CreatureLook, MinionLookHooks, step_anim_speed),
    HOOK(CreatureLook, MinionLookHooks, play_attack),
    HOOK(CreatureLook, MinionLookHooks, swing),
    HOOK(CreatureLook, MinionLookHooks, stun_birds),
    HOOK(CreatureLook, MinionLookHooks, fist_armed),
    HOOK(CreatureLook, MinionLookHooks, shield_glow),
    HOOK(CreatureLook, MinionLookHooks, bubble),
    HOOK(CreatureLook, MinionLookHooks, silhouette_set),
    HOOK(CreatureLook, MinionLookHooks, hitbox_resized),
    HOOK(CreatureLook, MinionLookHooks, start_charge_sound),
    HOOK(CreatureLook, MinionLookHooks, stop_charge_sound),
    HOOK(CreatureLook, MinionLookHooks, puff_body),
    HOOK(CreatureLook, MinionLookHooks, swim_bob),
    HOOK(CreatureLook, MinionLookHooks, tree_sparkle),
    // CombatViews, answered by GameCombat
    HOOK(CombatViews, GameCombat, _spawn_explosion_at),
    HOOK(CombatViews, GameCombat, _spawn_unit_puff),
    HOOK(CombatViews, GameCombat, _spawn_arcane_effect),
    HOOK(CombatViews, GameCombat, _spawn_light_burst),
    HOOK(CombatViews, GameCombat, _frost_puff),
    HOOK(CombatViews, GameCombat, _lightning_crackle),
    HOOK(CombatViews, GameCombat, _cast_sound),
    HOOK(CombatViews, GameCombat, _impact_sound),
    HOOK(CombatViews, GameCombat, _summon_sound),
    HOOK(CombatViews, GameCombat, _death_sound),
    HOOK(CombatViews, GameCombat, _bounce_sound),
    HOOK(CombatViews, GameCombat, _bank_sound),
    HOOK(CombatViews, GameCombat, _start_flight_sound),
    HOOK(CombatViews, GameCombat, _record_boom),
    // HealOrbs, answered by GameCombat on every kind of match
    HOOK(HealOrbs, GameCombat, send_heal_orb),
    // CombatTally, answered by GameCombat
    HOOK(CombatTally, GameCombat, _award_blast_caught),
    HOOK(CombatTally, GameCombat, _award_damage),
    HOOK(CombatTally, GameCombat, _award_healed),
    HOOK(CombatTally, GameCombat, _award_summoned),
    HOOK(CombatTally, GameCombat, _award_monkey_died),
    HOOK(CombatTally, GameCombat, _ach_hit),
    HOOK(CombatTally, GameCombat, _ach_hurt_minion),
    HOOK(CombatTally, GameCombat, _ach_cast),
    HOOK(CombatTally, GameCombat, _ach_raised),
    HOOK(CombatTally, GameCombat, _ach_drained),
    // MatchRuleHooks, answered by StandardRuleHooks
    HOOK(MatchRuleHooks, StandardRuleHooks, minion_fired),
    HOOK(MatchRuleHooks, StandardRuleHooks, minion_aim_cancelled),
    HOOK(MatchRuleHooks, StandardRuleHooks, minion_exploded),
    HOOK(MatchRuleHooks, StandardRuleHooks, zombie_monkeys),
    HOOK(MatchRuleHooks, StandardRuleHooks, auto_select_gate),
    HOOK(MatchRuleHooks, StandardRuleHooks, send_snapshots),
};

#undef HOOK

// Turns the flags settled at compile time into test failures. An unanswered hook does not stop the
// build, so one run can name them all.
TEST(PortTable, EveryHookOfTheMatchPortsIsAnswered) {
    // Sorted by hook name, with the implementer in brackets to show which class has to answer.
    std::set<std::string> unanswered;
    for (const Hook& h : HOOKS)
        if (!h.answered) unanswered.insert(std::string(h.name) + " (" + std::string(h.implementer) + ")");
    // ADD_FAILURE does not end the test, so every unanswered hook is reported and the two null
    // object checks below still run. With an empty set the loop does nothing and the test passes
    // on to them.
    for (const std::string& u : unanswered) ADD_FAILURE() << "nothing answers " << u;
    // A controller run alone answers its rule hooks by a named null object, not a gap.
    EXPECT_TRUE(NullMatchRuleHooks().null_port().known_gap.empty());
    // A fixture's heal orbs that draw nothing are a named null object, not a gap.
    EXPECT_TRUE(NullHealOrbs().null_port().known_gap.empty());
}

}  // namespace
}  // namespace qel
