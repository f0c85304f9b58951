/*
 * Turns a JSON record of limb pictures into a MinionParts value that holds one picture path and
 * offset per entry of LAYER_ORDER. The index in LAYER_ORDER is also the index in _parts, so parse,
 * part and get_layers loop over the same table and share its drawing order. Parsing is all or
 * nothing: the first unreadable field ends it with one warning and no value.
 */
#include "presentation/MinionParts.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace qel {

namespace {

constexpr const char* TAG = "LOOKS ";

// A plain relative content path: no leading "/", no "..", backslash, ":" or NUL.
bool content_path(const std::string& p) {
    if (p.empty() || p.size() > 512 || p.front() == '/') return false;
    // The search covers the whole string, so a name with two dots inside it, such as a..b.png, is
    // refused too.
    if (p.find("..") != std::string::npos || p.find('\\') != std::string::npos || p.find(':') != std::string::npos)
        return false;
    return p.find('\0') == std::string::npos;
}

// Writes out only on success, so a missing or refused value leaves the caller's default in place.
bool number(const nlohmann::json& j, double lo, double hi, double& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

std::optional<MinionParts> MinionParts::parse(const nlohmann::json& record, std::string_view source) {
    auto bad = [&](std::string_view what) {
        Log::warn(TAG, "limb parts ", source, ": ", what, "; nothing drawn");
        return std::nullopt;
    };
    if (!record.is_object()) return bad("not a JSON object");
    MinionParts out;
    if (auto it = record.find("part_scale"); it != record.end() && !number(*it, 0.05, 20.0, out.part_scale))
        return bad("part_scale is not a number from 0.05 to 20");
    if (auto it = record.find("walk_swing"); it != record.end() && !number(*it, 0.0, 100.0, out.walk_swing))
        return bad("walk_swing is not a number from 0 to 100");
    // A missing or null key succeeds and leaves the path empty, which later means the part is not
    // drawn.
    auto picture = [&](std::string_view key, std::string& into) {
        auto it = record.find(std::string(key));
        if (it == record.end() || it->is_null()) return true;
        if (!it->is_string() || !content_path(it->get<std::string>())) return false;
        into = it->get<std::string>();
        return true;
    };
    if (!picture("zombie_head", out.zombie_head)) return bad("zombie_head is not a content path");
    for (size_t i = 0; i < LAYER_ORDER.size(); ++i) {
        const std::string name(LAYER_ORDER[i]);
        if (!picture(name, out._parts[i].picture)) return bad(name + " is not a content path");
        // The offset is checked even when the part has no picture, so a bad one still refuses the
        // record.
        auto it = record.find(name + "_offset");
        if (it == record.end()) continue;
        double x = 0, y = 0;
        if (!it->is_array() || it->size() != 2 || !number((*it)[0], -MAX_OFFSET, MAX_OFFSET, x) ||
            !number((*it)[1], -MAX_OFFSET, MAX_OFFSET, y))
            return bad(name + "_offset is not two numbers within 4096");
        out._parts[i].offset = {static_cast<float>(x), static_cast<float>(y)};
    }
    return out;
}

// The pointer leads into this record, so it lasts only as long as the record does; an unknown name
// gives null.
const MinionParts::Part* MinionParts::part(std::string_view name) const {
    for (size_t i = 0; i < LAYER_ORDER.size(); ++i)
        if (LAYER_ORDER[i] == name) return &_parts[i];
    return nullptr;
}

std::vector<MinionParts::Layer> MinionParts::get_layers() const {
    std::vector<Layer> out;
    for (size_t i = 0; i < LAYER_ORDER.size(); ++i)
        out.push_back({LAYER_ORDER[i], _parts[i].picture, _parts[i].offset});
    return out;
}

}  // namespace qel
