#pragma once
// The match controller: the root object of a match. It owns the order of the
// match's fixed-rate tick (60 a second, each exactly 1/60 s of game time),
// run before every other object of the match: one input sample per tick (a
// replayed log, a computer player, this machine's seat), the shared random
// sequence reseeded from [sim_seed, sim_frame], the sample's commands, the
// per-tick rules, the click modes and the turn phases (MOVE, AIM, FIRE,
// RESOLVE). What each step does is a collaborator's own (the start-up reads
// the settings, builds the arena and seats the wendrels; the turn machine
// hands over to the next seat once the world has settled). When no sample is
// ready the whole match is held (the scene tree paused) and sim_frame stays.
//
// The controller owns its SimWorld (terrain, movers, unit holes, shared
// sequence, sample); nothing of a match lives in process-wide state, so
// several matches run side by side in one process (tests, forecasts).
//
// Neighbours built elsewhere (combat, presentation, lockstep, progression)
// are bound by the composition root as the match's ports (MatchPorts).
//
// State hashes (see StateHash):
//   light hash  [seat, turn, phase, per wendrel [x16, y16, hp], per minion
//               [x16, y16, hp]]: compared every 60 ticks and by move checks.
//   full hash   everything a peer's game must agree on at a turn start; each
//               simulation area appends its own tables.

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/MatchRules.h"
#include "match/ArenaDressing.h"
#include "match/ArenaEdges.h"
#include "core/SimWorld.h"
#include "core/Water.h"
#include "match/CastRules.h"
#include "match/ClockEnforcer.h"
#include "match/CombatMoments.h"
#include "match/CommandRunner.h"
#include "match/DraftPhase.h"
#include "match/HoldPolicy.h"
#include "match/HudLabels.h"
#include "match/IdleFreeze.h"
#include "match/InputReplay.h"
#include "match/LobbyReport.h"
#include "match/LocalCharge.h"
#include "match/MapEventSettings.h"
#include "match/MatchSetup.h"
#include "match/LockstepSession.h"
#include "match/MatchChat.h"
#include "match/MatchEventLog.h"
#include "match/MatchForms.h"
#include "match/MatchPorts.h"
#include "match/MatchPresentation.h"
#include "match/MatchRecording.h"
#include "match/MatchLobby.h"
#include "match/MatchDraft.h"
#include "match/MatchRecorder.h"
#include "match/MatchRuleHooks.h"
#include "match/MatchSeams.h"
#include "match/MatchSinks.h"
#include "match/MatchStartup.h"
#include "match/MatchState.h"
#include "match/MatchVerdict.h"
#include "match/MatchViews.h"
#include "match/MountRiding.h"
#include "match/PeerLinks.h"
#include "match/PickFlow.h"
#include "match/PlayLog.h"
#include "match/PracticeRules.h"
#include "match/Resignations.h"
#include "match/SampleSource.h"
#include "match/SeatBooks.h"
#include "match/SeatBuilder.h"
#include "match/SeatIdentity.h"
#include "match/Seating.h"
#include "match/SequentialFire.h"
#include "match/SimSpeed.h"
#include "match/SlowTickProbe.h"
#include "match/Spectating.h"
#include "match/SpellBars.h"
#include "match/SpellbookPanel.h"
#include "match/StateHasher.h"
#include "match/TickTrace.h"
#include "match/TurnClock.h"
#include "match/TurnHashCheck.h"
#include "match/TurnMachine.h"
#include "match/TurnOrder.h"
#include "match/TurnPick.h"
#include "match/UnitControl.h"
#include "match/UnitPoses.h"
#include "match/UnitSounds.h"
#include "platform/image/Image.h"
#include "platform/scene/Node.h"
#include "platform/scene/Sequence.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/MinionHost.h"
#include "units/Player.h"
#include "units/UnitLooks.h"
#include "units/UnitMatch.h"

