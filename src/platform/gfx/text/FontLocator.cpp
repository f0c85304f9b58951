/*
 * Resolves a family list to a font file. The list is first split into names and a weight; then
 * each name in turn becomes a fontconfig pattern, and the best match is accepted only if its
 * family is the one asked for, or if the name is generic. An empty path tells the caller that
 * nothing matched.
 */
#include "platform/gfx/text/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/log/Log.h"

namespace qel {

namespace {

std::string lower(std::string s) {
    // tolower needs an unsigned value: a negative char from a non-ASCII name would be undefined
    // behaviour.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// CSS weights (100..900) to fontconfig's scale.
int fc_weight(int css) {
    // Limits lie halfway between the CSS steps and a tie goes to the lighter one: 650 is demibold,
    // 651 bold.
    if (css <= 150) return FC_WEIGHT_THIN;
    if (css <= 250) return FC_WEIGHT_EXTRALIGHT;
    if (css <= 350) return FC_WEIGHT_LIGHT;
    if (css <= 450) return FC_WEIGHT_REGULAR;
    if (css <= 550) return FC_WEIGHT_MEDIUM;
    if (css <= 650) return FC_WEIGHT_DEMIBOLD;
    if (css <= 750) return FC_WEIGHT_BOLD;
    if (css <= 850) return FC_WEIGHT_EXTRABOLD;
    return FC_WEIGHT_BLACK;
}

}  // namespace

std::vector<std::string> FontLocator::parse_family_list(const std::string& text, int& weight) {
    std::string list = text;
    weight = 400;
    // Everything after the last colon is cut off even when it is no number, in which case the
    // weight stays 400. "Arial:1000" gives Arial at 900.
    if (const size_t colon = list.rfind(':'); colon != std::string::npos) {
        const std::string w = trim(list.substr(colon + 1));
        int v = 0;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec == std::errc() && p == w.data() + w.size()) weight = std::clamp(v, 100, 900);
        list = list.substr(0, colon);
    }
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string name = trim(list.substr(start, comma - start));
        // Strips one pair of matching quotes; a lone quote character is too short and stays.
        if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
            name = name.substr(1, name.size() - 2);
        if (!name.empty()) out.push_back(name);
        start = comma + 1;
    }
    return out;
}

std::string FontLocator::find(const std::vector<std::string>& families, int weight) {
    if (!FcInit()) {
        Log::warn("TEXT ", "fontconfig does not start");
        return "";
    }
    for (const std::string& family : families) {
        const std::string want = lower(family);
        const bool generic = want == "sans-serif" || want == "serif" || want == "monospace" || want == "sans";
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, fc_weight(weight));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Both substitutions must come before FcFontMatch, which expects a pattern already
        // completed by the configuration and the defaults.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        FcChar8* file = nullptr;
        FcChar8* got_family = nullptr;
        std::string path;
        // Both strings belong to match, so the path is copied out before match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &got_family) == FcResultMatch) {
            // The weight is not compared: a family that has only a regular face is still accepted
            // when bold is asked for.
            if (generic || lower(reinterpret_cast<const char*>(got_family)) == want)
                path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
        if (!path.empty()) return path;
    }
    return "";
}

}  // namespace qel
