#pragma once
// The account table and its files: one JSON file per account in the folder
// "accounts" of the server data folder, named by the percent-encoded
// lower-case account name. A file is only ever replaced whole (written beside
// it, then renamed), so a crash leaves at most a stray ".tmp".
//
// A save that fails keeps the change in memory, reports false to the caller
// and is tried again by retry_failed() (called by the server every pass)
// until it succeeds.

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class AccountStore {
public:
    explicit AccountStore(std::filesystem::path data_dir);

    // Empties the table and reads every account file, then imports the older
    // single file "accounts.json" once.
    void load();

    // Writes the named accounts (any letter case); an empty list writes all.
    // False when any of them could not be written.
    bool save(const std::vector<std::string>& names);
    bool save_all() { return save({}); }
    // Tries the accounts whose last save failed again.
    void retry_failed();
    bool has_unsaved() const { return !_unsaved.empty(); }

    // The record of an account by name ignoring case, or null. Adds the
    // friend lists that a record lacks.
    nlohmann::json* find(std::string_view name);
    const std::map<std::string, nlohmann::json>& table() const { return _table; }
    std::map<std::string, nlohmann::json>& table() { return _table; }
    void insert(const std::string& lower_name, nlohmann::json record);
    size_t size() const { return _table.size(); }

    // Called after every save (the ladders keep cached orders).
    std::function<void()> on_saved;

    const std::filesystem::path& data_dir() const { return _data_dir; }
    std::filesystem::path accounts_dir() const;
    std::filesystem::path account_file(std::string_view lower_name) const;
    std::filesystem::path accounts_path() const;

    // RFC 3986 percent-encoding: every byte but letters, digits and "-_.~".
    static std::string encode_name(std::string_view lower_name);
    static void add_friend_lists(nlohmann::json& record);

private:
    bool _write(const std::string& lower_name, bool quiet);
    void _import_single_file();

    std::filesystem::path _data_dir;
    std::map<std::string, nlohmann::json> _table;
    std::set<std::string> _unsaved;
};

}  // namespace qel