namespace qel {

class MapGenerator;
class MapRegistry;
class SceneTree;
class SimProfiler;

class Game : public Node, public UnitMatch, public MinionHost {
public:
    static constexpr double TICK_DELTA = 1.0 / 60.0;
    static constexpr int TICK_RATE = 60;
    static constexpr int PRIORITY = -1000;
    static constexpr int LIGHT_HASH_EVERY = 60;
    static constexpr int ARCANE_ZERO_SHIELD_ID = 11;
    static constexpr int FLIGHT_ID = 45;
    static constexpr int CANCEL_FLIGHT_ID = 152;
    static constexpr int MAP_CLICK_SOUND = 222;
    static constexpr int NEXT_UNIT_SOUND = 224;
    // Arena water over the map's bottom edge; tiles are 32 px.
    static constexpr int TILE = 32;

    using ClickMode = TurnPick::Mode;
    static constexpr ClickMode NO_MODE = TurnPick::NO_MODE;
    static constexpr ClickMode TARGETED = TurnPick::TARGETED;
    static constexpr ClickMode ARROW = TurnPick::ARROW;
    static constexpr ClickMode SEED = TurnPick::SEED;
    static constexpr ClickMode WALL = TurnPick::WALL;
    static constexpr ClickMode SUMMON = TurnPick::SUMMON;
    static constexpr ClickMode CONFIRM = TurnPick::CONFIRM;
    static constexpr ClickMode TOWER = TurnPick::TOWER;

    // The rules the match plays by, built by the composition root; `events`:
    // the log the match tells its views through, its own when none.
    explicit Game(MatchRules rules, std::shared_ptr<MatchEventLog> events = nullptr);
    ~Game() override;

    const MatchRules& rules() const { return _rules; }

    // The outbound events of the tick; drained after every tick of the tree
    // the match is in (drain_events drains them now, for a match outside a
    // tree or a picture replay's frame).
    MatchEventLog& events() const { return *_events; }
    // The results show after the drain, so they read the awards of the
    // verdict's own tick.
    void drain_events() {
        _events->drain();
        if (!_win_screen_due) return;
        const int winner = *_win_screen_due;
        _win_screen_due.reset();
        if (_ports.show_win_screen) _ports.show_win_screen(*this, winner);
    }
    // The results show for the winner (-1: a draw) after the tick's drain.
    void show_results_after_drain(int winner) { _win_screen_due = winner; }
    // A tally event; the moments are empty while no view listens.
    template <class Kind>
    void _tally(Kind kind) {
        if (_events->has_views()) _events->add(TallyNoted{std::move(kind)});
    }
    // The moments the tally judges turns, casts and the match's end by.
    const CombatMoments& moments() const { return _moments; }

    // --- what the opening screen leaves (bound before the match plays) ----------
    // The neighbours and callbacks the root binds (see MatchPorts).
    const MatchPorts& ports() const { return _ports; }
    // Takes the ports whole: the root's binding, or a site's changed copy of
    // them (a test's scripted seat, the window's clock) between ticks.
    void bind(MatchPorts ports) { _ports = std::move(ports); }

    // --- the start-up ---------------------------------------------------------------------
    // What the match is set up with (see MatchSetup).
    const MatchSetup& setup() const { return _setup; }
    // Takes the setup whole before the match enters a tree; once it has, a
    // changed setup is refused (logged) and the old one kept. False when refused.
    bool configure(MatchSetup setup);
    // The setup as the start-up settles it from the settings (a watcher's
    // from the host's, the seating's sides): the match's own writers only.
    MatchSetup& settled_setup() { return _setup; }
    // The start-up holds the hotfix overlay for the match; leaving lets it go.
    void hold_hotfixes() { _holds_hotfixes = true; }
    // How this machine takes part: online with peers, in lockstep, watching,
    // or re-playing a picture recording.
    bool online() const { return _lockstep.online(); }
    bool lockstep() const { return _lockstep.lockstep(); }
    bool watching() const { return _spectating.watching(); }
    bool replaying() const { return _spectating.replaying(); }
    // Seconds a joiner waits for the host's picture, and for its late hash.
    static constexpr double LAND_PNG_WAIT = 45.0;
    static constexpr double LAND_HASH_WAIT = 60.0;
    // The start-up: the step reached (1..37), whether the first turn is open,
    // whether the match cannot start or was left before it began.
    int startup_step() const { return _startup.step(); }
    bool game_started() const { return _startup.started(); }
    bool startup_failed() const { return _startup.failed(); }
    bool left_match() const { return _startup.left(); }
    // The match is left (no land to play on, a failed watch): it stops, and a
    // run sees the flags.
    void mark_left() { _startup.leave(); }
    int screen_reloads() const { return _startup.screen_reloads(); }
    int64_t initial_land_hash() const { return _startup.initial_land_hash(); }
    bool land_unverified() const { return _startup.land_unverified(); }
    bool using_per_map_scene() const { return _startup.using_per_map_scene(); }

