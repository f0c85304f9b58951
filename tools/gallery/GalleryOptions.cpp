/*
 * Reads the arguments from left to right into one options object, and stops at the first that does
 * not fit, with a one-line error. Numbers go through one strict reader that also checks their
 * range. Rules that span several arguments, such as a missing folder or two options that exclude
 * each other, are checked after the loop, so the order of the arguments does not matter.
 */
#include "GalleryOptions.h"

#include <algorithm>
#include <charconv>

namespace qel {

namespace {

// The whole text must be the number: "12x", " 12" and an empty text are refused. On failure `out`
// keeps its old value.
bool whole(const std::string& text, int lo, int hi, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

const char* GalleryOptions::usage() { return "usage: qel-gallery <out-folder> [--per-book N] [--spells id,id,...]"; }

std::optional<GalleryOptions> GalleryOptions::parse(const std::vector<std::string>& args, std::string& error) {
    GalleryOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--per-book") {
            // The value is consumed by ++i only when has_value holds, so args is not read past its
            // end.
            if (!has_value || !whole(args[++i], 1, MAX_PER_BOOK, o.per_book)) {
                error = "--per-book takes a number from 1 to " + std::to_string(MAX_PER_BOOK);
                return std::nullopt;
            }
        } else if (a == "--spells") {
            if (!has_value) {
                error = "--spells takes spell ids separated by commas";
                return std::nullopt;
            }
            const std::string& list = args[++i];
            size_t at = 0;
            // With <= an empty last item is still read: "3," leaves `at` at 2, the size of the
            // list, and the empty rest is refused. "3,5" ends with `at` at 4, past the size of 3.
            while (at <= list.size()) {
                const size_t comma = std::min(list.find(',', at), list.size());
                int id = 0;
                if (!whole(list.substr(at, comma - at), 0, 999, id) || static_cast<int>(o.ids.size()) >= MAX_IDS) {
                    error = "--spells takes at most " + std::to_string(MAX_IDS) +
                            " spell ids from 0 to 999, separated by commas";
                    return std::nullopt;
                }
                o.ids.push_back(id);
                at = comma + 1;
            }
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a.substr(0, 64);
            return std::nullopt;
        } else if (o.out_folder.empty()) {
            o.out_folder = a;
        } else {
            error = "one output folder only";
            return std::nullopt;
        }
    }
    if (o.out_folder.empty()) {
        error = "no output folder";
        return std::nullopt;
    }
    // The reader takes no --per-book below 1, so 0 here means the option was not given.
    if (o.per_book > 0 && !o.ids.empty()) {
        error = "--per-book and --spells exclude each other";
        return std::nullopt;
    }
    return o;
}

}  // namespace qel
