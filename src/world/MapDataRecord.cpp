/*
 * Turns map data records from JSON into checked structs and back. Reading separates two kinds of
 * bad value: one that is missing or of the wrong type mostly falls back to a default, while one
 * that is readable but out of bounds clears a shared flag. The fields are still read to the end
 * after such a failure, so one pass logs the problems of several fields before the record is
 * dropped. Writing checks no bounds, so a struct filled by hand with values beyond them produces a
 * record that from_json refuses.
 */
#include "world/MapDataRecord.h"

#include <cmath>
#include <limits>

#include "platform/log/Log.h"

namespace qel {

namespace {

// A whole number from a JSON integer or a finite real (truncated).
std::optional<int64_t> whole(const nlohmann::json& j, const char* key) {
    // An empty result means "use the default" to the callers, not "refuse the record".
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_unsigned()) {
        const uint64_t u = it->get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (it->is_number_float()) {
        const double d = it->get<double>();
        // The limits lie just inside the int64_t range of about 9.22e18, because casting a larger
        // double is undefined. NaN needs the isfinite test, as it would pass both comparisons. The
        // cast drops the fraction: 60.9 reads as 60 and -0.5 as 0.
        if (!std::isfinite(d) || d > 9.0e18 || d < -9.0e18) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

std::optional<double> real(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return std::nullopt;
    const double d = it->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// Returns false every time, so that ok = refuse(...) logs the reason and marks the record bad in
// one step.
bool refuse(const std::string& why) {
    Log::warn("[map_data] ", "refused map data record: ", why);
    return false;
}

}  // namespace

std::optional<MapDataRecord> MapDataRecord::from_json(const nlohmann::json& j, bool require_version) {
    if (!j.is_object()) {
        refuse("not an object");
        return std::nullopt;
    }
    MapDataRecord r;
    const auto version = whole(j, "version");
    // A record without a version gets 0, which fails the check below when a version is required.
    r.version = version ? static_cast<int>(*version) : 0;
    if (require_version && r.version != VERSION) {
        Log::warn("[map_data] ", "Unsupported map data version");
        return std::nullopt;
    }
    auto in_range = [](std::optional<int64_t> v, int64_t lo, int64_t hi, int64_t fallback,
                       const char* key, bool& ok) -> int64_t {
        // A missing value is accepted silently; only a present one outside lo..hi clears ok. A
        // width of 481 is refused, a record with no width gets 60. ok is never set back to true,
        // so a later good field cannot hide an earlier bad one.
        if (!v) return fallback;
        if (*v < lo || *v > hi) {
            ok = refuse(std::string(key) + " out of range: " + std::to_string(*v));
            return fallback;
        }
        return *v;
    };
    bool ok = true;
    r.width = static_cast<int>(in_range(whole(j, "width"), 1, MAX_WIDTH_TILES, 60, "width", ok));
    r.height = static_cast<int>(in_range(whole(j, "height"), 1, MAX_HEIGHT_TILES, 30, "height", ok));
    // Must come after width, which is its default: a record with width 80 and no terrain_width
    // gets 80.
    r.terrain_width = static_cast<int>(
        in_range(whole(j, "terrain_width"), 0, MAX_WIDTH_TILES, r.width, "terrain_width", ok));
    r.terrain_offset_x = static_cast<int>(
        in_range(whole(j, "terrain_offset_x"), -MAX_WIDTH_TILES, MAX_WIDTH_TILES, 0,
                 "terrain_offset_x", ok));
    r.seed = whole(j, "seed").value_or(12345);
    // Only a JSON boolean counts; the number 1 leaves the flag false.
    if (auto it = j.find("use_classic"); it != j.end() && it->is_boolean()) r.use_classic = *it;
    r.classic_type = static_cast<int>(in_range(whole(j, "classic_type"), -1000, 1000, 5,
                                               "classic_type", ok));
    r.top_left_curve = real(j, "top_left_curve").value_or(0.0);
    r.bottom_left_curve = real(j, "bottom_left_curve").value_or(0.0);
    r.top_right_curve = real(j, "top_right_curve").value_or(0.0);
    r.bottom_right_curve = real(j, "bottom_right_curve").value_or(0.0);
    r.curve_intensity = real(j, "curve_intensity").value_or(1.0);
    // The values are finite by now, since real() turned anything else into the default, so plain
    // comparisons are enough.
    for (double c : {r.top_left_curve, r.bottom_left_curve, r.top_right_curve,
                     r.bottom_right_curve, r.curve_intensity}) {
        if (c < -100.0 || c > 100.0) ok = refuse("curve out of range");
    }
    r.top_left_radius = static_cast<int>(
        in_range(whole(j, "top_left_radius"), -MAX_WIDTH_PX, MAX_WIDTH_PX, 0, "top_left_radius", ok));
    r.top_right_radius = static_cast<int>(in_range(whole(j, "top_right_radius"), -MAX_WIDTH_PX,
                                                   MAX_WIDTH_PX, 0, "top_right_radius", ok));
    // The first letter of the key picks the target field below, so another key added here would
    // end up in prerendered_path, or in look if it starts with l.
    for (const char* key : {"look", "prerendered_path"}) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) continue;
        const std::string s = it->get<std::string>();
        if (s.size() > MAX_TEXT) {
            ok = refuse(std::string(key) + " too long");
            continue;
        }
        (key[0] == 'l' ? r.look : r.prerendered_path) = s;
    }
    // The length is checked before any memory is reserved, so an oversized list costs no
    // allocation here. A missing list is fine and leaves height_map empty.
    if (auto it = j.find("height_map"); it != j.end()) {
        if (!it->is_array()) {
            ok = refuse("height_map is not a list");
        } else if (it->size() > static_cast<size_t>(MAX_WIDTH_TILES)) {
            ok = refuse("height_map has " + std::to_string(it->size()) + " entries");
        } else {
            r.height_map.reserve(it->size());
            for (const auto& v : *it) {
                double d;
                if (v.is_number_integer()) d = static_cast<double>(v.get<int64_t>());
                else if (v.is_number()) d = v.get<double>();
                else {
                    ok = refuse("height_map entry is not a number");
                    break;
                }
                // Tiles from -120 to 240 pass, and the fraction is cut off when stored: 12.7
                // becomes 12. Unlike a scalar field, an entry that is not a number refuses the
                // record, since a default would bend the terrain.
                if (!std::isfinite(d) || d < -MAX_HEIGHT_TILES || d > 2 * MAX_HEIGHT_TILES) {
                    ok = refuse("height_map entry out of range");
                    break;
                }
                r.height_map.push_back(static_cast<int32_t>(d));
            }
        }
    }
    if (!ok) return std::nullopt;
    return r;
}

// Writes the constant VERSION rather than the version member, so a record read without the version
// check is saved as version 1.
nlohmann::json MapDataRecord::to_json() const {
    nlohmann::json j = {
        {"version", VERSION},
        {"width", width},
        {"height", height},
        {"terrain_width", terrain_width},
        {"terrain_offset_x", terrain_offset_x},
        {"seed", seed},
        {"top_left_curve", top_left_curve},
        {"bottom_left_curve", bottom_left_curve},
        {"top_right_curve", top_right_curve},
        {"bottom_right_curve", bottom_right_curve},
        {"curve_intensity", curve_intensity},
        {"top_left_radius", top_left_radius},
        {"top_right_radius", top_right_radius},
    };
    // The type also steers the height route (margins, palette), so a
    // height-list record carries it too and rebuilds the same arena.
    j["classic_type"] = classic_type;
    // A height_map held by a classic record is not written and is empty after a round trip.
    if (use_classic) {
        j["use_classic"] = true;
    } else {
        j["height_map"] = height_map;
    }
    // Empty texts are left out; reading gives them back as empty.
    if (!look.empty()) j["look"] = look;
    if (!prerendered_path.empty()) j["prerendered_path"] = prerendered_path;
    return j;
}

}  // namespace qel
