#pragma once
// The gallery's command line:
//
//   qel-gallery <out-folder> [--per-book N] [--spells id,id,...]
//
// --per-book casts the first N spells of each book, --spells the spells of
// those ids; without either every castable spell is cast.

#include <optional>
#include <string>
#include <vector>

namespace qel {

struct GalleryOptions {
    static constexpr int MAX_IDS = 256;
    static constexpr int MAX_PER_BOOK = 12;

    std::string out_folder;
    int per_book = 0;
    std::vector<int> ids;

    // None and `error` (one line) for a command line that does not read.
    static std::optional<GalleryOptions> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

}  // namespace qel
