/*
 * Chooses where the tick's input sample comes from: a replay, the lockstep session, or this
 * machine's bot or local input. An empty result means there is no sample to play now, and several
 * of the holds note their reason first. The order of the checks in take() decides which source or
 * hold wins.
 */
#include "match/SampleSource.h"

#include <string>

#include "core/SampleJson.h"
#include "match/Game.h"
#include "platform/log/Log.h"

namespace qel {

bool SampleSource::menu_pause_holds() const {
    const Game& g = _game;
    return g.hold().menu_paused() && !g.online() && !g.lockstep() && !g.log_replay().active();
}

std::optional<nlohmann::json> SampleSource::take() {
    Game& g = _game;
    // Asked first, so a draft, the intro or the pause menu does not hold up a replay.
    if (g.log_replay().active()) return _replayed();
    if (g.draft().holds_ticks()) {
        g.hold().note_why("draft");
        return std::nullopt;
    }
    if (g.intro_holds()) {
        g.hold().note_why("intro");
        return std::nullopt;
    }
    LockstepSession& lockstep = g.lockstep_session();
    if (g.lockstep() && !lockstep.started()) {
        lockstep.wait_for_go();
        return std::nullopt;
    }
    if (g.lockstep()) return lockstep.take_sample();
    if (menu_pause_holds()) {
        g.hold().note_why("paused");
        return std::nullopt;
    }
    return _played_here();
}

std::optional<nlohmann::json> SampleSource::_replayed() {
    Game& g = _game;
    InputReplay& replay = g.log_replay();
    const int64_t frame = g.sim_frame();
    // The frame number is the index: with 100 samples, frames 0 to 99 are played and frame 100
    // reaches the ending below.
    if (frame < static_cast<int64_t>(replay.samples().size())) {
        // With a target of 50, frames before 50 run muted at speed 32; frame 50 ends the fast
        // forward and brings the sound back. A pause takes effect only from there on.
        if (replay.fast_forward_target() > frame) {
            replay.mute(true);
            g.sim_speed().set(32.0);
        } else {
            if (replay.fast_forward_target() >= 0) {
                replay.end_fast_forward();
                replay.mute(false);
            }
            if (replay.paused()) return std::nullopt;
            g.sim_speed().set(replay.rate());
        }
        return replay.samples()[static_cast<size_t>(frame)];
    }
    // mark_ended lets the closing steps run once, though later ticks come here again.
    if (!replay.ended()) {
        replay.mark_ended();
        replay.end_fast_forward();
        replay.mute(false);
        g.sim_speed().set(1.0);
        const bool differed = g.play_log().desynced();
        Log::info("Input replay: end of the recording at tick ", frame, " (",
                  differed ? "DIFFERED from it" : "matched it", ")");
        if (replay.probe()) {
            // Nothing compared is no match: a recording without its
            // checks proves nothing.
            const int64_t checks = replay.checks();
            if (differed) replay.done("first difference at tick " + std::to_string(replay.first_difference()), 1);
            else if (checks == 0) replay.done("made no check: the recording holds none for these ticks", 1);
            else replay.done("MATCHED the recording at every check (" + std::to_string(checks) + ")", 0);
            return std::nullopt;
        }
        g.hud().set_phase_label("END OF REPLAY");
    }
    // A finished game keeps receiving idle samples after the recording ends; an unfinished one
    // stops.
    if (g.state().game_over) return SampleJson::write(g.world().input().idle_sample());
    return std::nullopt;
}

std::optional<nlohmann::json> SampleSource::_played_here() {
    Game& g = _game;
    nlohmann::json sample;
    const int seat = g.turns().seat();
    std::shared_ptr<SeatPlayer> bot;
    for (const auto& [s, b] : g.ports().seat_players)
        if (s == seat) bot = b;
    // After the game is over the bot is no longer asked, and the local or idle sample takes its
    // place.
    if (bot && !g.state().game_over) {
        sample = bot->sample(g);
    } else if (g.ports().local_sample) {
        sample = g.ports().local_sample(g);
    } else {
        sample = SampleJson::write(g.world().input().idle_sample());
    }
    if (!bot) sample = g.local_charge().apply(std::move(sample));
    // Added before the idle check, so that check judges the sample with its timeout command.
    sample = with_timeout(std::move(sample));
    IdleFreeze& freeze = g.idle_freeze();
    if (freeze.skippable(sample)) {
        freeze.freeze_this_tick();
        g.hold().note_why("idle");
        return std::nullopt;
    }
    return sample;
}

// Commands sit at index 5, so a shorter sample is filled up first: one of 3 entries gets two zeros
// and an empty list, and then the timeout command goes into that list.
nlohmann::json SampleSource::with_timeout(nlohmann::json sample) {
    if (!_game.turn_clock().take_timeout()) return sample;
    if (!sample.is_array()) return sample;
    while (sample.size() < 6) sample.push_back(sample.size() == 5 ? nlohmann::json::array() : nlohmann::json(0));
    if (!sample[5].is_array()) sample[5] = nlohmann::json::array();
    sample[5].push_back(nlohmann::json::array({"timeout", nlohmann::json::array()}));
    return sample;
}

}  // namespace qel
