/*
 * Keeps every account in a map keyed by lower-case name and writes single records from it to disk.
 * Loading fills the map from the folder and then from the older single file. Callers change a
 * record in memory through find or insert and must then save it, at once or by a mark that
 * flush_due later turns into a save. All writes go through _write, which moves names in and out of
 * the failed and pending sets, so both agree with what reached the disk.
 */
#include "server/AccountStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <optional>

#include "platform/crypto/Crypto.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "server/AccountRecord.h"
#include "server/LobbyJson.h"
#include "server/LobbyText.h"

namespace qel {

namespace fs = std::filesystem;

// Written beside "accounts.json" when its import could not rename it, so the
// next start does not import the same old records over newer account files.
static constexpr const char* IMPORT_MARK = "accounts.json.imported";

AccountStore::AccountStore(fs::path data_dir) : _data_dir(std::move(data_dir)) {}

fs::path AccountStore::accounts_dir() const {
    return _data_dir / "accounts";
}

fs::path AccountStore::account_file(std::string_view lower_name) const {
    return accounts_dir() / (encode_name(lower_name) + ".json");
}

fs::path AccountStore::accounts_path() const {
    return _data_dir / "accounts.json";
}

std::string AccountStore::encode_name(std::string_view lower_name) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned, so that its high half stays within 0 to 15 as an index into HEX.
    // A space, byte 20 hex, becomes "%20", and the two UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char ch : lower_name) {
        bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                    ch == '_' || ch == '.' || ch == '~';
        if (keep) {
            out.push_back(static_cast<char>(ch));
        } else {
            out.push_back('%');
            out.push_back(HEX[ch >> 4]);
            out.push_back(HEX[ch & 15]);
        }
    }
    return out;
}

void AccountStore::add_friend_lists(nlohmann::json& record) {
    for (const char* key : {AccountRecord::FRIENDS, AccountRecord::INCOMING, AccountRecord::OUTGOING}) {
        auto it = record.find(key);
        // A value of another type is replaced too, so code after this can treat all three keys as
        // arrays.
        if (it == record.end() || !it->is_array()) record[key] = nlohmann::json::array();
    }
}

static std::string read_file(const fs::path& path, bool* ok, size_t max_bytes) {
    std::optional<std::string> text = Files::read(path, max_bytes);
    *ok = text.has_value();
    return text ? std::move(*text) : std::string();
}

void AccountStore::load() {
    _table.clear();
    _unsaved.clear();
    std::error_code ec;
    if (fs::is_directory(accounts_dir(), ec)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(accounts_dir(), ec)) {
            if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) files.push_back(entry.path());
        }
        // Directory order is unspecified. Sorting makes the same file win at each start when two
        // files hold names that differ only in case, since the later one replaces the earlier.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            bool ok = false;
            std::string text = read_file(path, &ok, FILE_MAX_BYTES);
            // A file that could not be read, or is too large, becomes null JSON and is skipped by
            // the same check as a file with other content.
            nlohmann::json record = ok ? LobbyJson::parse(text) : nlohmann::json();
            std::string name = AccountRecord::name(record);
            if (!record.is_object() || name.empty()) {
                Log::warn("ACCOUNTS ", "skipped ", path.filename().string(), ": not an account record");
                continue;
            }
            add_friend_lists(record);
            // The key comes from the name inside the record, not from the file's name.
            _table[LobbyText::lower(name)] = std::move(record);
        }
    }
    _import_single_file();
    // Marks left from before the load belong to the old table. The failed set is not cleared again
    // here, because the import may just have added to it.
    _pending.clear();
    if (on_saved) on_saved({});
}

void AccountStore::_import_single_file() {
    std::error_code ec;
    fs::path old_path = accounts_path();
    if (!fs::is_regular_file(old_path, ec)) return;
    bool ok = false;
    std::string text = read_file(old_path, &ok, SINGLE_FILE_MAX_BYTES);
    if (!ok) return;
    // The digest ties the mark to this exact content, so an accounts.json with other content is
    // still imported.
    std::string digest = Base64::encode(Crypto::sha256(text));
    fs::path mark = _data_dir / IMPORT_MARK;
    if (fs::is_regular_file(mark, ec)) {
        bool mark_ok = false;
        if (LobbyText::strip(read_file(mark, &mark_ok, 1024)) == digest) {
            Log::warn("ACCOUNTS ", "accounts.json was imported before and could not be renamed; not importing it again");
            return;
        }
    }
    nlohmann::json all = LobbyJson::parse(text);
    if (!all.is_object()) return;
    int count = 0;
    std::vector<std::string> names;
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (!it.value().is_object()) continue;
        nlohmann::json record = it.value();
        // Older records may lack a name; the key they were stored under supplies it, since load
        // skips account files without one.
        if (AccountRecord::name(record).empty()) record[AccountRecord::NAME] = it.key();
        add_friend_lists(record);
        std::string lower = LobbyText::lower(it.key());
        // An imported record replaces one just read from the folder under the same name.
        _table[lower] = std::move(record);
        names.push_back(lower);
        ++count;
    }
    if (!save(names)) {
        // The old file stays and is imported again at the next start.
        Log::error("ACCOUNTS ", "Could not write the imported accounts; accounts.json kept for the next start.");
        return;
    }
    fs::path renamed = old_path;
    renamed += ".imported-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    // The rename comes after every record is on disk. If the server stops before it, the old file
    // is still there to import again.
    fs::rename(old_path, renamed, ec);
    if (ec) {
        Log::error("ACCOUNTS ", "Could not rename accounts.json (", ec.message(), "); it will not be imported again.");
        AtomicFile::write(mark, digest + "\n", AtomicFile::PRIVATE_MODE);
    }
    Log::info("Imported ", count, " accounts from accounts.json.");
}

