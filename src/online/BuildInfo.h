#pragma once
// What this copy of the game is, from "build_id.json" in the content root:
// {"id": build id, "base": the build it was installed as, "version": text}.
// The id is "dev" for a developer build without a stamp, "unstamped" for any
// other build without one; QEL_BUILD_ID overrides it. The base is the build a
// signed update applies to: the stamp's "base", else the id itself.

#include <string>
#include <string_view>

namespace qel {

struct BuildInfo {
    static constexpr const char* STAMP = "build_id.json";
    static constexpr size_t MAX_STAMP_BYTES = 4096;
    static constexpr size_t FIELD_MAX = 64;

    std::string id = "unstamped";
    std::string base = "unstamped";
    std::string version;

    // Reads the stamp text (empty: none); a bad stamp is logged and ignored.
    static BuildInfo from_stamp(std::string_view text, bool developer, std::string_view id_override);
    // The running program's: the content root's stamp and the environment.
    static const BuildInfo& current();
    // Reads the stamp and the environment afresh (after an override pack is set).
    static BuildInfo read_current();
    // Tests and a restart after an update replace it.
    static void set_current(const BuildInfo& info);
    // Characters an id, base or version may hold: [A-Za-z0-9._-].
    static bool plain_name(std::string_view text);
};

}  // namespace qel
