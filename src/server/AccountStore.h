#pragma once
// The account table and its files: one JSON file per account in the folder
// "accounts" of the server data folder, named by the percent-encoded
// lower-case account name. A file is only ever replaced whole (written beside
// it, then renamed), so a crash leaves at most a stray ".tmp".
//
// A save that fails keeps the change in memory, reports false to the caller
// and is tried again with every later save and by retry_failed() (called by
// the server every second and when it stops) until it succeeds.
//
// A change that owes nobody an answer may be saved later instead: it is
// written within the coalescing delay (or with the account's next save), so
// a burst of such changes costs one write.

#include <atomic>
#include <chrono>
#include <cstdint>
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
    // Marks an account to be written within the coalescing delay.
    void save_later(const std::string& name);
    // Writes the marked accounts whose delay has passed, or all of them.
    void flush_due(bool all = false);
    bool has_pending() const { return !_pending.empty(); }
    void set_coalescing_delay(std::chrono::milliseconds delay) { _delay = delay; }
    // Account files written since start, for tools and tests.
    uint64_t writes() const { return _writes.load(); }

    // Largest account file read; a bigger one is skipped as not a record.
    static constexpr size_t FILE_MAX_BYTES = size_t(4) << 20;
    // Largest older single file imported.
    static constexpr size_t SINGLE_FILE_MAX_BYTES = size_t(256) << 20;

    // The record of an account by name ignoring case, or null. Adds the
    // friend lists that a record lacks.
    nlohmann::json* find(std::string_view name);
    const std::map<std::string, nlohmann::json>& table() const { return _table; }
    std::map<std::string, nlohmann::json>& table() { return _table; }
    void insert(const std::string& lower_name, nlohmann::json record);
    size_t size() const { return _table.size(); }

    // Called after every save with the lower-case names written, or with an
    // empty list after a load (the ladders keep cached orders).
    std::function<void(const std::vector<std::string>&)> on_saved;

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
    std::map<std::string, std::chrono::steady_clock::time_point> _pending;  // name to when it is due
    std::chrono::milliseconds _delay{1000};
    std::atomic<uint64_t> _writes{0};
};

}  // namespace qel
