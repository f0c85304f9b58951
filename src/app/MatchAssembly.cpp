#include "app/MatchAssembly.h"

#include "app/NullLookPorts.h"
#include "app/NullPorts.h"
#include "bot/BotClock.h"
#include "bot/BotSeating.h"
#include "combat/Combat.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/MatchLobby.h"
#include "presentation/GameFx.h"
#include "progression/DraftScreen.h"
#include "progression/MatchProgression.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"
#include "rules/StandardRuleHooks.h"
#include "rules/StandardRules.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

// Thinking steps a computer player counts per reading of a counted clock (microseconds).
constexpr int64_t COUNTED_BOT_STEP_USEC = 1000;

// Records the answer of one port, or the null object the profile names for it.
class PortSheet {
public:
    explicit PortSheet(const MatchProfile& profile) : _profile(profile) {}

    void answered(const std::string& port, const std::string& by) { _ports.push_back({port, by, nullptr}); }
    // The port is left to a null object: the profile's reason goes with it.
    void null(const std::string& port, std::shared_ptr<const NullPortMarker> marker) {
        _ports.push_back({port, std::string(marker->null_port().name), std::move(marker)});
    }
    // An empty slot the profile names; without its entry the sheet shows it unanswered.
    void empty(const std::string& port) {
        const NullChoice* choice = _profile.null_at(port);
        if (!choice) {
            _ports.push_back({port, "", nullptr});
            return;
        }
        null(port, std::make_shared<EmptySlot>(port, choice->reason));
    }
    // A slot no profile answers yet; the note names the work that binds it.
    void gap(const std::string& port, std::string_view reason, std::string_view title) {
        null(port, std::make_shared<EmptySlot>(port, reason, title));
    }
    std::vector<PortBinding> take() { return std::move(_ports); }

private:
    const MatchProfile& _profile;
    std::vector<PortBinding> _ports;
};

template <class Null, class Port>
void bind_or_null(std::shared_ptr<Port>& slot, std::shared_ptr<Port> site, const std::string& port, PortSheet& sheet) {
    if (site) {
        slot = std::move(site);
        sheet.answered(port, "the site's own");
        return;
    }
    auto none = std::make_shared<Null>();
    slot = none;
    sheet.null(port, none);
}

BotClock clock_of(BotClockKind kind) {
    return kind == BotClockKind::COUNTED ? BotClocks::counted(COUNTED_BOT_STEP_USEC) : BotClocks::wall();
}

}  // namespace

const PortBinding* AssembledMatch::binding(const std::string& port) const {
    for (const PortBinding& b : ports)
        if (b.port == port) return &b;
    return nullptr;
}

void MatchAssembly::bind_controller_only(Game& g) {
    MatchPorts ports = g.ports();
    ports.unit_looks = NullLookPorts::no_unit_looks();
    ports.rule_hooks = std::make_shared<NullMatchRuleHooks>();
    ports.services = std::make_shared<NullMatchServices>();
    ports.connection = std::make_shared<NullConnection>();
    ports.views = std::make_shared<NullMatchViews>();
    g.bind(std::move(ports));
}

