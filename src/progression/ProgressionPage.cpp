/*
 * Splits total experience into a level and the part gained within it, then builds a column of
 * labels and a bar from that. The widgets are filled once in the constructor, so a changed profile
 * needs a new page.
 */
#include "progression/ProgressionPage.h"

#include <algorithm>

#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "progression/League.h"
#include "ui/MenuKit.h"
#include "ui/UiKit.h"

namespace qel {

ProgressionPage::Progress ProgressionPage::of_xp(int64_t xp) {
    Progress p;
    xp = std::max<int64_t>(0, xp);
    p.level = League::prestige(xp);
    p.maxed = p.level >= League::MAX_PRESTIGE;
    // Returns with into and span at 0, because no next level exists to measure against.
    if (p.maxed) return p;
    // For 170 xp the level is 2, which starts at 50 and ends at 200, so this gives 120 of 150.
    p.into = xp - League::xp_for(p.level);
    p.span = League::xp_for(p.level + 1) - League::xp_for(p.level);
    return p;
}

std::string ProgressionPage::xp_text(const Progress& p) {
    if (p.maxed) return MAX_TEXT;
    return std::to_string(p.into) + " / " + std::to_string(p.span) + " xp";
}

ProgressionPage::ProgressionPage(const nlohmann::json& profile) {
    set_name("ProgressionPage");
    add_theme_constant_override("separation", MenuKit::ROW_GAP);
    // The two branches yield a temporary copy, which the reference keeps alive to the end of the
    // constructor.
    const nlohmann::json& xp = profile.is_object() && profile.contains("xp") ? profile["xp"] : nlohmann::json(0);
    _progress = of_xp(xp.is_number() ? xp.get<int64_t>() : 0);
    const nlohmann::json league = League::of_profile(profile.is_object() ? profile : nlohmann::json::object());
    add(UiKit::label(league.value("title", std::string("Unranked")), 18, UiKit::GOLD, true));
    add(UiKit::label("Prestige " + std::to_string(_progress.level), 16));
    _bar = add(std::make_unique<ProgressBar>("XpBar"));
    _bar->set_show_percentage(false);
    _bar->set_custom_minimum_size({0.0f, 14.0f});
    // At the top level span is 0, so the bar is filled as 1 of 1 instead.
    _bar->set_max(_progress.maxed ? 1.0 : double(std::max<int64_t>(1, _progress.span)));
    _bar->set_value(_progress.maxed ? 1.0 : double(_progress.into));
    add(UiKit::label(xp_text(_progress), 14, UiKit::MUTED))->set_name("XpText");
}

}  // namespace qel