    // --- match state ----------------------------------------------------------------------
    // The plain state the full hash reads and the rules share.
    MatchState& state() { return _state; }
    const MatchState& state() const { return _state; }
    // The turn's pick: the spell and the click mode its cast waits in.
    const SpellPtr& picked_spell() const { return _pick.spell(); }
    void set_picked_spell(SpellPtr spell) { _pick.set_spell(std::move(spell)); }
    ClickMode click_mode() const { return _pick.mode(); }
    void set_click_mode(ClickMode mode) { _pick.set_mode(mode); }
    // Each seat's fallen flag (a lesson's or the sandbox's setting too).
    const std::vector<bool>& dead_flags() const { return _player_dead; }
    void set_player_dead(int seat, bool dead) {
        if (seat >= 0 && seat < static_cast<int>(_player_dead.size())) _player_dead[static_cast<size_t>(seat)] = dead;
    }
    // Every one of `seats` seats standing (the seating, before the wendrels come).
    void clear_dead_flags(int seats) { _player_dead.assign(static_cast<size_t>(seats), false); }
    // This machine's seat (-1: none, a watcher or the match host).
    int local_seat() const { return _local_seat; }
    void set_local_seat(int seat) { _local_seat = seat; }
    // Seats, their peers and owners, takeovers, absences and computer players.
    Seating& seating() { return _seating; }
    const Seating& seating() const { return _seating; }
    // Turn clock (wall time; reaches the match only as a "timeout" command).
    TurnClock& turn_clock() { return _turn_clock; }
    const TurnClock& turn_clock() const { return _turn_clock; }
    // Whose turn it is, its phase and the steps between turns.
    TurnMachine& turns() { return _turns; }
    const TurnMachine& turns() const { return _turns; }
    // Who moves after whom.
    const TurnOrder& turn_order() const { return _turns.order(); }
    // The samples played, the hashes taken and whether a check found a difference.
    PlayLog& play_log() { return _play_log; }
    const PlayLog& play_log() const { return _play_log; }
    // Hold.
    HoldPolicy& hold() { return _hold; }
    const HoldPolicy& hold() const { return _hold; }
    // Tick trace.
    TickTrace& trace() { return _trace; }
    const TickTrace& trace() const { return _trace; }

