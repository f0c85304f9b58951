#pragma once
// Which picture a minion shows, decided inside the simulation: the summon
// spell's own picture, the classic sheet of its kind, a record of limb
// pictures, or a frame animation. The choice reads only the summon record,
// the minion's kind and name, and which packaged files exist (records are
// read, pictures never decoded), so a host without a display or with a
// broken picture chooses exactly what every other peer chooses. The frame
// animation's start frame is a draw from the shared sequence and must be
// drawn on every peer alike; the minion draws it when this choice says so.
//
// The looks themselves only draw what was chosen here.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

class ContentDir;
struct Spell;

struct CreatureLookChoice {
    enum class Source : int { NONE = 0, STATIC_PICTURE, CLASSIC_SHEET, LIMB_PARTS, FRAME_ANIMATION };
    Source source = Source::NONE;
    // The summon picture, the sheet, the parts record or the frame set.
    std::string path;
    // Classic sheets: the sheet's type id and kind ("parts", "dragon", ...).
    int classic_state = -1;
    std::string_view sheet_kind;
    // Frame animations: the loops the set has and the one that plays.
    int default_frames = 0;
    bool has_attack = false;
    bool has_undead = false;
    std::string_view animation;
    int start_frame = 0;

    bool operator==(const CreatureLookChoice&) const = default;
};

class CreatureLookSource {
public:
    static constexpr std::string_view DIR = "Character Sprites/Original/minions/";
    static constexpr std::string_view ANIM_DIR = "animations/creatures/";
    // Limb-parts records and frame sets are small JSON records.
    static constexpr size_t MAX_RECORD_BYTES = 64 * 1024;
    static constexpr int MAX_FRAMES = 4096;
    // A classic sheet larger than this counts as missing.
    static constexpr size_t MAX_SHEET_BYTES = 8 * 1024 * 1024;

    struct Sheet {
        int state;
        std::string_view name;
        std::string_view kind;
    };
    static const Sheet* sheet_for(int state);
    static std::string sheet_path(const Sheet& sheet);
    // The sheet exists, is a PNG and holds at least one square frame (its
    // height above 0 and its width at least its height); else it counts as
    // missing and the next source is tried.
    static bool sheet_has_frames(const ContentDir& content, const std::string& path);

    // The classic sheet's type id: the minion's own id when a sheet has it,
    // else the first of "swarm", "wraith", "pixie" in the lower-case display
    // name (6, 8, 10), else -1.
    static int state_for(int type_id, std::string_view display_name);
    // The animation folder of a type name, none when the map lacks it.
    static std::optional<std::string_view> anim_folder(std::string_view creature_type);

    struct Input {
        const Spell* summon_spell = nullptr;
        int type_id = 0;
        std::string_view creature_type;
        std::string_view display_name;
        bool undead = false;
    };
    // The first source that holds; the start frame is left at 0.
    static CreatureLookChoice choose(const Input& in, const ContentDir* content);
};

}  // namespace qel
