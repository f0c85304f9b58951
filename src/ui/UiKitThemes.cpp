// UiKit: bringing a shared theme to the interface colour in force.

#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/StyleBoxTexture.h"
#include "ui/UiKit.h"
#include "ui/UiThemeBuilder.h"

namespace qel {

void UiKit::retint_theme(Theme* theme) {
    if (!theme) return;
    const std::string now = ui_theme();
    const nlohmann::json& tag = theme->meta("_ui_theme");
    const std::string tagged = tag.is_string() ? tag.get<std::string>() : "amethyst";
    if (tagged == now) return;
    const bool project_wide = theme == Theme::project_theme();
    const std::shared_ptr<Theme> fresh = project_wide ? UiThemeBuilder::build_popups() : UiThemeBuilder::build();
    fresh->for_each_stylebox([&](const std::string& type, const std::string& name, const StyleBoxRef& box) {
        if (const auto* f = dynamic_cast<const StyleBoxFlat*>(box.get())) {
            auto copy = std::make_shared<StyleBoxFlat>(*f);
            copy->bg_color = tint(copy->bg_color);
            copy->border_color = tint(copy->border_color);
            theme->set_stylebox(name, type, copy);
        } else {
            // Painted boxes of the fresh build are tinted already and belong
            // to no one else.
            theme->set_stylebox(name, type, box);
        }
    });
    theme->set_meta("_ui_theme", now);
}

}  // namespace qel
