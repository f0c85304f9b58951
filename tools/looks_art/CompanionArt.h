#pragma once
// The pictures around a wendrel: the familiar sheet with its six strips, the
// three familiars put together from parts, the classic wings, the clock
// tower's puff, and the layered look's mouths and feet. Whole-number
// arithmetic only, like every picture of this tool.

#include <filesystem>

namespace qel::looks_art {

// The familiar sheet's place under the content folder.
inline constexpr const char* FAMILIAR_SHEET = "Spells/Familiars/Original/familiars.png";

// Writes every companion picture under `root`; false when a file could not be written.
bool draw_companions(const std::filesystem::path& root);

}  // namespace qel::looks_art
