/*
 * Turns a book into the path of its gem picture and lends that lookup to Familiars as a callback.
 */
#include "presentation/FamiliarIcons.h"

#include "ui/UiIcons.h"
#include "units/Familiars.h"

namespace qel {

std::string FamiliarIcons::picture(int frame) {
    return std::string(FOLDER) + "element_" + std::to_string(frame) + ".png";
}

std::optional<SpellAsset> FamiliarIcons::of_book(int book) {
    const int frame = UiIcons::element_frame(book);
    // A frame outside the sheet gives no icon rather than a path to no picture.
    if (frame < 0 || frame >= UiIcons::ELEMENT_FRAMES) return std::nullopt;
    return SpellAsset{picture(frame)};
}

void FamiliarIcons::install() { Familiars::set_element_icon(&FamiliarIcons::of_book); }

void FamiliarIcons::uninstall() { Familiars::set_element_icon({}); }

}  // namespace qel
