/*
 * Holds settings as ordered sections of key and value strings, and converts them from and to lines
 * of text. load() passes the file to parse_text(), which skips and counts bad lines; what could
 * not be used is kept beside the file under ".bad". Getters find an entry through _find() and
 * convert its string at each call, falling back to the caller's default. Setters turn their value
 * into one line of text and go through _set(), which checks the names. Changes stay in memory
 * until save(); edit() runs load, change and save in one call.
 */
#include "platform/io/ConfigFile.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// Returns a view into s, so it lives no longer than the text behind it. Stripping '\r' is what
// lets files with CRLF line ends parse.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// n is the number of continuation bytes the lead byte calls for. "é" is C3 A9: C3 gives n = 1, A9
// has the 10xxxxxx form, and i moves on by 2. Leads C0 and C1 could only start overlong forms, and
// those above F4 lie past the last code point.
bool valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n;
        if (c < 0x80) n = 0;
        else if ((c & 0xe0) == 0xc0 && c >= 0xc2) n = 1;
        else if ((c & 0xf0) == 0xe0) n = 2;
        else if ((c & 0xf8) == 0xf0 && c <= 0xf4) n = 3;
        else return false;
        // A sequence cut off by the end of the text is refused here, before the loop below could
        // read past it.
        if (i + n >= s.size() && n > 0) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// The whole string must be a number: "12px" fails because parsing stops at 'p'. By then out
// already holds 12, so callers may use it only when this returns true.
bool parse_int(std::string_view s, int64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// from_chars accepts "inf" and "nan"; the last test turns them away, in line with set_real().
bool parse_real(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// A value that looks like JSON must be JSON; anything else is a bare value.
bool valid_value(std::string_view v) {
    if (v.empty() || (v[0] != '"' && v[0] != '[' && v[0] != '{')) return true;
    return nlohmann::json::accept(v);
}

// Accepts just the names that parse_text() reads back unchanged. It trims names, so one with outer
// blanks would come back different.
bool valid_name(std::string_view name, bool section) {
    if (name.empty() || trim(name) != name) return false;
    for (char c : name)
        if (c == '\n' || c == '\r' || (section ? c == ']' : c == '=')) return false;
    // At the start of a line these would make a key look like a section header or a comment. A
    // section name may begin with them, as it stands behind its own '['.
    if (!section && (name[0] == '[' || name[0] == ';' || name[0] == '#')) return false;
    return valid_utf8(name);
}

}  // namespace

bool ConfigFile::load(const std::filesystem::path& path) {
    // Old contents are dropped and the path is recorded before anything can fail, so after a
    // failed load the object is empty but save() still knows its target.
    _sections.clear();
    _path = path;
    std::error_code ec;
    // A missing file is a normal first start: true, with no sections. symlink_status does not
    // follow links, so a dangling link counts as present and goes on to the read below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;

    std::optional<std::string> text = Files::read(path, MAX_BYTES);
    if (text && text->find('\0') != std::string::npos) {
        Log::warn("CONFIG ", path.string(), " holds binary data");
        // From here binary data takes the same way as a failed read.
        text.reset();
    }
    if (!text) {
        std::filesystem::path bad = path;
        bad += ".bad";
        // The file is moved, not copied, so on success the path is free. edit() tells by this
        // whether it may write a new file.
        std::filesystem::rename(path, bad, ec);
        if (ec) Log::error("CONFIG ", "cannot move ", path.string(), " aside: ", ec.message());
        else Log::warn("CONFIG ", "unusable settings kept as ", bad.string(), "; starting fresh");
        return false;
    }
    size_t broken = parse_text(*text, path.string());
    if (broken > 0) {
        // The original stays in place and only a copy is made. The copy matters because the next
        // save() writes the parsed entries alone, without the skipped lines. The load still counts
        // as a success.
        std::filesystem::path bad = path;
        bad += ".bad";
        if (AtomicFile::write(bad, *text))
            Log::warn("CONFIG ", "original of ", path.string(), " kept as ", bad.string());
    }
    return true;
}

// Writes to the path of the last load(). save(path) does not change that path.
bool ConfigFile::save() const { return save(_path); }

bool ConfigFile::edit(const std::filesystem::path& path, const std::function<void(ConfigFile&)>& change) {
    ConfigFile cfg;
    // An unusable file has been kept aside by load: starting from empty then
    // loses nothing. One that could be neither read nor moved aside stays as
    // it is rather than be replaced by a file holding only the change.
    if (!cfg.load(path)) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            Log::error("CONFIG ", "not rewriting unreadable ", path.string());
            return false;
        }
    }
    change(cfg);
    return cfg.save(path);
}

bool ConfigFile::save(const std::filesystem::path& path) const {
    if (path.empty()) {
        Log::error("CONFIG ", "save without a path");
        return false;
    }
    return AtomicFile::write(path, to_text());
}

