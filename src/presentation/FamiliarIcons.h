#pragma once
// The icon a familiar's charge spell shows: the element gem of the
// familiar's book, a packaged picture of its own ("UI/Elements/element_<frame>.png",
// the sheet's gem cut out by the UI content tool), so the spell bar draws it
// as it draws any spell's icon.

#include <optional>
#include <string>

#include "core/SpellValues.h"

namespace qel {

class FamiliarIcons {
public:
    static constexpr const char* FOLDER = "UI/Elements/";

    // The packaged gem picture of an element frame of the sheet.
    static std::string picture(int frame);
    // The charge spell's icon for a book (none for a book without a frame).
    static std::optional<SpellAsset> of_book(int book);
    // The familiars' charge spells take their book's icon from here on.
    static void install();
    static void uninstall();
};

}  // namespace qel
