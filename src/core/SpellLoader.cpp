/*
 * Turns JSON objects into shared Spell records and back, using the field table to match keys with
 * members. A fetch normalises the path, tries the cache, then reads and parses the file and builds
 * the record; a reference inside it leads back into fetch, so nested records load depth first. The
 * cache, the installed content and the stack of paths being loaded live in one process-wide state,
 * and content must be installed before a fetch can load from it. Bad keys or values are logged and
 * cost only that field, while an unreadable file or a non-object yields null.
 */
#include "core/SpellLoader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/BehaviorRegistry.h"
#include "core/SpellFields.h"
#include "core/SpellPath.h"
#include "platform/log/Log.h"

namespace qel {

using nlohmann::json;

namespace {

struct State {
    std::shared_ptr<const ContentDir> content;
    // Keyed by normalised path. The entries are owning pointers, so a fetched record stays alive
    // until the cache is cleared, even if nobody else holds it.
    std::unordered_map<std::string, SpellPtr> cache;  // looked up, never iterated
    std::vector<std::string> loading;                 // paths being loaded, outermost first
};

// Built on first use. No lock guards it, so calls that touch the content, the cache or the loading
// stack must not overlap between threads.
State& state() {
    static State s;
    return s;
}

bool read_int(const json& v, int& out) {
    if (v.is_number_integer()) {
        // The library counts unsigned values as integers too. They are compared as uint64_t first,
        // because a huge one read as int64_t could turn negative and slip past the range test:
        // 3000000000 is refused here.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT_MAX)) return false;
            out = static_cast<int>(u);
            return true;
        }
        auto i = v.get<int64_t>();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        // Writers that keep every number as a real give 5.0 for 5.
        double d = v.get<double>();
        // The range is tested before the cast, since converting an out-of-range double to int is
        // undefined. 5.0 passes, 5.5 and 1e12 don't.
        if (!std::isfinite(d) || d != std::trunc(d) || d < INT_MIN || d > INT_MAX) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool read_real(const json& v, double& out) {
    // Whole numbers are accepted as well, so 5 and 5.0 both load into a real field.
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

// The out array must have room for max_n values. Slots past the end of a shorter array keep what
// the caller put there, and a failure can leave some slots already written, so callers read into a
// local array and assign only on success.
bool read_floats(const json& v, float* out, size_t min_n, size_t max_n) {
    if (!v.is_array() || v.size() < min_n || v.size() > max_n) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        double d;
        // The bound lies well below the largest float, so the narrowing below can't overflow.
        if (!read_real(v[i], d) || std::fabs(d) > 1e30) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool read_asset(const json& v, SpellAsset& out) {
    if (v.is_null()) {
        out = {};
        return true;
    }
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    // Null and the empty string both mean no asset, and they replace a default that names one.
    if (s.empty()) {
        out = {};
        return true;
    }
    auto norm = SpellPath::normalise(s);
    if (!norm) return false;
    out.path = std::move(*norm);
    return true;
}

template <typename E>
bool read_enum(const json& v, E& out, int count) {
    int i;
    // Assumes the enum's values run from 0 to count - 1; count itself is refused.
    if (!read_int(v, i) || i < 0 || i >= count) return false;
    out = static_cast<E>(i);
    return true;
}

// A referenced record; null json means none.
bool read_record(const json& v, SpellPtr& out, std::string_view owner, std::string_view key) {
    // An explicit null or empty string clears the field, unlike a reference that fails to load,
    // which leaves the default in place.
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    if (s.empty()) {
        out = nullptr;
        return true;
    }
    // This closes the recursion: fetch builds a record, which reads its values, which fetch
    // further records. The loading stack in the state is what bounds it.
    SpellPtr r = SpellLoader::fetch(s);
    if (!r) {
        Log::warn("SPELL ", owner, ": key \"", key, "\" names no usable record \"", s, "\", dropped");
        return true;  // already logged; keep the default
    }
    out = std::move(r);
    return true;
}

// Reads one value into the member; false when the value has the wrong form.
template <typename T>
bool read_value(const json& v, T& out, std::string_view owner, std::string_view key) {
    // The branch is chosen at compile time from the member's type. Where a branch returns false
    // the member is untouched, so the record keeps its default for that key.
    if constexpr (std::is_same_v<T, int>) {
        return read_int(v, out);
    } else if constexpr (std::is_same_v<T, double>) {
        return read_real(v, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return false;
        out = v.get<bool>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string() || v.get_ref<const std::string&>().size() > SpellLoader::MAX_TEXT_BYTES) return false;
        out = v.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, SpellColour>) {
        // Presetting the fourth slot makes alpha optional: [0.5, 0.2, 0.1] loads with alpha 1.
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (!read_floats(v, c, 3, 4)) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    } else if constexpr (std::is_same_v<T, SpellVector>) {
        float c[2];
        if (!read_floats(v, c, 2, 2)) return false;
        out = {c[0], c[1]};
        return true;
    } else if constexpr (std::is_same_v<T, SpellRect>) {
        float c[4];
        if (!read_floats(v, c, 4, 4)) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    } else if constexpr (std::is_same_v<T, SpellAsset>) {
        return read_asset(v, out);
    } else if constexpr (std::is_same_v<T, std::vector<SpellAsset>>) {
        if (!v.is_array() || v.size() > SpellLoader::MAX_LIST_ITEMS) return false;
        std::vector<SpellAsset> list;
        for (const json& e : v) {
            SpellAsset a;
            // One bad or empty entry refuses the whole list, unlike a list of records, which only
            // loses the entries that can't be used.
            if (!read_asset(e, a) || a.empty()) return false;
            list.push_back(std::move(a));
        }
        out = std::move(list);
        return true;
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        if (!v.is_array() || v.size() > SpellLoader::MAX_LIST_ITEMS) return false;
        std::vector<int> list;
        for (const json& e : v) {
            int i;
            if (!read_int(e, i)) return false;
            list.push_back(i);
        }
        out = std::move(list);
        return true;
    } else if constexpr (std::is_same_v<T, SpellPtr>) {
        return read_record(v, out, owner, key);
    } else if constexpr (std::is_same_v<T, SpellList>) {
        if (!v.is_array() || v.size() > SpellLoader::MAX_LIST_ITEMS) return false;
        // All entries are checked before the first fetch, so a list of the wrong form doesn't load
        // and cache records only to be thrown away.
        for (const json& e : v) {
            if (!e.is_string()) return false;
        }
        SpellList list;
        for (const json& e : v) {
            SpellPtr r;
            // The result can be ignored because the entries are known to be strings, for which
            // read_record returns true. One that names nothing usable leaves r null and is
            // skipped, so three entries with one broken give a list of two.
            read_record(e, r, owner, key);
            if (r) list.push_back(std::move(r));
        }
        out = std::move(list);
        return true;
    } else if constexpr (std::is_same_v<T, SpellBehaviorRef>) {
        if (v.is_null()) {
            out = {};
            return true;
        }
        if (!v.is_string()) return false;
        const auto& s = v.get_ref<const std::string&>();
        if (!s.empty() && !BehaviorRegistry::valid_name(s)) return false;
        out.name = s;
        return true;
    } else if constexpr (std::is_same_v<T, SpellType>) {
        return read_enum(v, out, SPELL_TYPE_COUNT);
    } else if constexpr (std::is_same_v<T, SpellCategory>) {
        return read_enum(v, out, SPELL_CATEGORY_COUNT);
    } else if constexpr (std::is_same_v<T, ScatterPattern>) {
        return read_enum(v, out, SCATTER_PATTERN_COUNT);
    } else {
        // The condition depends on T so that it is evaluated only when this branch is
        // instantiated; a plain false could stop the build even when every type has a reader.
        static_assert(!sizeof(T*), "field type without a reader");
    }
}

json float_json(float f) {
    // The shortest text of the float, read back as a double, so files show
    // 0.7 rather than 0.699999988079071 and still load to the same float.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0.0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

json record_json(const SpellPtr& r, bool& ok) {
    if (!r) return nullptr;
    // Null is returned both for no record and for one that can't be named in a file; only ok tells
    // them apart. It is never set back to true here, so the caller must start it as true.
    if (r->resource_path.empty()) {
        ok = false;
        return nullptr;
    }
    return r->resource_path;
}

template <typename T>
json write_value(const T& v, bool& ok) {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double> || std::is_same_v<T, bool> ||
                  std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, SpellColour>) {
        return json::array({float_json(v.r), float_json(v.g), float_json(v.b), float_json(v.a)});
    } else if constexpr (std::is_same_v<T, SpellVector>) {
        return json::array({float_json(v.x), float_json(v.y)});
    } else if constexpr (std::is_same_v<T, SpellRect>) {
        return json::array({float_json(v.x), float_json(v.y), float_json(v.w), float_json(v.h)});
    } else if constexpr (std::is_same_v<T, SpellAsset>) {
        // Only fields that differ from their default get this far, so null records that a default
        // asset was deliberately removed, and read_asset clears it again on load.
        return v.empty() ? json(nullptr) : json(v.path);
    } else if constexpr (std::is_same_v<T, SpellBehaviorRef>) {
        return v.empty() ? json(nullptr) : json(v.name);
    } else if constexpr (std::is_same_v<T, SpellPtr>) {
        return record_json(v, ok);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int>(v);
    } else {
        json list = json::array();
        for (const auto& e : v) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, int>) list.push_back(e);
            else if constexpr (std::is_same_v<E, SpellAsset>) list.push_back(e.path);
            else {
                json r = record_json(e, ok);
                // Records without a path are left out and the rest keep their order. The caller
                // warns once for the list, however many were left out.
                if (!r.is_null()) list.push_back(std::move(r));
            }
        }
        return list;
    }
}

SpellPtr build(const json& record, const std::string& path) {
    // Starts from a default Spell, so keys absent from the JSON need no handling.
    auto spell = std::make_shared<Spell>();
    spell->resource_path = path;
    std::string_view owner = path.empty() ? std::string_view("(record)") : std::string_view(path);
    for (auto it = record.begin(); it != record.end(); ++it) {
        const std::string& key = it.key();
        const SpellField* field = SpellFields::find(key);
        if (!field) {
            Log::warn("SPELL ", owner, ": unknown key \"", key, "\" dropped");
            continue;
        }
        bool ok = std::visit(
            [&](auto member) { return read_value(it.value(), (*spell).*member, owner, key); },
            field->slot);
        if (!ok) {
            Log::warn("SPELL ", owner, ": key \"", key, "\" is not a valid ", SpellFields::kind_name(field->kind),
                      ", dropped");
        }
    }
    return spell;
}

}  // namespace

// The cache is left alone, so records fetched from the earlier content are still served until
// clear_cache is called.
void SpellLoader::set_content(std::shared_ptr<const ContentDir> content) { state().content = std::move(content); }

// The pointer is borrowed and holds only while this content stays installed.
const ContentDir* SpellLoader::content() { return state().content.get(); }

bool SpellLoader::exists(std::string_view path) {
    auto norm = SpellPath::record(path);
    // Only the file's presence is tested; a file that exists can still fail to parse in fetch.
    return norm && state().content && state().content->exists(*norm);
}

SpellPtr SpellLoader::fetch(std::string_view path) {
    State& s = state();
    auto norm = SpellPath::record(path);
    if (!norm) {
        Log::warn("SPELL ", "refused record path \"", path, "\"");
        return nullptr;
    }
    // Looking up the normalised path lets different spellings share one object, which matters
    // because records are compared by pointer. It comes before the cycle and depth checks, so a
    // finished record is available at any depth. Failures aren't cached, so a later fetch tries
    // again.
    if (auto it = s.cache.find(*norm); it != s.cache.end()) return it->second;
    for (const std::string& p : s.loading) {
        if (p == *norm) {
            // A record that reaches itself again would never finish loading
            // and would keep itself alive through shared pointers.
            Log::warn("SPELL ", *norm, ": references itself through its records; reference dropped");
            return nullptr;
        }
    }
    if (s.loading.size() >= MAX_REFERENCE_DEPTH) {
        Log::warn("SPELL ", *norm, ": records nest deeper than ", MAX_REFERENCE_DEPTH, "; reference dropped");
        return nullptr;
    }
    if (!s.content) {
        Log::warn("SPELL ", "no content installed; cannot load \"", *norm, "\"");
        return nullptr;
    }
    auto text = s.content->read(*norm, MAX_RECORD_BYTES);
    if (!text) return nullptr;
    // The last argument turns exceptions off; broken text gives a discarded value, tested next.
    json record = json::parse(*text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        Log::warn("SPELL ", *norm, ": not a JSON object, ignored");
        return nullptr;
    }
    // The path must be on the stack while build runs, since nested fetches check it for cycles and
    // depth. The record enters the cache only once it is complete, so a nested fetch can't pick up
    // a half-filled one.
    s.loading.push_back(*norm);
    SpellPtr spell = build(record, *norm);
    s.loading.pop_back();
    s.cache.emplace(*norm, spell);
    return spell;
}

// The cache is neither consulted nor filled for this record, so two calls give two objects, though
// the records it references still go through fetch.
SpellPtr SpellLoader::from_json(const json& record, std::string_view path) {
    if (!record.is_object()) {
        Log::warn("SPELL ", path, ": not a JSON object, ignored");
        return nullptr;
    }
    std::string norm;
    if (!path.empty()) {
        auto p = SpellPath::record(path);
        // A refused path isn't an error: the record is built with an empty resource_path, and
        // to_json can't write references to such a record.
        if (p) norm = std::move(*p);
    }
    return build(record, norm);
}

SpellPtr SpellLoader::parse(std::string_view text, std::string_view path) {
    json record = json::parse(text, nullptr, false);
    if (record.is_discarded()) {
        Log::warn("SPELL ", path, ": not valid JSON, ignored");
        return nullptr;
    }
    // Valid JSON that isn't an object, such as [1], is turned away there.
    return from_json(record, path);
}

json SpellLoader::to_json(const Spell& spell) {
    json out = json::object();
    for (const SpellField& f : SpellFields::all()) {
        // Defaults are left out, so a written file relies on them: if a default changes later, a
        // record that was saved without that key loads with the new value.
        if (SpellFields::is_default(spell, f)) continue;
        bool ok = true;
        json v = std::visit([&](auto member) { return write_value(spell.*member, ok); }, f.slot);
        if (!ok) Log::warn("SPELL ", spell.resource_path, ": \"", f.name, "\" names a record without a path");
        // With no key written, loading leaves the field at its default. A list field is still
        // written, even if it ends up empty.
        if (f.kind == SpellFieldKind::RECORD && v.is_null()) continue;
        out[std::string(f.name)] = std::move(v);
    }
    return out;
}

void SpellLoader::clear_cache() {
    // Records held elsewhere live on, but a later fetch of the same path makes a new object that
    // same_value treats as different from the old one.
    state().cache.clear();
}

}  // namespace qel
