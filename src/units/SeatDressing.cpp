/*
 * Turns saved data and seat records into outfits, with the new-player outfit as the last resort,
 * and applies the result to a wendrel; both incoming and outgoing records pass through
 * Outfit::network_dict.
 */
#include "units/SeatDressing.h"

#include "units/Player.h"

namespace qel {

Outfit SeatDressing::saved_outfit() {
    if (std::optional<Outfit> saved = Outfit::load_latest_character()) return *saved;
    return Outfit::from_dict(Outfit::new_player_dict());
}

nlohmann::json SeatDressing::saved_outfit_record() {
    const nlohmann::json data = Outfit::latest_character_data();
    const auto it = data.find("outfit");
    if (it == data.end() || !it->is_object()) return nlohmann::json::object();
    return Outfit::network_dict(*it);
}

Outfit SeatDressing::from_record(const nlohmann::json& outfit) {
    const nlohmann::json clean = Outfit::network_dict(outfit);
    // Tested on the cleaned record, so what counts is what cleaning kept and not what the sender
    // wrote.
    if (!clean.contains("original")) return Outfit::from_dict(Outfit::new_player_dict());
    return Outfit::from_dict(clean);
}

void SeatDressing::dress(Player& wendrel, const Outfit& fallback, const nlohmann::json& seat_record) {
    if (!seat_record.is_object() || seat_record.empty()) {
        wendrel.set_outfit(fallback);
        return;
    }
    const auto bot_mark = seat_record.find("bot");
    // Only a real boolean true marks a bot; the text "true" or the number 1 gets the shorter
    // person's cap.
    const bool bot = bot_mark != seat_record.end() && bot_mark->is_boolean() && bot_mark->get<bool>();
    const auto name = seat_record.find("name");
    if (name != seat_record.end() && name->is_string())
        wendrel.display_name = name->get<std::string>().substr(0, bot ? BOT_NAME_CAP : PERSON_NAME_CAP);
    const auto outfit = seat_record.find("outfit");
    // A non-empty record without an outfit gives the new-player outfit, not the fallback.
    wendrel.set_outfit(from_record(outfit != seat_record.end() ? *outfit : nlohmann::json::object()));
}

}  // namespace qel
