#pragma once
// Listings of packaged folders (the content root with the override pack over
// it). Export suffixes ".import" and ".remap" are folded into the file they
// stand for, ".uid" side files and repeats are skipped, names are sorted
// ignoring case.

#include <string>
#include <string_view>
#include <vector>

namespace qel {

class ResDir {
public:
    // Files of the folder, only those whose extension (lower-cased) equals
    // `extension` when one is given ("json" or ".json"); empty when the
    // folder cannot be opened.
    static std::vector<std::string> files(std::string_view path, std::string_view extension = "");
    static std::vector<std::string> dirs(std::string_view path);
    // The listing rule itself, over given names.
    static std::vector<std::string> clean(const std::vector<std::string>& names, std::string_view extension);
};

}  // namespace qel
