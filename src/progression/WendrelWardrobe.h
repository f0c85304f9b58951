#pragma once
// What the wendrel editor edits, without its widgets: the piece lists read
// from the classic art folders, the chosen entry of each part, the four
// colour swatches, the entrance, and the rules for applying a saved outfit,
// drawing a random wendrel and saving. The unlocks are read once when the
// lists are built, so drawing a page of cells never reads the settings file.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/det/Pcg32.h"
#include "platform/image/Color8.h"
#include "platform/image/Image.h"

namespace qel {

class WendrelWardrobe {
public:
    using Picture = std::shared_ptr<const Image>;
    struct Category {
        const char* key;
        const char* tooltip;
        std::vector<const char*> parts;
    };
    static const std::vector<Category>& CATEGORIES();
    static const std::array<const char*, 32> MAIN_PALETTE;
    static const std::array<const char*, 16> HAIR_PALETTE;
    static const std::array<const char*, 8> SKIN_PALETTE;
    // Primary, secondary, hair, skin: their palettes and grid columns.
    static const std::array<const char*, 4> COLOUR_NAMES;
    static const std::array<int, 4> COLOUR_COLUMNS;
    static std::vector<std::string> palette(int colour);
    // Never listed: pieces that only hold a place in the art.
    static bool is_placeholder(std::string_view part, int index);
    static constexpr int THUMB_HEAD_Y = 16;

    struct PieceList {
        std::string part;
        std::vector<int> indices;     // art index per entry (-1: none)
        std::vector<Picture> thumbs;  // none for the -1 entry
        int chosen = 0;               // entry
        int chosen_index() const { return chosen >= 0 && chosen < int(indices.size()) ? indices[chosen] : -1; }
        int entry_of(int index) const;
    };

    // The art indices of a part's folder: "<n>.png" names (after stripping
    // ".import" and ".remap"), without repeats, in number order.
    static std::vector<int> art_indices(std::string_view part);
    // The cell picture of a piece (mouths and earrings composed on head 0
    // and cut); none when the art is missing.
    static Picture thumbnail(std::string_view part, int index);

    // Reads the art folders and the local unlocks.
    void build();
    // The same with a given earned set and role (tests, tools).
    void build(const nlohmann::json& earned, const std::string& role);

    const std::vector<PieceList>& lists() const { return _lists; }
    const PieceList* list(std::string_view part) const;
    bool unlocked(std::string_view part, int index) const;
    // Chooses an entry; false (nothing changes) when it is locked or absent.
    bool choose(std::string_view part, int entry);

    std::array<int, 4> swatch{0, 0, 0, 0};
    std::string entrance;
    bool choose_swatch(int colour, int index);
    std::string colour_hex(int colour) const;
    std::array<Color8, 4> colours() const;

    // An empty outfit changes nothing; locked or absent pieces and unknown
    // colours keep the current choice.
    void apply_outfit(const nlohmann::json& outfit);
    void randomise(Pcg32& rng);
    // The part map of the choices: every listed part (nine when all are listed).
    nlohmann::json original() const;
    // {"original", four colours, "entrance"}.
    nlohmann::json outfit() const;

    const std::string& role() const { return _role; }

private:
    PieceList* _list(std::string_view part);

    std::vector<PieceList> _lists;
    nlohmann::json _earned = nlohmann::json::object();
    std::string _role;
};

}  // namespace qel
