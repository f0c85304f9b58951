/*
 * Builds the portrait and standing figure widgets from outfit records. portrait_of() unpacks a
 * presence or profile entry and hands it to portrait(), which cleans the outfit and sets the
 * league; the caller owns what is returned.
 */
#include "menu/MenuPortraits.h"

#include "presentation/OriginalFigure.h"
#include "progression/League.h"
#include "progression/WendrelPortrait.h"
#include "units/Outfit.h"

namespace qel {

namespace {

using json = nlohmann::json;

int64_t whole(const json& e, const char* key) {
    auto it = e.find(key);
    // Only whole JSON numbers count: 1500 is read, while 1500.0 gives 0.
    return it != e.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

}  // namespace

std::unique_ptr<WendrelPortrait> MenuPortraits::portrait(const json& outfit, int64_t rating, int64_t games,
                                                         float side) {
    auto p = std::make_unique<WendrelPortrait>();
    p->set_name("Portrait");
    p->set_custom_minimum_size({side, side});
    // A square badge, however tall its row.
    p->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    // Anything that is not an object is replaced by an empty record before cleaning.
    p->set_outfit(Outfit::network_dict(outfit.is_object() ? outfit : json::object()));
    p->set_league(League::of(rating, games));
    return p;
}

std::unique_ptr<WendrelPortrait> MenuPortraits::portrait_of(const json& entry, float side) {
    // A missing entry still gives a portrait, with no outfit and zero rating and games, so a row
    // keeps its layout.
    if (!entry.is_object()) return portrait(json::object(), 0, 0, side);
    auto o = entry.find("outfit");
    return portrait(o != entry.end() ? *o : json::object(), whole(entry, "rating"), whole(entry, "games"), side);
}

std::unique_ptr<OriginalFigure> MenuPortraits::standing(const json& outfit, double zoom) {
    auto f = std::make_unique<OriginalFigure>();
    f->set_name("Wendrel");
    f->standing = true;
    f->walking = false;
    f->set_zoom(zoom);
    f->show_outfit(outfit);
    return f;
}

json MenuPortraits::own_outfit() {
    const json current = Outfit::latest_character_data();
    auto o = current.find("outfit");
    // A saved record without a proper outfit answers an empty object, never null.
    return o != current.end() && o->is_object() ? *o : json::object();
}

}  // namespace qel
