#pragma once
// Spell records in the content: one JSON object per file, the field names as
// keys. Enumerations are their numbers; colours [r, g, b] or [r, g, b, a];
// vectors [x, y]; rects [x, y, w, h]; pictures, sounds, minion scenes and other
// records are content paths (a record path may leave out ".json"); behaviours
// are names; lists are arrays. A key the record does not know, or a value of
// the wrong form, is dropped with one logged line and the field keeps its
// default.
//
// fetch() is the one way to get a record by path: it loads each path once and
// hands out the same shared record afterwards, so the catalogue, saved
// spellbooks, hotfix keys and references from other records all meet the same
// object. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/ContentDir.h"
#include "core/Spell.h"

namespace qel {

class SpellLoader {
public:
    static constexpr size_t MAX_RECORD_BYTES = 256 * 1024;
    // References nest at most this deep (a record's secondary's secondary...).
    static constexpr size_t MAX_REFERENCE_DEPTH = 16;
    static constexpr size_t MAX_LIST_ITEMS = 256;
    static constexpr size_t MAX_TEXT_BYTES = 8192;

    // The content that records are read from; null until start-up installs it.
    static void set_content(std::shared_ptr<const ContentDir> content);
    static const ContentDir* content();

    // The shared record at a content path, loaded on first use; null when the
    // path is unsafe, names no file, or the file is no JSON object.
    static SpellPtr fetch(std::string_view path);
    // True when a record file exists at that path (after normalising).
    static bool exists(std::string_view path);

    // A new record from a parsed JSON object (path: its identity, may be
    // empty). References are fetched. Null only when `record` is no object.
    static SpellPtr from_json(const nlohmann::json& record, std::string_view path = "");
    // The same from text.
    static SpellPtr parse(std::string_view text, std::string_view path = "");

    // The record as content: every field that differs from its default.
    // References to records without a path cannot be written and are left out
    // (logged).
    static nlohmann::json to_json(const Spell& spell);

    // Forgets every loaded record (tests, and a content change in tools).
    static void clear_cache();
};

}  // namespace qel
