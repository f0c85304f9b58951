/*
 * Builds the single table of match kinds and looks rows up in it. The first call to `table()` runs
 * `make_table()`, which writes the rows and then appends the null choices that follow from
 * `draws`; later calls share that result. `of()` picks a row by kind, and `null_at()` asks the row
 * whether a port may stay neutral there. Port names are compared as exact text, so each must match
 * the name the caller asks with.
 */
#include "app/MatchProfile.h"

namespace qel {

namespace {

// Ports a match on one machine answers with nothing.
const NullChoice NO_PEERS{"connection", "one machine plays every seat: there is no peer to talk to"};
const NullChoice NO_LOBBY{"match_lobby", "no lobby holds this match: there is no ranked verdict to report"};
const NullChoice NO_RECORDER{"recorder", "this kind leaves no replay file"};
// Listed in the same rows whose bot clock is `NONE`; the two choices have to change together.
const NullChoice NO_BOTS{"bot_factory", "its seats re-play recorded samples: no computer player thinks"};
// The lockstep peer draws nothing yet does not list this one, so its local sample cannot be left
// to a null object.
const NullChoice NO_LOCAL_SEAT{"local_sample", "no person plays on this machine: idle samples stand in"};
const NullChoice NO_SCREEN{"presentation", "nothing is drawn or heard: the bank gives no unit sound"};
const NullChoice NO_DRAFT_SCREEN{"draft_screen", "nothing is drawn: the draft plays without its screen"};
const NullChoice NO_QUIT{"quit_program", "the run ends when its loop sees the match over, not on request"};
const NullChoice UNDRAWN_START{"unit_looks", "a new unit starts undrawn: the match's looks dress the ones they draw"};
const NullChoice NO_WENDREL_LOOK{"player_look", "nothing is drawn: a wendrel's drawing steps have nothing to do"};
const NullChoice NO_MINION_LOOK{"creature_look", "nothing is drawn: a minion's drawing steps have nothing to do"};
const NullChoice NO_VIEWS{"views", "no screen: nothing is built around the match as it starts"};
const NullChoice NO_RELOAD{
    "reload_screen", "nothing of this kind starts again: no land check, resync, re-roll or picture to fall back on"};

// Rows are filled by position, so the columns must keep the field order of `MatchProfile`. Two
// neighbouring flags swapped by mistake would still compile.
std::vector<MatchProfile> make_table() {
    using K = MatchKind;
    using C = BotClockKind;
    // clang-format off
    std::vector<MatchProfile> table = {
        // kind             name                   draws  sound  replay log    hashes server bot clock   dedic. nulls
        {K::WINDOW,         "window",              true,  true,  true,  true,  true,  false, C::WALL,    false, {NO_PEERS, NO_LOBBY}},
        {K::ONLINE,         "online",              true,  true,  true,  true,  true,  false, C::WALL,    false, {}},
        {K::LESSON,         "lesson",              true,  true,  true,  true,  true,  false, C::WALL,    false, {NO_PEERS, NO_LOBBY, NO_RELOAD}},
        {K::SANDBOX,        "sandbox",             true,  true,  true,  true,  true,  false, C::WALL,    false, {NO_PEERS, NO_LOBBY}},
        // A replay's bot seats keep the names their profiles give them.
        {K::PICTURE_REPLAY, "picture replay",      true,  true,  false, false, true,  false, C::WALL,    false, {NO_PEERS, NO_LOBBY, NO_RECORDER}},
        {K::HEADLESS_BOTS,  "headless bots",       false, false, false, true,  true,  true,  C::COUNTED, false, {NO_PEERS, NO_LOBBY, NO_RECORDER, NO_LOCAL_SEAT, NO_QUIT, NO_SCREEN, NO_DRAFT_SCREEN, NO_RELOAD}},
        // Read for its verdict line alone: no input log, no turn hash.
        {K::HEADLESS_BOTS_UNRECORDED, "headless bots, unrecorded", false, false, false, false, false, true, C::COUNTED, false, {NO_PEERS, NO_LOBBY, NO_RECORDER, NO_LOCAL_SEAT, NO_QUIT, NO_SCREEN, NO_DRAFT_SCREEN, NO_RELOAD}},
        {K::INPUT_REPLAY,   "input replay",        false, false, false, false, true,  true,  C::NONE,    false, {NO_PEERS, NO_LOBBY, NO_RECORDER, NO_BOTS, NO_LOCAL_SEAT, NO_SCREEN, NO_DRAFT_SCREEN, NO_RELOAD}},
        {K::LOCKSTEP_PEER,  "lockstep peer",       false, false, true,  true,  true,  true,  C::COUNTED, false, {NO_LOBBY, NO_QUIT, NO_SCREEN, NO_DRAFT_SCREEN}},
        {K::MATCH_HOST,     "match host",          false, false, false, false, true,  true,  C::WALL,    true,  {NO_RECORDER, NO_LOCAL_SEAT, NO_QUIT, NO_SCREEN, NO_DRAFT_SCREEN, NO_RELOAD}},
        {K::RESIM_PROBE,    "re-simulation probe", false, false, false, false, true,  true,  C::NONE,    false, {NO_PEERS, NO_LOBBY, NO_RECORDER, NO_BOTS, NO_LOCAL_SEAT, NO_SCREEN, NO_DRAFT_SCREEN, NO_RELOAD}},
    };
    // clang-format on
    // Every kind starts its units undrawn; a kind that draws nothing keeps them so.
    for (MatchProfile& p : table) {
        p.nulls.push_back(UNDRAWN_START);
        // Drawing kinds stop here: WINDOW ends with three choices, its own two plus the undrawn
        // start. MATCH_HOST lists six and ends with ten.
        if (p.draws) continue;
        p.nulls.push_back(NO_VIEWS);
        p.nulls.push_back(NO_WENDREL_LOOK);
        p.nulls.push_back(NO_MINION_LOOK);
    }
    return table;
}

}  // namespace

// A plain search in list order. The pointer leads into this profile's own `nulls`, so it lives
// only as long as the profile; for a row of the table that is until the program ends.
const NullChoice* MatchProfile::null_at(std::string_view port) const {
    for (const NullChoice& n : nulls)
        if (n.port == port) return &n;
    return nullptr;
}

const std::vector<MatchProfile>& MatchProfile::table() {
    // Built once, on first use, even when several threads arrive together. The vector is const and
    // never grows afterwards, so references to its rows stay valid.
    static const std::vector<MatchProfile> profiles = make_table();
    return profiles;
}

const MatchProfile& MatchProfile::of(MatchKind kind) {
    for (const MatchProfile& p : table())
        if (p.kind == kind) return p;
    // A kind without a row gets the first one, so WINDOW's place at the top matters: moving
    // another row there changes this fallback.
    return table().front();
}

}  // namespace qel
