#pragma once
// Finds system font files through fontconfig. A family list is tried in
// order and the first family the system really has wins (fontconfig would
// otherwise answer every name with its closest substitute); the generic
// names "sans-serif", "serif" and "monospace" take whatever the system
// maps them to.

#include <string>
#include <vector>

namespace qel {

class FontLocator {
public:
    static constexpr const char* DEFAULT_FAMILY = "DejaVu Sans";

    // The font file, or "" when no family of the list is installed.
    static std::string find(const std::vector<std::string>& families, int weight = 400);
    // "Noto Sans, Arial, sans-serif" -> its families; ":700" at the end gives the weight.
    static std::vector<std::string> parse_family_list(const std::string& text, int& weight);
};

}  // namespace qel