// The pointer leads into the map and stays valid while other accounts are added, but not once this
// entry is erased or the table is loaded again.
nlohmann::json* AccountStore::find(std::string_view name) {
    auto it = _table.find(LobbyText::lower(name));
    if (it == _table.end()) return nullptr;
    add_friend_lists(it->second);
    return &it->second;
}

// Changes memory only. The name must already be lower case, or find will not meet it, and an
// existing record under it is replaced.
void AccountStore::insert(const std::string& lower_name, nlohmann::json record) {
    add_friend_lists(record);
    _table[lower_name] = std::move(record);
}

bool AccountStore::_write(const std::string& lower, bool quiet) {
    auto it = _table.find(lower);
    // An account no longer in the table has nothing to write. It counts as a success, so it stops
    // being retried.
    if (it == _table.end()) {
        _unsaved.erase(lower);
        return true;
    }
    std::error_code ec;
    fs::path dir = accounts_dir();
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        ::chmod(dir.c_str(), 0700);
    }
    if (!AtomicFile::write(account_file(lower), LobbyJson::dump_file(it->second), AtomicFile::PRIVATE_MODE)) {
        if (!quiet) Log::error("Could not save the account ", lower, ".");
        _unsaved.insert(lower);
        return false;
    }
    ++_writes;
    // The file now holds the whole record, so a delayed write still waiting for this account is no
    // longer needed.
    _pending.erase(lower);
    if (_unsaved.erase(lower) && quiet) Log::info("Saved the account ", lower, " after an earlier failure.");
    return true;
}

bool AccountStore::save(const std::vector<std::string>& names) {
    bool all_ok = true;
    std::vector<std::string> written;
    if (names.empty()) {
        for (const auto& entry : _table) written.push_back(entry.first);
    } else {
        for (const auto& name : names) written.push_back(LobbyText::lower(name));
    }
    // The write stands before the && so that one failure does not stop the remaining names from
    // being written.
    for (const auto& name : written) all_ok = _write(name, false) && all_ok;
    // Earlier failures ride along: a save that works again writes them too.
    for (const std::string& name : std::vector<std::string>(_unsaved.begin(), _unsaved.end()))
        if (std::find(written.begin(), written.end(), name) == written.end() && _write(name, true))
            written.push_back(name);
    if (on_saved) on_saved(written);
    return all_ok;
}

void AccountStore::retry_failed() {
    if (_unsaved.empty()) return;
    // The loop walks a copy, because _write erases from the set when it succeeds.
    std::vector<std::string> names(_unsaved.begin(), _unsaved.end());
    std::vector<std::string> written;
    for (const auto& name : names) {
        if (_write(name, true)) written.push_back(name);
    }
    if (!written.empty() && on_saved) on_saved(written);
}

// With the default delay of 1000 ms, marks at 0 and 600 ms are both covered by the first flush at
// or after 1000 ms.
void AccountStore::save_later(const std::string& name) {
    std::string lower = LobbyText::lower(name);
    if (!_table.count(lower)) return;
    // The first mark sets the time; later ones ride along with it.
    _pending.emplace(lower, std::chrono::steady_clock::now() + _delay);
}

void AccountStore::flush_due(bool all) {
    if (_pending.empty()) return;
    auto now = std::chrono::steady_clock::now();
    std::vector<std::string> due;
    for (const auto& [name, at] : _pending) {
        if (all || at <= now) due.push_back(name);
    }
    if (due.empty()) return;
    // The marks go before the save. A write that fails is then held in the failed set and retried
    // from there.
    for (const auto& name : due) _pending.erase(name);
    save(due);
}

}  // namespace qel
