/*
 * Keeps per-spell field overrides in memory, mirrors them to a file and sends them to every
 * client. The table changes by two routes: reload takes in a file whose modification time is new,
 * and on_tune applies one command, writes the file and sends the result. Both pass values through
 * stored_value and names through valid_field. _seen_time ties them together, so that a write by
 * on_tune is not read back as an outside edit.
 */
#include "server/HotfixTable.h"

#include <cmath>
#include <optional>

#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "server/Client.h"
#include "server/LobbyAccounts.h"
#include "server/LobbyJson.h"
#include "server/LobbyServer.h"
#include "server/LobbyText.h"

namespace qel {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A number or a flag as the table stores it; a real without fraction becomes
// an integer. Null for anything else.
json stored_value(const json& value) {
    if (value.is_boolean() || value.is_number_integer()) return value;
    if (value.is_number_float()) {
        double v = value.get<double>();
        if (!std::isfinite(v)) return nullptr;
        // The bound lies just under 2^53, so the cast is exact: 2.0 becomes 2, while 2.5 and 1e16
        // stay reals.
        if (v == std::floor(v) && std::fabs(v) < 9.0e15) return static_cast<int64_t>(v);
        return v;
    }
    return nullptr;
}

std::string value_text(const json& value) {
    return value.dump();
}

}  // namespace

HotfixTable::HotfixTable(LobbyServer& server) : _server(server), _table({{"spells", json::object()}}) {}

fs::path HotfixTable::path() const {
    return _server.store().data_dir() / "tuning.json";
}

// Accepts ASCII identifiers only, whatever the locale: "rate_2" passes, "2_rate" does not.
bool HotfixTable::valid_field(const std::string& name) {
    if (name.empty() || name.size() > FIELD_MAX || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char ch : name) {
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
        if (!ok) return false;
    }
    return true;
}

// Drops bad parts one by one instead of refusing the table. A spell left without fields is dropped
// too, and a missing "spells" gives an empty table.
json HotfixTable::clean(const json& table) {
    json spells = json::object();
    auto it = table.find("spells");
    if (it != table.end() && it->is_object()) {
        for (auto spell = it->begin(); spell != it->end(); ++spell) {
            if (spell.key().empty() || LobbyText::length(spell.key()) > KEY_MAX || !spell.value().is_object()) continue;
            json fields = json::object();
            for (auto field = spell.value().begin(); field != spell.value().end(); ++field) {
                json v = stored_value(field.value());
                if (valid_field(field.key()) && !v.is_null()) fields[field.key()] = v;
            }
            if (!fields.empty()) spells[spell.key()] = std::move(fields);
        }
    }
    return {{"spells", spells}};
}

int64_t HotfixTable::_file_time() const {
    std::error_code ec;
    auto time = fs::last_write_time(path(), ec);
    // 0 stands for a file that is missing or cannot be examined; reload takes it as an empty
    // table.
    if (ec) return 0;
    return static_cast<int64_t>(time.time_since_epoch().count());
}

void HotfixTable::reload(bool tell) {
    int64_t time = _file_time();
    if (time == _seen_time) return;
    // Noted before the file is read, so a broken file is warned about once and not again until it
    // changes.
    _seen_time = time;
    json table = json::object();
    if (time != 0) {
        std::optional<std::string> text = Files::read(path(), FILE_MAX);
        // A failed read gives null, which the object check below treats like bad JSON: the current
        // table stays.
        table = text ? LobbyJson::parse(*text) : json();
        if (!table.is_object()) {
            Log::warn("TUNING: ", path().string(), " is not a JSON object - kept the last one");
            return;
        }
    }
    _table = clean(table);
    Log::info("TUNING: ", _table["spells"].size(), " spells adjusted");
    if (tell) _send_all("");
}

void HotfixTable::_send_all(const std::string& note) {
    json plain = {{"t", "tuning"}, {"tuning", _table}};
    json noted = plain;
    if (!note.empty()) noted["note"] = note;
    for (auto& [id, client] : _server.clients()) {
        (void)id;
        // Only developers see the note; the others get the same table without it. An empty note
        // skips the role lookup.
        bool dev = !note.empty() && _server.accounts().role_of(*client) == "dev";
        _server.send(*client, dev ? noted : plain);
    }
}

void HotfixTable::on_tune(Client& c, const json& msg) {
    if (_server.accounts().role_of(c) != "dev") return _server.error(c, "Only the developer can change hotfixes.");
    json& spells = _table["spells"];
    std::string key = LobbyJson::text_of(msg, "key");
    std::string note;
    if (LobbyJson::flag_of(msg, "clear")) {
        if (key.empty()) {
            spells = json::object();
            note = "All hotfixes cleared.";
        } else {
            // Erasing a key that is not there does nothing, and the note is sent all the same.
            spells.erase(key);
            note = "Hotfixes for " + key + " cleared.";
        }
    } else {
        std::string field = LobbyText::first(LobbyText::strip(LobbyJson::text_of(msg, "field")), FIELD_MAX);
        if (key.empty() || LobbyText::length(key) > KEY_MAX || !valid_field(field))
            return _server.error(c, "Hotfix with /tune <spell> <field> <value>.");
        auto value = msg.find("value");
        if (value == msg.end() || value->is_null()) {
            // Looked up first because operator[] would add an empty entry for an unknown spell.
            if (spells.contains(key)) spells[key].erase(field);
            note = key + " " + field + " is back to normal.";
        } else {
            json v = stored_value(*value);
            if (v.is_null()) return _server.error(c, "The value must be a number, true or false.");
            spells[key][field] = v;
            note = key + " " + field + " = " + value_text(v) + ".";
        }
        // Removing the last field removes the spell, as clean does when loading.
        if (spells.contains(key) && spells[key].empty()) spells.erase(key);
    }
    // A failed write does not undo the change: it stays in memory and is still sent below.
    if (!AtomicFile::write(path(), LobbyJson::dump_file(_table), AtomicFile::PRIVATE_MODE)) {
        Log::error("Could not write ", path().string(), "; the change holds until the server stops.");
    }
    // Has to follow the write, or the next reload would see a new time and load the file again.
    _seen_time = _file_time();
    Log::info("TUNING ", c.user, ": ", LogText::clean(note));
    _send_all(note + " New games play it.");
}

}  // namespace qel