AssembledMatch MatchAssembly::build(MatchKind kind, MatchNeeds needs) {
    const MatchProfile& profile = MatchProfile::of(kind);
    PortSheet sheet(profile);
    AssembledMatch out;
    // Every profile plays by the standard rules.
    out.events = std::make_shared<MatchEventLog>();
    out.game = std::make_unique<Game>(StandardRules::build(), out.events);
    Game& g = *out.game;
    // What the root decides itself; the attachers below add theirs to the bound set.
    MatchPorts ports;

    // A drain payout's heal orb is an event of the match's log: the screen
    // draws it, a match without a window has no view listening.
    out.combat = std::make_shared<MatchCombat>(g);
    sheet.answered("heal_orbs", "GameCombat (events of the match's log, drawn by GameFx)");
    out.combat->server_mode = profile.server_mode;
    ports.services = out.combat;
    sheet.answered("services", "MatchCombat");
    // The combat side's looks, sounds, recording and tally become events of the match's log.
    sheet.answered("combat_views", "GameCombat (events of the match's log)");
    sheet.answered("combat_tally", "GameCombat (tally events of the match's log)");

    // The match's own rule answers, over the same match's combat side.
    ports.rule_hooks = std::make_shared<StandardRuleHooks>(*out.combat);
    sheet.answered("rule_hooks", "StandardRuleHooks");
    // What the units ask of the match (seats, world, sinks, minions) the
    // controller answers itself, passing on to the ports bound here.
    sheet.answered("unit_match", "Game");
    sheet.answered("minion_host", "Game");
    // A removed minion leaves the seat's pick through the combat side.
    sheet.answered("select_creature", "MatchCombat, to Game");
    // The private turn is the match's own rule; a minion's cast, cancel and
    // exploding death are the rule hooks' (the cast dispatch, the hand-back, the imp blast).
    sheet.answered("turn_is_private", "Game");
    sheet.answered("minion_fired", "StandardRuleHooks, to the cast dispatch");
    sheet.answered("minion_aim_cancelled", "StandardRuleHooks, to the aim cancel");
    sheet.answered("minion_exploded", "StandardRuleHooks, to MinionBehaviors");

    // Units start undrawn; on screen the match's looks dress each one.
    ports.unit_looks = NullLookPorts::no_unit_looks();
    sheet.null("unit_looks", NullLookPorts::no_unit_looks());

    // A site's own peers and lobby, else the null objects (the test checks the profile names them).
    bind_or_null<NullConnection>(ports.connection, std::move(needs.connection), "connection", sheet);
    bind_or_null<NullMatchLobby>(ports.match_lobby, std::move(needs.lobby), "match_lobby", sheet);
    // The screen's views of a match starting (the window's), else none.
    bind_or_null<NullMatchViews>(ports.views, std::move(needs.views), "views", sheet);

    // Looks and sounds of the match on screen; a match without a window draws nothing.
    if (profile.draws) {
        sheet.answered("presentation", "GameFx");
        sheet.answered("player_look", "WendrelTickLook (the match's looks dress each wendrel)");
        sheet.answered("creature_look", "MinionLookHooks (the match's looks dress each minion)");
        // A drawn match shows its draft on a layer of its own.
        g.draft().set_screen(DraftScreen::show_in_match);
        sheet.answered("draft_screen", "DraftScreen");
    } else {
        auto silent = std::make_shared<SilentPresentation>();
        ports.presentation = silent;
        sheet.null("presentation", silent);
        sheet.null("player_look", std::make_shared<NullPlayerLook>());
        sheet.null("creature_look", std::make_shared<NullCreatureLook>());
        sheet.empty("draft_screen");
    }

    if (needs.local_sample) {
        ports.local_sample = std::move(needs.local_sample);
        sheet.answered("local_sample", "the site's seat");
    } else {
        sheet.empty("local_sample");
    }
    if (needs.quit_program) {
        ports.quit_program = std::move(needs.quit_program);
        sheet.answered("quit_program", "the site's loop");
    } else {
        sheet.empty("quit_program");
    }

    // The site's setup, given whole; the kind's own keeps the input record and the turn hashes or not.
    MatchSetup setup = needs.setup ? std::move(*needs.setup) : MatchSetup{};
    if (!needs.setup) {
        setup.record_input = profile.record_input;
        setup.keep_turn_hashes = profile.turn_hashes;
    }
    g.configure(std::move(setup));
    if (profile.recorder) {
        // The frames list the combat side's shots in flight.
        std::weak_ptr<MatchCombat> side = out.combat;
        ports.make_recorder = [side](Game&) {
            return std::make_shared<ReplayRecorder>([side] {
                const std::shared_ptr<MatchCombat> c = side.lock();
                return c ? c->combat().shots() : std::vector<Projectile*>();
            });
        };
        sheet.answered("recorder", "ReplayRecorder");
    } else {
        sheet.empty("recorder");
    }
    ports.replay_reader = [](const std::string& path) { return ReplayFile::read(path); };
    sheet.answered("replay_reader", "ReplayFile");

    g.trace().set_path(needs.trace_path);
    g.trace().set_exact(needs.trace_exact);

    // Every path of the match reads one registry: the replay fallback, seeking
    // back and the re-simulation trace read the same keys start-up does.
    if (needs.registry) {
        ports.registry = needs.registry;
        sheet.answered("registry", "the site's own");
    } else {
        ports.registry = &MapRegistry::instance();
        sheet.answered("registry", "MapRegistry (the process's)");
    }
    if (needs.reload_screen) {
        ports.reload_screen = std::move(needs.reload_screen);
        sheet.answered("reload_screen", "the site, with a fresh match of the same kind");
    } else {
        sheet.empty("reload_screen");
    }
    g.bind(std::move(ports));

    // The achievement tally and awards: every machine feeds them.
    MatchProgression::attach(g, needs.achievement_reports);
    sheet.answered("achievements", "MatchProgression");
    if (profile.draws) GameFx::attach(g, std::move(needs.sound_clock_ms));
    // Every machine names, dresses and books the computer seats alike.
    BotSeating::install_personas(g);
    sheet.answered("bot_persona", "BotSeating");
    if (!needs.thinks_for_bots) {
        sheet.null("bot_factory", std::make_shared<EmptySlot>("bot_factory",
                                                              "a joining peer: the host's samples play "
                                                              "the computer seats"));
    } else if (profile.bot_clock != BotClockKind::NONE) {
        BotSeating::Machine machine = BotSeating::this_machine();
        machine.dedicated_host = needs.dedicated_host.value_or(profile.dedicated_host);
        BotSeating::install(g, clock_of(profile.bot_clock), machine);
        sheet.answered("bot_factory", "BotSeating");
    } else {
        sheet.empty("bot_factory");
    }

    out.ports = sheet.take();
    return out;
}

}  // namespace qel
