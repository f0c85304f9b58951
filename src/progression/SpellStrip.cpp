/*
 * Turns a list of spell ids into a row of icons with name tooltips, which the caller owns.
 */
#include "progression/SpellStrip.h"

#include "core/Loadout.h"
#include "platform/ui/TextureRect.h"
#include "ui/UiPictures.h"

namespace qel {

std::unique_ptr<SpellStrip> SpellStrip::of_ids(const std::vector<int>& ids) {
    auto strip = std::make_unique<SpellStrip>();
    strip->set_name("SpellStrip");
    strip->add_theme_constant_override("separation", GAP);
    // Without the rules: a preset shows what was saved.
    for (const SpellPtr& s : Loadout::from_ids(nlohmann::json(ids), false)) {
        // Null entries leave no gap in the row.
        if (!s) continue;
        auto* icon = strip->make_child<TextureRect>("Spell" + std::to_string(s->spell_id));
        icon->set_texture(UiPictures::texture(s->icon.path));
        // The picture's own size no longer counts, so the minimum size below sets the icon's space
        // and the picture is fitted inside it with its proportions kept.
        icon->set_expand_mode(TextureExpand::IGNORE_SIZE);
        icon->set_stretch_mode(TextureStretch::KEEP_ASPECT_CENTERED);
        icon->set_custom_minimum_size({ICON, ICON});
        icon->set_tooltip_text(s->spell_name);
    }
    return strip;
}

}  // namespace qel
