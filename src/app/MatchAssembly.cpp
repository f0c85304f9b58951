#include "app/MatchAssembly.h"

#include "app/NullLookPorts.h"
#include "app/NullPorts.h"
#include "bot/BotClock.h"
#include "bot/BotSeating.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/MatchLobby.h"
#include "presentation/GameFx.h"
#include "progression/MatchProgression.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"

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

BotClock clock_of(BotClockKind kind) {
    return kind == BotClockKind::COUNTED ? BotClocks::counted(COUNTED_BOT_STEP_USEC) : BotClocks::wall();
}

}  // namespace

const PortBinding* AssembledMatch::binding(const std::string& port) const {
    for (const PortBinding& b : ports)
        if (b.port == port) return &b;
    return nullptr;
}

AssembledMatch MatchAssembly::build(MatchKind kind, MatchNeeds needs) {
    const MatchProfile& profile = MatchProfile::of(kind);
    PortSheet sheet(profile);
    AssembledMatch out;
    out.game = std::make_unique<Game>();
    Game& g = *out.game;

    // No view draws a drain payout's heal orb yet, on any kind of match.
    out.combat = std::make_shared<MatchCombat>(g, *NullLookPorts::no_heal_orbs());
    sheet.null("heal_orbs", NullLookPorts::no_heal_orbs());
    out.combat->server_mode = profile.server_mode;
    g.services = out.combat;
    sheet.answered("services", "MatchCombat");

    if (needs.connection) {
        g.connection = std::move(needs.connection);
        sheet.answered("connection", "the site's connection");
    } else if (profile.null_at("connection")) {
        auto none = std::make_shared<NullConnection>();
        g.connection = none;
        sheet.null("connection", none);
    } else {
        sheet.empty("connection");
    }

    if (needs.lobby) {
        g.match_lobby = std::move(needs.lobby);
        sheet.answered("match_lobby", "the site's lobby link");
    } else if (profile.null_at("match_lobby")) {
        auto none = std::make_shared<NullMatchLobby>();
        g.match_lobby = none;
        sheet.null("match_lobby", none);
    } else {
        // A networked match nobody's lobby holds (a direct --host/--join).
        auto none = std::make_shared<NullMatchLobby>();
        g.match_lobby = none;
        sheet.null("match_lobby", none);
    }

    // The achievement tally and awards: every machine feeds them.
    MatchProgression::attach(g, needs.achievement_reports);
    sheet.answered("achievements", "MatchProgression");
    // Looks and sounds of the match on screen; a match without a window draws nothing.
    if (profile.draws) {
        GameFx::attach(g);
        sheet.answered("presentation", "GameFx");
    } else {
        sheet.answered("presentation", "the silent presentation (nothing is drawn)");
    }

    if (!needs.thinks_for_bots) {
        sheet.null("bot_factory", std::make_shared<EmptySlot>("bot_factory", "a joining peer: the host's samples play "
                                                                             "the computer seats"));
    } else if (profile.bot_clock != BotClockKind::NONE) {
        BotSeating::Machine machine = BotSeating::this_machine();
        machine.dedicated_host = needs.dedicated_host.value_or(profile.dedicated_host);
        BotSeating::install(g, clock_of(profile.bot_clock), machine);
        sheet.answered("bot_factory", "BotSeating");
    } else {
        sheet.empty("bot_factory");
    }

    if (needs.local_sample) {
        g.local_sample = std::move(needs.local_sample);
        sheet.answered("local_sample", "the site's seat");
    } else {
        sheet.empty("local_sample");
    }
    if (needs.quit_program) {
        g.quit_program = std::move(needs.quit_program);
        sheet.answered("quit_program", "the site's loop");
    } else {
        sheet.empty("quit_program");
    }

    g.record_input = profile.record_input;
    if (profile.recorder) {
        g.make_recorder = [](Game&) { return std::make_shared<ReplayRecorder>(); };
        sheet.answered("recorder", "ReplayRecorder");
    } else {
        sheet.empty("recorder");
    }
    g.replay_reader = [](const std::string& path) { return ReplayFile::read(path); };
    sheet.answered("replay_reader", "ReplayFile");

    g.trace_path = needs.trace_path;
    g.trace_exact = needs.trace_exact;

    // Reloading the match screen anew and the registry the replay keys are
    // read from are not bound by any program yet.
    sheet.gap("reload_screen", "the late land check, a resync and the sandbox re-roll restart nothing",
              KnownGaps::MATCH_WHOLE);
    // The combat side's hand-back of a dead selected minion's seat is not answered by the match yet.
    sheet.gap("select_creature", "a removed selected minion stays the selection until it is freed at the tick's end",
              KnownGaps::MATCH_WHOLE);
    sheet.gap("registry", "the replay fallback, seeking back and the re-simulation trace read no registry",
              KnownGaps::MATCH_WHOLE);
    out.ports = sheet.take();
    return out;
}

}  // namespace qel