// Writes names and values without escaping, which works because valid_name() bars line breaks from
// names and the setters pass values of one line. Sections are parted by a blank line. Comments are
// not stored by parse_text(), so they do not appear here.
std::string ConfigFile::to_text() const {
    std::string out;
    for (const Section& s : _sections) {
        if (!out.empty()) out += '\n';
        out += '[';
        out += s.name;
        out += "]\n";
        for (const Entry& e : s.entries) {
            out += e.key;
            out += '=';
            out += e.value;
            out += '\n';
        }
    }
    return out;
}

size_t ConfigFile::parse_text(std::string_view text, std::string_view source) {
    _sections.clear();
    // A UTF-8 byte order mark would otherwise stand before the first '[' and hide that header.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t broken = 0;
    size_t line_no = 0;
    Section* current = nullptr;
    auto complain = [&](const char* why) {
        ++broken;
        Log::warn("CONFIG ", source, ":", line_no, ": ", why, ", line skipped");
    };
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        // The last line may lack its line break; then nl is npos and the rest of the text is used
        // up, which ends the loop.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++line_no;
        std::string_view line = trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (!valid_utf8(line)) {
            complain("not UTF-8");
            continue;
        }
        if (line[0] == '[') {
            // Entries under a broken header belong to no known section:
            // they are skipped rather than filed under the previous one.
            current = nullptr;
            if (line.back() != ']') {
                complain("unclosed section name");
                continue;
            }
            // At least two characters are certain here, since a lone "[" fails the test for ']'
            // above, so size() - 2 cannot wrap.
            std::string_view name = trim(line.substr(1, line.size() - 2));
            if (!valid_name(name, true)) {
                complain("bad section name");
                continue;
            }
            // A header that appears again continues the earlier section, so names stay unique in
            // _sections.
            for (Section& s : _sections)
                if (s.name == name) current = &s;
            if (!current) {
                // push_back may move the sections in memory; current is taken anew right after it,
                // so it never points at the old place.
                _sections.push_back({std::string(name), {}});
                current = &_sections.back();
            }
            continue;
        }
        // Only the first '=' divides: "a=b=c" is key "a" with value "b=c". An empty value, as in
        // "a=", is allowed.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            complain("no '='");
            continue;
        }
        std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        if (!valid_name(key, false)) {
            complain("bad key");
            continue;
        }
        // Also reached by entries below a broken header, each of which adds to the count.
        if (!current) {
            complain("entry outside a section");
            continue;
        }
        // "[1,2" is skipped for its missing bracket, while "hello" passes as a bare value.
        if (!valid_value(value)) {
            complain("malformed value");
            continue;
        }
        bool replaced = false;
        for (Entry& e : current->entries)
            if (e.key == key) {
                e.value = std::string(value);  // the later entry wins, as when read in order
                replaced = true;
            }
        if (!replaced) current->entries.push_back({std::string(key), std::string(value)});
    }
    return broken;
}

// The pointer leads into _sections and holds only until sections are next added or removed.
const ConfigFile::Section* ConfigFile::_find(std::string_view section) const {
    for (const Section& s : _sections)
        if (s.name == section) return &s;
    return nullptr;
}

const ConfigFile::Entry* ConfigFile::_find(std::string_view section, std::string_view key) const {
    const Section* s = _find(section);
    if (!s) return nullptr;
    for (const Entry& e : s->entries)
        if (e.key == key) return &e;
    return nullptr;
}

bool ConfigFile::has(std::string_view section, std::string_view key) const { return _find(section, key); }

bool ConfigFile::has_section(std::string_view section) const { return _find(section); }

// A section that loses its last entry remains and is still written as a bare header;
// erase_section() removes it whole.
void ConfigFile::erase(std::string_view section, std::string_view key) {
    for (Section& s : _sections) {
        if (s.name != section) continue;
        std::erase_if(s.entries, [&](const Entry& e) { return e.key == key; });
    }
}

void ConfigFile::erase_section(std::string_view section) {
    std::erase_if(_sections, [&](const Section& s) { return s.name == section; });
}

std::vector<std::string> ConfigFile::sections() const {
    std::vector<std::string> out;
    for (const Section& s : _sections) out.push_back(s.name);
    return out;
}

std::vector<std::string> ConfigFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = _find(section))
        for (const Entry& e : s->entries) out.push_back(e.key);
    return out;
}

// Gives the stored text as it is: a value set by set_text() still has its quotes and escapes.
std::optional<std::string> ConfigFile::get_raw(std::string_view section, std::string_view key) const {
    const Entry* e = _find(section, key);
    if (!e) return std::nullopt;
    return e->value;
}

int64_t ConfigFile::get_int(std::string_view section, std::string_view key, int64_t def) const {
    const Entry* e = _find(section, key);
    int64_t v;
    // v has no value until parse_int() succeeds, so the order of these tests matters.
    return e && parse_int(e->value, v) ? v : def;
}

