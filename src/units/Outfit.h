#pragma once
// The outfit record: what a wendrel wears, as it travels between the editor's
// saved files, peers, the lobby and the match. A record is a JSON object of
// nine classic part numbers, four colours and an entrance kind; every record
// from another machine passes network_dict before use, and from_dict turns a
// record into the Outfit a wendrel wears.
//
// Presentation only: no rule of the simulation reads an outfit. Composing and
// loading the part pictures belongs to the look; an Outfit names them.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gfx/Color.h"

namespace qel {

class Outfit {
public:
    static constexpr std::array<std::string_view, 9> ORIGINAL_PARTS = {"robe",  "head",  "staff",    "glove",  "hat",
                                                                       "beard", "mouth", "necklace", "earring"};
    static constexpr std::array<std::string_view, 4> COLOUR_KEYS = {"primary_color", "secondary_color", "hair_color",
                                                                    "skin_color"};
    // The layered look's picture keys; no writer produces them and the wire
    // cleaning drops them.
    static constexpr std::array<std::string_view, 8> PICTURE_KEYS = {
        "body", "face", "hat_hair", "neck", "left_hand", "right_hand", "left_foot", "right_foot"};
    static constexpr std::array<std::string_view, 7> ENTRANCE_KINDS = {"",      "sky_ray", "thunder", "flame",
                                                                       "smoke", "arcane",  "meteor"};
    static constexpr std::array<int, 3> MASKS_MOUTH = {53, 55, 64};
    static constexpr int PART_MIN = -1;
    static constexpr int PART_MAX = 255;
    static constexpr double ANIM_FPS = 8.0;
    static constexpr std::string_view ORIGINAL_DIR = "Character Sprites/Original/";
    static constexpr std::string_view MOUTH_DIR = "Character Sprites/Characters/Player Mouths/";
    static constexpr std::string_view CHARACTERS_DIR = "characters";
    // A saved character is a few hundred bytes; anything far larger is refused.
    static constexpr size_t MAX_CHARACTER_BYTES = 64 * 1024;
    static constexpr size_t MAX_PICTURE_PATH = 512;

    static const nlohmann::json& NEW_PLAYER();
    static const nlohmann::json& NEW_PLAYER_LOOK();
    static const nlohmann::json& ORIGINAL_DEFAULT();
    static const std::map<int, int>& BEARD_TO_NECKLACE();
    static const std::map<int, int>& BEARD_TO_EARRING();

    // --- the object ------------------------------------------------------
    // Part name to piece number; empty when the record had no parts.
    std::map<std::string, int> original;
    Color primary_color = Color::white();
    Color secondary_color = Color::white();
    Color hair_color = Color::white();
    Color skin_color = Color::white();
    std::string entrance;
    // Picture key to the content path of the layered look's picture.
    std::map<std::string, std::string> pictures;
    // Content paths of the layered look's mouths.
    std::vector<std::string> mouths;
    // One of the mouths, drawn from presentation's own generator; empty for none.
    std::string get_random_mouth() const;

    // --- the head's layers (the look composes them) ---------------------------
    struct Layer {
        std::string part;
        int index = -1;
        int y = 0;
        bool operator==(const Layer&) const = default;
    };
    // The part "mouth" when it is 0 or more, else the slot.
    static int mouth_of(const nlohmann::json& original, int slot);
    // Head, necklace, beard, mouth, hat, earring, in drawing order.
    static std::vector<Layer> head_layers(const nlohmann::json& original, int slot = 0);
    // The ".png" files of the mouth folder as content paths, sorted ignoring
    // case; listed once, again only while the list is empty.
    static const std::vector<std::string>& all_mouths();

    // --- records ---------------------------------------------------------
    static nlohmann::json new_player_dict();
    static nlohmann::json network_dict(const nlohmann::json& data);
    static Outfit from_dict(const nlohmann::json& record);
    static nlohmann::json migrate(const nlohmann::json& original);
    static bool is_entrance_kind(std::string_view kind);
    static bool is_hex6(std::string_view text);

    // The newest saved character in the user data folder, its parts passed
    // through the local unlock cleaning; empty when there is none.
    static nlohmann::json latest_character_data();
    static std::optional<Outfit> load_latest_character();

    // The local unlocks' cleaning of a part map. Until the unlocks are
    // installed a part map passes unchanged.
    using LocalClean = std::function<nlohmann::json(const nlohmann::json& original)>;
    static void set_local_clean(LocalClean clean);

private:
    static Color _read_colour(const nlohmann::json& value, std::string_view key);
    static std::optional<std::string> _picture_path(const nlohmann::json& value, std::string_view key);
    static LocalClean& _local_clean();
};

}  // namespace qel