    // --- operations ---------------------------------------------------------------------------
    // The tick, in its order.
    void _physics_tick_work(double delta);
    void _sim_begin_tick(const nlohmann::json& sample);
    static constexpr const char* ANIMATED_GROUP = HoldPolicy::ANIMATED_GROUP;
    // Where each tick's sample comes from.
    SampleSource& sample_source() { return _samples; }
    // The idle freeze: a still sample of a resting world held instead of played.
    IdleFreeze& idle_freeze() { return _idle_freeze; }
    const IdleFreeze& idle_freeze() const { return _idle_freeze; }
    // The played sample's commands.
    CommandRunner& command_runner() { return _commands; }
    // The units' places after a tick and their looks through an idle freeze.
    UnitPoses& unit_poses() { return _unit_poses; }
    // The side walls, the ceiling, the land's digs and the water's fit.
    ArenaEdges& arena_edges() { return _arena_edges; }
    const ArenaEdges& arena_edges() const { return _arena_edges; }
    // The shots a spell of several spaced shots fires after its first.
    SequentialFire& sequential_fire() { return _seq_fire; }
    const SequentialFire& sequential_fire() const { return _seq_fire; }
    // Controller callbacks run (held or not).
    int64_t ticks_run() const { return _ticks_run; }
    void _phase_step();
    // The seats' spell bars and their charges.
    SpellBars& spell_bars() { return _bars; }
    const SpellBars& spell_bars() const { return _bars; }
    // The flow of a turn's pick: picked, held, switched, confirmed, dropped.
    PickFlow& picks() { return _picks; }
    const PickFlow& picks() const { return _picks; }
    // Local charging: the pointer last seen, and the charge being held.
    Vec2 view_pointer() const { return _view_pointer; }
    void set_view_pointer(Vec2 at) { _view_pointer = at; }
    LocalCharge& local_charge() { return _charge; }
    const LocalCharge& local_charge() const { return _charge; }
    // A homing target the touch controls hold but no cast has carried yet;
    // the homing mark shows it over the committed one. Looks only.
    const std::optional<Vec2>& arrow_target_view() const { return _arrow_target_view; }
    void set_arrow_target_view(std::optional<Vec2> at) { _arrow_target_view = at; }
    // Developer probes: the slow tick log.
    SlowTickProbe& slow_ticks() { return _slow_ticks; }
    // The tree's speed (an input log's fast forward, a watcher's catch-up).
    SimSpeed& sim_speed() { return _sim_speed; }
    // The unit the seat to move controls: its wendrel or one of its minions.
    UnitControl& unit_control() { return _unit_control; }
    const UnitControl& unit_control() const { return _unit_control; }
    // The HUD's lines: whose turn it is and what the phase asks for.
    HudLabels& hud() { return _hud; }
    const HudLabels& hud() const { return _hud; }
    // The get-ready stage and the entrances hold this machine's match: no
    // sample is taken while they play. Only time is held, never a rule.
    void hold_for_intro() { _intro_hold = true; }
    void end_intro_hold() { _intro_hold = false; }
    bool intro_holds() const { return _intro_hold; }
    // The input-log replay: its checks, fallback, seeking and muting.
    InputReplay& log_replay() { return _input_replay; }
    const InputReplay& log_replay() const { return _input_replay; }
    // The start-up's steps, and loading the match screen anew.
    MatchStartup& startup() { return _startup; }
    // The first turn's arcane and flame forms.
    MatchForms& forms() { return _forms; }
    const MatchForms& forms() const { return _forms; }
    // --- seats and books --------------------------------------------------------------------
    // The start-up's seating: the seat plan, the wendrels, the computer players.
    SeatBuilder& seat_builder() { return _seat_builder; }
    const SeatBuilder& seat_builder() const { return _seat_builder; }
    // The seats' spellbooks.
    SeatBooks& books() { return _books; }
    const SeatBooks& books() const { return _books; }
    // Who each seat is: its name, a computer player, a staff seat, its peer.
    const SeatIdentity& seat_identity() const { return _seat_identity; }
    std::string player_name(int seat) const { return _seat_identity.player_name(seat); }
    bool is_bot(int seat) const { return _seat_identity.is_bot(seat); }
    int64_t _light_hash() const { return StateHasher::light(*this); }
    int64_t full_state_hash() const { return StateHasher::full(*this); }
    int64_t rest_hash() const { return StateHasher::rest(*this); }
    int64_t land_hash() const { return StateHasher::land(*this); }
    // Resignations asked for and not yet carried by a sample.
    Resignations& resignations() { return _resignations; }
    const Resignations& resignations() const { return _resignations; }
    // The in-match chat.
    MatchChat& chat() { return _chat; }
    const MatchChat& chat() const { return _chat; }
    // The match result record (winner's roster name, draw, map, rated, ticks, rows).
    nlohmann::json result_report() const { return _lobby_report.result(); }
    const LobbyReport& lobby_report() const { return _lobby_report; }
    // Who has fallen and who won, the verdict line and the award rows.
    MatchVerdict& verdict() { return _verdict; }
    const MatchVerdict& verdict() const { return _verdict; }
    static constexpr int FAMILIAR_CHARGE_ID = 159;
    // Mounts and their riders.
    MountRiding& mounts() { return _mounts; }
    const MountRiding& mounts() const { return _mounts; }

