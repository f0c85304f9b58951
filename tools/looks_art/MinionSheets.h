#pragma once
// The classic minion sheets under "Character Sprites/Original/minions/".

#include <filesystem>

namespace qel::looks_art {

bool draw_minion_sheets(const std::filesystem::path& root);

}  // namespace qel::looks_art