double ConfigFile::get_real(std::string_view section, std::string_view key, double def) const {
    const Entry* e = _find(section, key);
    double v;
    return e && parse_real(e->value, v) ? v : def;
}

bool ConfigFile::get_bool(std::string_view section, std::string_view key, bool def) const {
    const Entry* e = _find(section, key);
    if (!e) return def;
    const std::string& v = e->value;
    // The match is exact and in lower case: "True" gives def.
    if (v == "true" || v == "yes" || v == "on" || v == "1") return true;
    if (v == "false" || v == "no" || v == "off" || v == "0") return false;
    return def;
}

std::string ConfigFile::get_text(std::string_view section, std::string_view key, std::string_view def) const {
    const Entry* e = _find(section, key);
    if (!e) return std::string(def);
    // Text without quotes is returned as it stands, so name=Bob and name="Bob" read the same.
    if (e->value.empty() || e->value[0] != '"') return e->value;
    // With false as the third argument a parse error yields a discarded value instead of an
    // exception; it is not a string, so def is returned.
    nlohmann::json v = nlohmann::json::parse(e->value, nullptr, false);
    return v.is_string() ? v.get<std::string>() : std::string(def);
}

std::vector<int64_t> ConfigFile::get_ints(std::string_view section, std::string_view key,
                                          const std::vector<int64_t>& def) const {
    nlohmann::json v = get_json(section, key);
    if (!v.is_array()) return def;
    std::vector<int64_t> out;
    out.reserve(v.size());
    // It is all or nothing: [1, 2.5] gives def, not a list holding just 1.
    for (const auto& x : v) {
        if (x.is_number_integer()) out.push_back(x.get<int64_t>());
        else return def;
    }
    return out;
}

nlohmann::json ConfigFile::get_json(std::string_view section, std::string_view key,
                                    const nlohmann::json& def) const {
    const Entry* e = _find(section, key);
    if (!e) return def;
    JsonLimits limits;
    limits.max_bytes = MAX_BYTES;
    limits.max_depth = 64;
    // Quiet parse: a bare word is simply not structured, not an error.
    if (!nlohmann::json::accept(e->value)) return def;
    // The second parse applies the size and depth limits, which accept() knows nothing of. Bare
    // values that happen to be JSON, such as 5 or true, come back as a number or a boolean.
    std::optional<nlohmann::json> v = Json::parse(e->value, limits, key);
    return v ? *v : def;
}

// Names pass the same test as in parse_text(), so what is stored can be loaded again. An existing
// key keeps its place and a new one goes to the end of its section, which keeps the order of the
// file steady across saves.
bool ConfigFile::_set(std::string_view section, std::string_view key, std::string value) {
    if (!valid_name(section, true) || !valid_name(key, false)) {
        Log::error("CONFIG ", "refused setting with a bad name: [", section, "] ", key);
        return false;
    }
    for (Section& s : _sections) {
        if (s.name != section) continue;
        for (Entry& e : s.entries)
            if (e.key == key) {
                e.value = std::move(value);
                return true;
            }
        s.entries.push_back({std::string(key), std::move(value)});
        return true;
    }
    _sections.push_back({std::string(section), {{std::string(key), std::move(value)}}});
    return true;
}

bool ConfigFile::set_int(std::string_view section, std::string_view key, int64_t value) {
    return _set(section, key, std::to_string(value));
}

bool ConfigFile::set_real(std::string_view section, std::string_view key, double value) {
    // Refused at once, since get_real() would not accept such a value when reading it back.
    if (!std::isfinite(value)) {
        Log::error("CONFIG ", "refused non-finite value for [", section, "] ", key);
        return false;
    }
    // The longest shortest form of a double takes 24 characters, as in -2.2250738585072014e-308,
    // so 32 always suffice.
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);  // shortest text that reads back exactly
    return _set(section, key, std::string(buf, p));
}

bool ConfigFile::set_bool(std::string_view section, std::string_view key, bool value) {
    return _set(section, key, value ? "true" : "false");
}

bool ConfigFile::set_text(std::string_view section, std::string_view key, std::string_view value) {
    // Stored as a quoted JSON string, so that outer blanks survive trim() and a line break becomes
    // an escape rather than a second line. get_text() undoes the quoting.
    return _set(section, key, Json::dump(nlohmann::json(std::string(value)), true));
}

bool ConfigFile::set_ints(std::string_view section, std::string_view key, const std::vector<int64_t>& value) {
    return _set(section, key, Json::dump(nlohmann::json(value), true));
}

bool ConfigFile::set_json(std::string_view section, std::string_view key, const nlohmann::json& value) {
    // Compact JSON escapes line breaks inside strings, so it stays one line.
    return _set(section, key, Json::dump(value, true));
}

}  // namespace qel