    // The casting rules (refusals, locks, the Gate from below, click casts).
    CastRules& cast_rules() { return _cast_rules; }
    const CastRules& cast_rules() const { return _cast_rules; }
    PixelTerrain* pixel_terrain() const { return _world->terrain(); }
    Node* map_node() const { return _map; }
    // --- the arena's dressing ------------------------------------------------------------------
    // The backdrop and the texture adjustments (presentation: none of it reaches a rule).
    ArenaDressing& dressing() { return _dressing; }
    const ArenaDressing& dressing() const { return _dressing; }

    // --- lockstep -------------------------------------------------------------------------------
    // The acting seat's owner plays its samples at once and sends them in
    // batches of at most NET_BATCH_TICKS ticks or NET_BATCH_SECONDS of wall
    // time, as runs of equal samples with the light hash after the batch;
    // receivers play them through a cushion of NET_CUSHION ticks (about 50 ms
    // of slack against jitter) and hold while the next tick is missing.
    static constexpr int NET_BATCH_TICKS = LockstepOutbox::BATCH_TICKS;
    static constexpr double NET_BATCH_SECONDS = LockstepOutbox::BATCH_SECONDS;
    static constexpr int NET_CUSHION = 3;
    // Ticks ahead of this machine's own tick a batch may reach; later ones are dropped.
    static constexpr int64_t NET_WINDOW = 60 * 60 * 2;
    static constexpr int CATCH_UP_SPEED = 16;
    static constexpr double REJOIN_GRACE = LockstepSession::REJOIN_GRACE;
    // The sample exchange: received samples not played yet, the batch of this machine's own, the barrier.
    LockstepSession& lockstep_session() { return _lockstep; }
    const LockstepSession& lockstep_session() const { return _lockstep; }
    const LockstepInbox& inbox() const { return _lockstep.inbox(); }
    const LockstepOutbox& outbox() const { return _lockstep.outbox(); }
    // The other machines: input owners, their calls, lost peers, resyncs and rejoins.
    PeerLinks& peer_links() { return _peer_links; }
    const PeerLinks& peer_links() const { return _peer_links; }
    // The light and turn hashes checked against the peers'.
    TurnHashCheck& turn_hash_check() { return _turn_hash_check; }
    // The host's clock of a remote seat's turn, and the turn it then plays (skip takeover).
    ClockEnforcer& clock_enforcer() { return _clock_enforcer; }
    const ClockEnforcer& clock_enforcer() const { return _clock_enforcer; }

    void _flush_net_out(bool force) { _lockstep.flush(force); }
    // Watching: the snapshot sent and taken, the catch-up, the banner.
    Spectating& spectating() { return _spectating; }
    const Spectating& spectating() const { return _spectating; }
    // The recorder, the noted moments, the input record and the picture replay's start.
    MatchRecording& recording() { return _recording; }
    const MatchRecording& recording() const { return _recording; }

    // --- practice (a lesson or the sandbox; offline only) ------------------------------------
    // The rules made at seating when the settings ask for them; a child node of the match.
    PracticeRules* practice() const { return _practice; }
    void set_practice(PracticeRules* rules) { _practice = rules; }
    // Registry key of a lesson's spells: a list of spell record paths.
    static constexpr const char* PLAYER_LOADOUT = "player_loadout";

