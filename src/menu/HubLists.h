#pragma once
// What the hub's lists show, as plain rows: the custom games (another build
// gets the version refusal instead of a join), the people online with the
// ignored left out, and the replays newest first. Every text from the
// network is shown as plain text, never read as markup.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

struct GameRow {
    int64_t id = 0;
    std::string title;
    std::string host;
    std::string map;
    std::string seats;  // "2/4"
    bool playing = false;
    bool is_private = false;
    bool can_watch = false;
    bool can_join = false;
    std::string refusal;  // the version text for another build
};

struct PersonRow {
    std::string name;
    std::string status;
    int64_t rating = 0;
    int64_t games = 0;
    bool is_friend = false;
    nlohmann::json outfit = nlohmann::json::object();  // as the lobby sent it; cleaned when drawn
};

struct ReplayRow {
    std::filesystem::path path;
    std::string name;
    std::string map;  // from the file's meta record; empty when it has none
};

class HubLists {
public:
    static constexpr size_t TITLE_CHARS = 40;

    static std::vector<GameRow> games(const nlohmann::json& games, const std::string& our_build);
    static std::vector<PersonRow> people(const std::vector<nlohmann::json>& online, const nlohmann::json& friends,
                                         const std::vector<std::string>& ignored);
    // The presence entry of this account (names ignore case); empty when offline.
    static nlohmann::json presence_of(const std::vector<nlohmann::json>& online, const std::string& name);
    // Each row's map is read from the file's head alone.
    static std::vector<ReplayRow> replays(const std::filesystem::path& folder);
    // A network text cut to `chars` characters with control characters dropped.
    static std::string plain(const std::string& text, size_t chars);
};

}  // namespace qel
