/*
 * Turns a roster and the settings into an ordered list of seats, and a seat into its colour.
 * players_of reads the peer ids; plan sorts them, adds the bots, and in team play deals everyone
 * to two sides before weaving the sides into one list. colour_of works from the finished order,
 * counting the seats of the same side that come earlier. Nothing is kept between calls, so the
 * result rests on the arguments alone.
 */
#include "match/TeamSeats.h"

#include <algorithm>

#include "match/GameSettings.h"

namespace qel {

namespace {

// Indexed by side, then by rank within the side, then by channel.
constexpr uint8_t SIDE_COLOURS[2][5][3] = {
    {{255, 0, 0}, {255, 136, 0}, {255, 68, 68}, {204, 34, 85}, {255, 170, 102}},
    {{0, 0, 255}, {0, 136, 255}, {68, 68, 255}, {0, 204, 221}, {136, 136, 255}},
};

// 0 or 1 for a valid side, -1 otherwise.
int side_value(const nlohmann::json& v) {
    // Text such as "1" and a JSON true are not numbers and give -1; plan then treats the entry as
    // having no chosen side.
    if (!v.is_number()) return -1;
    const int64_t s = GameSettings::to_int(v, -1);
    return (s == 0 || s == 1) ? static_cast<int>(s) : -1;
}

struct Entry {
    nlohmann::json record;
    int side = -1;
};

}  // namespace

bool TeamSeats::teams_on(const nlohmann::json& settings) {
    return GameSettings::flag_of(settings, "teams", false) && GameSettings::int_of(settings, "players", 2) >= 2;
}

std::vector<int64_t> TeamSeats::players_of(const nlohmann::json& roster) {
    std::vector<int64_t> out;
    auto take = [&](const nlohmann::json& entry, int64_t fallback_peer) {
        if (!entry.is_object()) return;
        if (GameSettings::flag_of(entry, "spectating", false)) return;
        const int64_t peer = GameSettings::int_of(entry, "peer", fallback_peer);
        // Drops entries without a usable id, since a missing "peer" with no valid key falls back
        // to 0.
        if (peer > 0) out.push_back(peer);
    };
    if (roster.is_array()) {
        for (const auto& e : roster) take(e, 0);
    } else if (roster.is_object()) {
        // The keys come in text order, "10" before "2"; plan sorts the ids as numbers afterwards.
        for (const auto& [key, e] : roster.items()) {
            char* end = nullptr;
            const long long peer = std::strtoll(key.c_str(), &end, 10);
            // The key counts only when all of it is a number: "12" gives 12, "12a" gives 0. A
            // "peer" field in the record goes before the key.
            take(e, (end && *end == '\0') ? peer : 0);
        }
    }
    return out;
}

nlohmann::json TeamSeats::plan(const std::vector<int64_t>& peers_in, const nlohmann::json& settings) {
    std::vector<int64_t> peers = peers_in;
    // Makes the plan independent of the order in which the peers joined.
    std::sort(peers.begin(), peers.end());
    const int players = static_cast<int>(GameSettings::int_of(settings, "players", 2));
    std::vector<int64_t> bot_levels;
    if (GameSettings::has(settings, "online_bots") && settings.at("online_bots").is_array())
        for (const auto& v : settings.at("online_bots")) bot_levels.push_back(GameSettings::to_int(v, GameSettings::BOT_LEVEL_DEFAULT));
    auto bot_record = [&](size_t k) {
        // The number is the bot's index in "online_bots" and stays the same wherever the bot ends
        // up sitting.
        return nlohmann::json{{"bot", static_cast<int64_t>(k)}, {"level", bot_levels[k]}};
    };

    nlohmann::json out = nlohmann::json::array();
    if (!teams_on(settings)) {
        for (int64_t p : peers) out.push_back({{"peer", p}});
        for (size_t k = 0; k < bot_levels.size(); ++k) out.push_back(bot_record(k));
    } else {
        const nlohmann::json sides = GameSettings::has(settings, "sides") && settings.at("sides").is_object()
                                         ? settings.at("sides") : nlohmann::json::object();
        const nlohmann::json bot_sides = GameSettings::has(settings, "bot_sides") && settings.at("bot_sides").is_array()
                                             ? settings.at("bot_sides") : nlohmann::json::array();
        std::vector<Entry> side_lists[2];
        // A tie goes to side 0; with two on side 0 and one on side 1, the next goes to side 1.
        auto smaller = [&]() { return side_lists[1].size() < side_lists[0].size() ? 1 : 0; };
        // People without a chosen side wait until all choices are placed, so they even out the
        // final numbers and not a half-filled list.
        std::vector<int64_t> free_people;
        for (int64_t p : peers) {
            const std::string key = std::to_string(p);
            const int s = sides.contains(key) ? side_value(sides.at(key)) : -1;
            if (s >= 0) side_lists[s].push_back({{{"peer", p}}, s});
            else free_people.push_back(p);
        }
        for (int64_t p : free_people) {
            const int s = smaller();
            side_lists[s].push_back({{{"peer", p}}, s});
        }
        // Bots come after all people, so within each side they stand at the back, where the
        // trimming below starts.
        std::vector<size_t> free_bots;
        for (size_t k = 0; k < bot_levels.size(); ++k) {
            const int s = k < bot_sides.size() ? side_value(bot_sides[k]) : -1;
            if (s >= 0) side_lists[s].push_back({bot_record(k), s});
            else free_bots.push_back(k);
        }
        for (size_t k : free_bots) {
            const int s = smaller();
            side_lists[s].push_back({bot_record(k), s});
        }
        const size_t cap = static_cast<size_t>(std::max(0, players));
        // Cuts from the back of the larger side, and from side 0 on a tie. With 3 and 2 seated and
        // a cap of 4, side 0 loses its last entry and leaves 2 and 2.
        while (side_lists[0].size() + side_lists[1].size() > cap) {
            const int larger = side_lists[1].size() > side_lists[0].size() ? 1 : 0;
            side_lists[larger].pop_back();
        }
        const size_t ranks = std::max(side_lists[0].size(), side_lists[1].size());
        // Weaves the sides by rank, side 0 first. A, B, C against D gives A, D, B, C: once a side
        // runs out, the rest of the other follows.
        for (size_t r = 0; r < ranks; ++r) {
            for (int s = 0; s < 2; ++s) {
                if (r >= side_lists[s].size()) continue;
                nlohmann::json rec = side_lists[s][r].record;
                rec["side"] = s;
                out.push_back(rec);
            }
        }
    }
    while (static_cast<int>(out.size()) < players) out.push_back(nlohmann::json::object());
    return out;
}

Color TeamSeats::colour_of(int seat, const std::vector<int>& sides) {
    if (seat < 0 || seat >= static_cast<int>(sides.size())) return Color{1.0f, 1.0f, 1.0f};
    // Every value but 1 counts as side 0, here and in the loop below; the two tests must agree for
    // the rank to be right.
    const int side = sides[static_cast<size_t>(seat)] == 1 ? 1 : 0;
    // For sides 0, 1, 0 the seat 2 has one earlier seat on its side, so its rank is 1 and its
    // colour 255, 136, 0.
    int rank = 0;
    for (int i = 0; i < seat; ++i)
        if ((sides[static_cast<size_t>(i)] == 1 ? 1 : 0) == side) ++rank;
    // From the sixth seat of a side on, the last colour repeats.
    const auto& c = SIDE_COLOURS[side][std::min(rank, 4)];
    return Color{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
}

}  // namespace qel
