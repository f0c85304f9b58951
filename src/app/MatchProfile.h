#pragma once
// Every kind of match the programs start, and what differs between them, in
// one table: whether it draws and sounds, whether it leaves a replay, how its
// computer players keep time, whether it makes drawing-only scenery, and
// which ports it answers with a null object (each with the reason it may).
// Everything not in the table is the same for every kind: the root binds it
// alike.

#include <string_view>
#include <vector>

namespace qel {

enum class MatchKind {
    WINDOW,                    // a local match on screen (command line or menu)
    ONLINE,                    // a match on screen with peers (menu, lobby)
    LESSON,                    // a tutorial lesson on screen
    SANDBOX,                   // the practice sandbox on screen
    PICTURE_REPLAY,            // a replay file played on screen
    HEADLESS_BOTS,             // computer players without a window, their record kept to be written
    HEADLESS_BOTS_UNRECORDED,  // the same match whose record nobody writes (a run read for its verdict)
    INPUT_REPLAY,              // an input record re-played without a window
    LOCKSTEP_PEER,             // one machine of a --host/--join match without a window
    MATCH_HOST,                // the lobby's match process
    RESIM_PROBE,               // a replay re-simulated against its recorded hashes
};

// How the computer players of the match read their thinking clock.
enum class BotClockKind {
    NONE,     // the kind seats no computer player of its own
    WALL,     // real time: play on a person's machine or the lobby's host
    COUNTED,  // a counted clock: the same options think alike on every run
};

struct NullChoice {
    // The port ("connection"), as the root's port sheet names it.
    std::string_view port;
    // One line: why nothing needs answering there for this kind.
    std::string_view reason;
};

struct MatchProfile {
    MatchKind kind;
    std::string_view name;
    bool draws;
    bool sound;
    // Leaves a replay file (the match itself skips it where it must).
    bool recorder;
    // Keeps the input log (a record to write or a replay to leave).
    bool record_input;
    // Takes the full state hash at each turn start: records, replays and
    // peers compare them. A kind whose record nobody writes and that has
    // neither peers nor a recording to check against never reads one.
    bool turn_hashes;
    // Makes no drawing-only scenery (nothing is drawn).
    bool server_mode;
    BotClockKind bot_clock;
    // Computer seats think with the dedicated host's budget.
    bool dedicated_host;
    std::vector<NullChoice> nulls;

    // The null object the kind may bind at the port; null when it may not.
    const NullChoice* null_at(std::string_view port) const;

    static const MatchProfile& of(MatchKind kind);
    static const std::vector<MatchProfile>& table();
};

}  // namespace qel
