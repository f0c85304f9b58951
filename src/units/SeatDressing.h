#pragma once
// How a seat's wendrel is dressed and named when the match seats it: the
// newest wendrel this machine saved by default; the seat's own record (a
// roster entry, a snapshot's player entry, a computer player's profile) when
// it has one. Records from peers are outside data: the outfit is cleaned
// part by part and the name cut, so a foreign value changes only looks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "units/Outfit.h"

namespace qel {

class Player;

class SeatDressing {
public:
    // Names shown to the players of the match: a person's, a computer's.
    static constexpr size_t PERSON_NAME_CAP = 16;
    static constexpr size_t BOT_NAME_CAP = 24;

    // The newest saved wendrel's outfit, or the new-player outfit.
    static Outfit saved_outfit();
    // The newest saved wendrel's outfit as a peer sends it; empty when none.
    static nlohmann::json saved_outfit_record();
    // An outfit from a record of outside: cleaned; one with no classic parts
    // is the new-player outfit.
    static Outfit from_record(const nlohmann::json& outfit);
    // Dresses the wendrel in `fallback`, then in the seat's record
    // {"name", "outfit", "bot"} when it is not empty.
    static void dress(Player& wendrel, const Outfit& fallback, const nlohmann::json& seat_record);
};

}  // namespace qel