    // --- UnitMatch -----------------------------------------------------------------------------
    int seat_count() const override { return static_cast<int>(_state.players.size()); }
    Player* player(int seat) const override;
    bool player_dead(int seat) const override;
    size_t creature_count() const override { return _state.creatures.size(); }
    MinionSurface* creature(size_t i) const override;
    int current_player_index() const override { return _turns.seat(); }
    TurnPhase turn_phase() const override { return _turns.phase(); }
    const Spell* current_spell() const override { return _pick.spell().get(); }
    int64_t sim_frame() const override { return _state.sim_frame; }
    bool is_staff(int seat) const override { return _seat_identity.is_staff(seat); }
    // The units' feeders of the awards and the achievement log.
    void award_jumped(int seat) override { _tally(TallyJumped{seat}); }
    void award_stepped(int seat, int steps) override { _tally(TallyStepped{seat, steps}); }
    void award_sunk(int seat) override { _tally(TallySunk{seat}); }
    void ach_sank(int seat, int kinds) override { _tally(TallySank{seat, kinds}); }
    void ach_jar_destroyed(int owner_seat, int by_seat) override { _tally(TallyJarDestroyed{owner_seat, by_seat}); }
    int shield_kinds(const Player& wendrel) const override {
        const int kinds = _ports.ach_log ? _ports.ach_log->protection_kinds(wendrel) : -1;
        return kinds >= 0 ? kinds : UnitMatch::own_shield_kinds(wendrel);
    }
    SpellList loadout_of(int seat) const override { return _books.loadout_of(seat); }
    double turn_time_limit() const override { return _turn_clock.limit(); }
    void add_turn_time(double seconds) override { _turn_clock.add(seconds); }
    Familiars* familiars() const override { return _familiars; }
    // Unit sounds come from the presentation's bank and play through it.
    OptSound unit_sound(int id) const override { return _sounds.unit_sound(id); }
    OptSound familiar_charge_sound(int familiar) const override { return _sounds.familiar_charge_sound(familiar); }
    OptSound fist_sound(int state) const override { return _sounds.fist_sound(state); }
    void play_sound(const SoundRef& sound, Vec2 at) override { _sounds.play_sound(sound, at); }
    void spawn_arcane_effect(Vec2 at) override { _sounds.spawn_arcane_effect(at); }
    void spawn_tower_smoke(Vec2 at) override { _sounds.spawn_tower_smoke(at); }
    // The units' sounds and looks (the bank's entries, and the events they play as).
    UnitSounds& unit_sounds() { return _sounds; }
    const UnitSounds& unit_sounds() const { return _sounds; }
    nlohmann::json game_settings() const override { return _setup.settings; }
    TowerShapePtr tower_shape_for(const Spell& spell) const override { return packaged_tower_shape(spell); }
    SimWorld& world() const override { return *_world; }
    Water* water() const override { return _water; }
    void on_unit_sunk(Player& wendrel) override;
    void check_win_condition() override { _verdict.check(false); }

    // --- MinionHost -------------------------------------------------------------------------------
    Creature* add_creature(std::unique_ptr<Creature> c) override;
    std::unique_ptr<CreatureLook> creature_look() override { return _ports.unit_looks->creature_look(); }
    void on_creature_sunk(Creature& c) override;
    OptSound original_unit_sound(int state, int kind) const override {
        return _sounds.original_unit_sound(state, kind);
    }
    void play_creature_sound(const SoundRef& sound, Vec2 at, double pitch) override {
        _sounds.play_sound(sound, at, pitch);
    }
    OptSound jump_sound(bool high) const override { return _sounds.jump_sound(high); }
    // The flame form's dragon link, outfit and summons (see MatchRules).
    int flame_split(int seat, int amount) override { return _forms.flame_split(seat, amount); }
    std::optional<nlohmann::json> flame_form_look() const override { return _forms.flame_form_look(); }
    void flame_form_on_summoned(Creature& c, const Spell& spell, int seat) override {
        _forms.flame_form_on_summoned(c, spell, seat);
    }
    // A summon's behaviour comes from the combat side.
    void on_creature_fired(Creature& c, Vec2 start, Vec2 direction, double power) override {
        _ports.rule_hooks->minion_fired(*this, c, start, direction, power);
    }
    void on_creature_aim_cancelled(Creature& c) override { _ports.rule_hooks->minion_aim_cancelled(*this, c); }
    void on_creature_exploded(Vec2 at, int hp, Creature& c) override {
        _ports.rule_hooks->minion_exploded(*this, at, hp, c);
    }
    bool zombie_monkeys() const override { return _ports.rule_hooks->zombie_monkeys(*this); }
    // This machine must not show the turn's picks and aim: a computer seat's,
    // or online another machine's. Only looks read it, so it may differ
    // between peers.
    bool turn_is_private() const override { return _peer_links.turn_is_private(); }
    void attach_creature_behavior(Creature& c, const Spell& spell) override {
        if (_ports.services) _ports.services->attach_creature_behavior(*this, c, spell);
    }
    // The spell records' own, from the loaded content.
    SpellPtr zombie_breath() const override;
    const ContentDir* content() const override;

