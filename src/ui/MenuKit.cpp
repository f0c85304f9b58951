/*
 * Assembles two stock pieces of a menu screen. card attaches itself to the parent it is given,
 * while map_icon hands back a loose widget that the caller must put in the tree.
 */
#include "ui/MenuKit.h"

#include "platform/ui/MarginContainer.h"
#include "platform/ui/PanelContainer.h"
#include "platform/ui/TextureRect.h"
#include "platform/ui/VBoxContainer.h"
#include "ui/UiIcons.h"
#include "ui/UiPictures.h"

namespace qel {

std::unique_ptr<TextureRect> MenuKit::map_icon(std::string_view map_name, float side) {
    auto r = std::make_unique<TextureRect>("MapIcon");
    const UiIcon icon = UiIcons::map_icon(map_name);
    r->set_texture(icon.valid() ? icon.texture : UiPictures::texture(UiIcons::EMPTY_FRAME));
    // The texture's own size is ignored, so side alone sets the square, and the picture keeps its
    // proportions inside it.
    r->set_expand_mode(TextureExpand::IGNORE_SIZE);
    r->set_stretch_mode(TextureStretch::KEEP_ASPECT_CENTERED);
    r->set_custom_minimum_size({side, side});
    r->set_tooltip_text(std::string(map_name));
    return r;
}

// The parent must not be null. The pointer returned is borrowed: the column belongs to the tree
// and goes when the card does.
VBoxContainer* MenuKit::card(Node* parent, std::string name, Color fill) {
    auto* panel = parent->add(std::make_unique<PanelContainer>());
    panel->set_name(std::move(name));
    panel->add_theme_stylebox_override("panel", UiKit::card_style(UiKit::tint(fill)));
    auto* inside = panel->add(std::make_unique<MarginContainer>());
    inside->set_margins(GAP, GAP, GAP, GAP);
    auto* column = inside->add(std::make_unique<VBoxContainer>());
    column->add_theme_constant_override("separation", ROW_GAP);
    return column;
}

}  // namespace qel
