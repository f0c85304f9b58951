#pragma once
// The hotfix table on the server: changes to spell data that clients apply
// outside matches and that new games carry. Kept in "tuning.json" in the data
// folder, reloaded when the file changes, changed by developers with "tune",
// and sent to every connection whenever it changes.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;
struct Client;

class HotfixTable {
public:
    static constexpr size_t KEY_MAX = 200;
    static constexpr size_t FIELD_MAX = 60;
    static constexpr size_t FILE_MAX = size_t(4) << 20;

    explicit HotfixTable(LobbyServer& server);

    // Reloads when the file's time changed since last seen; tell: send the
    // new table to every connection.
    void reload(bool tell);
    void on_tune(Client& c, const nlohmann::json& msg);

    const nlohmann::json& table() const { return _table; }
    std::filesystem::path path() const;

    // A table as read from the file: the "spells" member kept to keys, field
    // names and values of the allowed forms.
    static nlohmann::json clean(const nlohmann::json& table);
    static bool valid_field(const std::string& name);

private:
    int64_t _file_time() const;
    void _send_all(const std::string& note);

    LobbyServer& _server;
    nlohmann::json _table;
    int64_t _seen_time = -1;
};

}  // namespace qel