    // The match's child nodes the start-up and the seating make: the units,
    // the spell bars, the arena, its water and the familiars.
    Node* units_node() const { return _units; }
    void set_units_node(Node* node) { _units = node; }
    Node* panels_node() const { return _panels; }
    void set_panels_node(Node* node) { _panels = node; }
    void set_map_node(Node* node) { _map = node; }
    void set_water(Water* water) { _water = water; }
    void set_familiars(Familiars* familiars) { _familiars = familiars; }
    // A seat's player (a computer player the seating makes) joins the ports' list.
    void add_seat_player(int seat, std::shared_ptr<SeatPlayer> player) {
        _ports.seat_players.emplace_back(seat, std::move(player));
    }
    MatchServices& svc() const { return *_ports.services; }
    double wall_now() const;

    // --- in-match spell draft ------------------------------------------------------------------
    DraftPhase& draft() { return _draft; }
    const DraftPhase& draft() const { return _draft; }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void on_fixed_process(double delta) override;

private:
    MatchRules _rules;
    MatchSetup _setup;
    MatchState _state;
    PlayLog _play_log;
    SlowTickProbe _slow_ticks;
    int _local_seat = 0;
    // Counters the controller keeps as it ticks.
    int64_t _ticks_run = 0;
    // This machine's pointer (its next sample reads it).
    Vec2 _view_pointer{};
    MountRiding _mounts{*this};
    MatchRecording _recording{*this};
    MatchVerdict _verdict{*this};
    // Made by the start-up; a child node of the match.
    PracticeRules* _practice = nullptr;

    std::shared_ptr<MatchEventLog> _events;
    MatchPorts _ports;
    ArenaDressing _dressing{*this};
    std::unique_ptr<SimWorld> _world = std::make_unique<SimWorld>();
    Water* _water = nullptr;
    Familiars* _familiars = nullptr;
    Node* _units = nullptr;
    Node* _panels = nullptr;
    Node* _map = nullptr;
    UnitControl _unit_control{*this};
    HudLabels _hud{*this};
    UnitSounds _sounds{*this};
    CombatMoments _moments{*this};
    HoldPolicy _hold{*this};
    LockstepSession _lockstep{*this};
    InputReplay _input_replay{*this};
    TurnClock _turn_clock;
    Seating _seating;
    Spectating _spectating{*this};
    MatchStartup _startup{*this};
    bool _intro_hold = false;
    TurnPick _pick;
    std::vector<bool> _player_dead;
    std::optional<Vec2> _arrow_target_view;

    // --- the controller's own state (its files alone read it) ------------------------------
    SequentialFire _seq_fire{*this};
    SampleSource _samples{*this};
    IdleFreeze _idle_freeze{*this};
    CommandRunner _commands{*this};
    UnitPoses _unit_poses{*this};
    ArenaEdges _arena_edges{*this};
    SimSpeed _sim_speed{*this};
    PeerLinks _peer_links{*this};
    TurnHashCheck _turn_hash_check{*this};
    ClockEnforcer _clock_enforcer{*this};
    // Start-up holds the hotfix overlay for the match; leaving lets it go.
    bool _holds_hotfixes = false;
    std::optional<int> _win_screen_due;
    Resignations _resignations{*this};
    TurnMachine _turns{*this};
    CastRules _cast_rules{*this};
    TickTrace _trace;
    MatchChat _chat{*this};
    DraftPhase _draft{*this};
    LobbyReport _lobby_report{*this};
    SeatIdentity _seat_identity{*this};
    SeatBooks _books{*this};
    SeatBuilder _seat_builder{*this};
    MatchForms _forms{*this};
    SpellBars _bars{*this};
    PickFlow _picks{*this};
    LocalCharge _charge{*this};
};

}  // namespace qel
