/*
 * Turns the classic art folders into one list of pieces per part and keeps the player's choices as
 * positions in those lists. build fills the lists and stores the earned set and role; choose,
 * apply_outfit and randomise all ask unlocked, which reads that stored pair, so before build there
 * are no pieces to choose from. Colours need no build: each is a position in a fixed palette.
 * outfit turns the positions back into art numbers and hex text, the form that apply_outfit reads.
 */
#include "progression/WendrelWardrobe.h"

#include <algorithm>
#include <cctype>

#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "presentation/OutfitPictures.h"
#include "progression/OutfitUnlocks.h"
#include "units/Outfit.h"

namespace qel {

namespace {

// Each ending is stripped at most once, in this order, so "5.png.import" and "5.png.remap.import"
// both come down to "5.png", while "5.png.import.remap" does not and gives -1.
constexpr std::string_view ENDINGS[] = {".import", ".remap"};

// "<digits>.png" -> the number; -1 for anything else.
int index_of_name(std::string_view name) {
    for (std::string_view end : ENDINGS)
        if (name.size() > end.size() && name.substr(name.size() - end.size()) == end) name.remove_suffix(end.size());
    constexpr std::string_view PNG = ".png";
    // A bare ".png" fails here too, so the digits below are never empty; all_of would accept an
    // empty text and stoi would throw on it.
    if (name.size() <= PNG.size() || name.substr(name.size() - PNG.size()) != PNG) return -1;
    const std::string_view digits = name.substr(0, name.size() - PNG.size());
    // Three digits at most keep stoi within the range of int. Leading zeros pass, so "007.png" and
    // "7.png" are both 7.
    if (digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int v = std::stoi(std::string(digits));
    return v <= Outfit::PART_MAX ? v : -1;
}

bool frame_name(std::string_view name) { return name.find("_f") != std::string_view::npos; }

Image cut(const Image& src, int x0, int y0, int w, int h) {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.set_pixel(x, y, src.get_pixel(x0 + x, y0 + y));
    return out;
}

// Robe and head must always be worn; every other part gets a "none" entry in build.
bool optional_part(std::string_view part) { return part != "robe" && part != "head"; }

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char may hold, hence the step
    // through unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

const std::vector<WendrelWardrobe::Category>& WendrelWardrobe::CATEGORIES() {
    // The part names must match PieceList::part. The entrance has no parts because it is not a
    // piece: it is kept as text in `entrance`.
    static const std::vector<Category> c = {
        {"body", "Robe", {"robe"}},
        {"face", "Head", {"head", "mouth"}},
        {"left_hand", "Staff hand", {"staff"}},
        {"right_hand", "Glove hand", {"glove"}},
        {"hat_hair", "Hat and hair", {"hat"}},
        {"neck", "Beard and neck", {"beard"}},
        {"necklace", "Necklace", {"necklace"}},
        {"earring", "Earrings", {"earring"}},
        {"entrance", "Entrance", {}},
    };
    return c;
}

const std::array<const char*, 32> WendrelWardrobe::MAIN_PALETTE = {
    "ff00ff", "ff6699", "ffcc99", "ffff99", "ffff66", "ffff00", "ffcc00", "ff9900", "ff6600", "ff0000", "cc0000",
    "990000", "996633", "663300", "993366", "9933cc", "9999cc", "99cc33", "33cc33", "33ff00", "009933", "006600",
    "003366", "006699", "0066cc", "0099ff", "00ccff", "66ffcc", "454545", "666666", "999999", "cccccc"};
const std::array<const char*, 16> WendrelWardrobe::HAIR_PALETTE = {
    "ffff33", "ff9900", "ff0000", "663300", "990066", "9966cc", "99ccff", "00cccc",
    "006699", "003366", "33cc66", "339933", "ffffff", "cccccc", "666666", "464646"};
const std::array<const char*, 8> WendrelWardrobe::SKIN_PALETTE = {"ffcc99", "ff9966", "c68a48", "7c5427",
                                                                  "fffdfd", "9900ff", "0099cc", "40ff00"};
const std::array<const char*, 4> WendrelWardrobe::COLOUR_NAMES = {"Primary", "Secondary", "Hair", "Skin"};
const std::array<int, 4> WendrelWardrobe::COLOUR_COLUMNS = {8, 8, 4, 4};

// Primary and secondary share one palette. Any other number gives an empty list, which colour_hex
// answers with white.
std::vector<std::string> WendrelWardrobe::palette(int colour) {
    if (colour == 0 || colour == 1) return {MAIN_PALETTE.begin(), MAIN_PALETTE.end()};
    if (colour == 2) return {HAIR_PALETTE.begin(), HAIR_PALETTE.end()};
    if (colour == 3) return {SKIN_PALETTE.begin(), SKIN_PALETTE.end()};
    return {};
}

bool WendrelWardrobe::is_placeholder(std::string_view part, int index) {
    return (part == "beard" && index >= 57 && index <= 63) || (part == "robe" && index == 63);
}

// Searching for -1 is valid: an optional part holds it at entry 0, while for robe and head the
// search fails and also returns -1, there meaning "no such entry".
int WendrelWardrobe::PieceList::entry_of(int index) const {
    const auto it = std::find(indices.begin(), indices.end(), index);
    return it == indices.end() ? -1 : static_cast<int>(it - indices.begin());
}

std::vector<int> WendrelWardrobe::art_indices(std::string_view part) {
    std::vector<int> out;
    const std::string folder = std::string(Outfit::ORIGINAL_DIR) + std::string(part);
    int odd = 0;
    std::string first_odd;
    for (const std::string& name : UserPaths::list(folder, Files::Kind::FILES)) {
        const int i = index_of_name(name);
        if (i >= 0) out.push_back(i);
        else if (!frame_name(name) && name.find(".png") == std::string::npos) continue;  // notes, licences
        else if (!frame_name(name) && odd++ == 0) first_odd = name;
    }
    if (odd > 0)
        Log::warn("WENDREL skipped ", odd, " odd art name(s) in ", folder, ", first ", first_odd.substr(0, 64));
    // unique only drops equal neighbours, so the sort has to come first. Repeats are normal:
    // "5.png" and "5.png.import" both give 5.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

WendrelWardrobe::Picture WendrelWardrobe::thumbnail(std::string_view part, int index) {
    if (index < 0) return nullptr;
    if (part == "mouth" || part == "earring") {
        const bool mouth = part == "mouth";
        // Checked before composing, so a mouth or earring without art gives no thumbnail instead
        // of a bare head.
        if (!OutfitPictures::original_texture(part, index)) return nullptr;
        // The heights and the cut rectangles belong together: the mouth sits 16 pixels below the
        // head (32 against 16) and is cut from rows 42 to 75, the earring from rows 40 to 73.
        // Changing THUMB_HEAD_Y moves the head but not the cuts.
        const std::vector<OutfitPictures::FramedLayer> layers = {
            {{"head", 0, THUMB_HEAD_Y}, 0},
            {{std::string(part), index, mouth ? 32 : THUMB_HEAD_Y}, 0}};
        const OutfitPictures::Picture composed = OutfitPictures::original_picture(layers);
        if (!composed) return nullptr;
        return std::make_shared<const Image>(mouth ? cut(*composed, 16, 42, 36, 34) : cut(*composed, 10, 40, 30, 34));
    }
    return OutfitPictures::original_texture(part, index);
}

void WendrelWardrobe::build() { build(OutfitUnlocks::local_earned(), OutfitUnlocks::local_role()); }

void WendrelWardrobe::build(const nlohmann::json& earned, const std::string& role) {
    // Anything but an object counts as nothing earned, so unlocked always passes an object on.
    _earned = earned.is_object() ? earned : nlohmann::json::object();
    _role = role;
    // The piece choices go with the old lists, and pointers from list() end here; the swatches and
    // the entrance stay as they were.
    _lists.clear();
    const bool sees_all = OutfitUnlocks::role_sees_all(role);
    const auto& to_necklace = Outfit::BEARD_TO_NECKLACE();
    const auto& to_earring = Outfit::BEARD_TO_EARRING();
    for (std::string_view part : Outfit::ORIGINAL_PARTS) {
        PieceList l;
        l.part = std::string(part);
        if (optional_part(part)) {
            // Each entry pushes to both vectors, here a null picture for "none", so one entry
            // number addresses the piece and its thumbnail.
            l.indices.push_back(-1);
            l.thumbs.push_back(nullptr);
        }
        for (int i : art_indices(part)) {
            if (is_placeholder(part, i)) continue;
            // Staff pieces are left out altogether for ordinary roles. Other locked pieces stay
            // listed, and choose refuses them.
            if (!sees_all && OutfitUnlocks::requirement(part, i) == OutfitUnlocks::STAFF) continue;
            // Beard numbers found in either table belong to the necklace or the earring, so they
            // are not offered as beards.
            if (part == "beard" && (to_necklace.contains(i) || to_earring.contains(i))) continue;
            Picture thumb = thumbnail(part, i);
            if (!thumb) continue;
            l.indices.push_back(i);
            l.thumbs.push_back(std::move(thumb));
        }
        const int def = OutfitUnlocks::default_of(part);
        const nlohmann::json& np = Outfit::NEW_PLAYER();
        // A part that the new-player outfit does not name starts at "none". When the wanted piece
        // is not listed, entry_of gives -1 and max turns it into entry 0; in an empty list
        // chosen_index then still gives -1.
        const int wanted = np.contains(l.part) ? def : -1;
        l.chosen = std::max(0, l.entry_of(wanted));
        _lists.push_back(std::move(l));
    }
}

const WendrelWardrobe::PieceList* WendrelWardrobe::list(std::string_view part) const {
    for (const PieceList& l : _lists)
        if (l.part == part) return &l;
    return nullptr;
}

WendrelWardrobe::PieceList* WendrelWardrobe::_list(std::string_view part) {
    // The cast only takes back the const added for the call; the list belongs to this object,
    // which is not const here.
    return const_cast<PieceList*>(static_cast<const WendrelWardrobe*>(this)->list(part));
}

bool WendrelWardrobe::unlocked(std::string_view part, int index) const {
    return OutfitUnlocks::unlocked(part, index, _earned, _role);
}

bool WendrelWardrobe::choose(std::string_view part, int entry) {
    PieceList* l = _list(part);
    // The bounds are tested before the entry is used as a position. The "none" entry goes through
    // unlocked like any other, with index -1.
    if (!l || entry < 0 || entry >= int(l->indices.size()) || !unlocked(part, l->indices[entry])) return false;
    l->chosen = entry;
    return true;
}

bool WendrelWardrobe::choose_swatch(int colour, int index) {
    if (colour < 0 || colour > 3 || index < 0 || index >= int(palette(colour).size())) return false;
    swatch[colour] = index;
    return true;
}

std::string WendrelWardrobe::colour_hex(int colour) const {
    const std::vector<std::string> p = palette(colour);
    // The clamp is needed because `swatch` is public and can be set without choose_swatch. For an
    // unknown colour number the palette is empty, and swatch[colour] is not read at all.
    return p.empty() ? std::string("ffffff") : p[std::clamp(swatch[colour], 0, int(p.size()) - 1)];
}

std::array<Color8, 4> WendrelWardrobe::colours() const {
    std::array<Color8, 4> out{};
    for (int c = 0; c < 4; ++c) {
        // "ff6699" becomes 0xff6699: shifted by 16 it leaves ff (255), by 8 ff66, cut to its low
        // byte 66 (102), and unshifted 99 (153). The palettes hold only six-digit hex, so stoul
        // does not throw.
        const unsigned v = static_cast<unsigned>(std::stoul(colour_hex(c), nullptr, 16));
        out[c] = Color8{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
    }
    return out;
}

void WendrelWardrobe::apply_outfit(const nlohmann::json& outfit) {
    if (!outfit.is_object() || outfit.empty()) return;
    const auto orig = outfit.find("original");
    if (orig != outfit.end() && orig->is_object()) {
        const nlohmann::json parts = Outfit::migrate(*orig);
        for (PieceList& l : _lists) {
            const auto it = parts.find(l.part);
            if (it == parts.end() || !it->is_number_integer()) continue;
            const int64_t index = it->get<int64_t>();
            // The range is tested on the 64-bit value, before the cast to int could fold a huge
            // number into a valid one.
            if (index < Outfit::PART_MIN || index > Outfit::PART_MAX) continue;
            const int entry = l.entry_of(static_cast<int>(index));
            if (entry >= 0 && unlocked(l.part, static_cast<int>(index))) l.chosen = entry;
        }
    }
    const auto e = outfit.find("entrance");
    // Unlike pieces and colours, the entrance does not keep its old value: a missing or unknown
    // kind clears it.
    entrance = e != outfit.end() && e->is_string() && Outfit::is_entrance_kind(e->get<std::string>())
                   ? e->get<std::string>()
                   : std::string();
    static constexpr const char* KEYS[] = {"primary_color", "secondary_color", "hair_color", "skin_color"};
    for (int c = 0; c < 4; ++c) {
        const auto v = outfit.find(KEYS[c]);
        if (v == outfit.end() || !v->is_string()) continue;
        // The palettes are written in lower case, so "FFCC99" finds its swatch; "#ffcc99" finds
        // none and the current swatch stays.
        const std::string want = lower(v->get<std::string>());
        const std::vector<std::string> p = palette(c);
        const auto hit = std::find(p.begin(), p.end(), want);
        if (hit != p.end()) swatch[c] = static_cast<int>(hit - p.begin());
    }
}

void WendrelWardrobe::randomise(Pcg32& rng) {
    for (PieceList& l : _lists) {
        std::vector<int> open;
        for (int e = 0; e < int(l.indices.size()); ++e)
            if (unlocked(l.part, l.indices[e])) open.push_back(e);
        // With at most one open entry the choice stays and no number is drawn. The count of draws
        // thus depends on the lists and unlocks, so the same seed repeats a wendrel only when
        // these are equal too.
        if (open.size() <= 1) continue;
        l.chosen = open[rng.bounded(static_cast<uint32_t>(open.size()))];
    }
    for (int c = 0; c < 4; ++c) swatch[c] = static_cast<int>(rng.bounded(static_cast<uint32_t>(palette(c).size())));
}

nlohmann::json WendrelWardrobe::original() const {
    nlohmann::json out = nlohmann::json::object();
    // An optional part set to "none" is written as -1, not left out, so applying the outfit later
    // can also take a piece off.
    for (const PieceList& l : _lists) out[l.part] = l.chosen_index();
    return out;
}

nlohmann::json WendrelWardrobe::outfit() const {
    return {{"original", original()},      {"primary_color", colour_hex(0)}, {"secondary_color", colour_hex(1)},
            {"hair_color", colour_hex(2)}, {"skin_color", colour_hex(3)},    {"entrance", entrance}};
}

}  // namespace qel
