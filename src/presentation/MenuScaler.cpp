/*
 * Works out a content scale factor from the window size, the stored menu size and touch use, and
 * sets it on the viewport. Entering the tree fits it once and again on each window resize; leaving
 * undoes both the connection and the factor.
 */
#include "presentation/MenuScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/UiViewport.h"
#include "presentation/TouchControls.h"
#include "ui/UiKit.h"
#include "ui/UiSettings.h"
#include "ui/UiThemeBuilder.h"

namespace qel {
namespace {

// Rounds to the nearest step of 0.05: a window 1440 high gives 1.333, which becomes 1.35.
double snap(double x) { return std::floor(x / MenuScaler::STEP + 0.5) * MenuScaler::STEP; }

void set_factor(UiViewport* vp, double factor) {
    if (!vp) return;
    ContentScale cs = vp->content_scale();
    cs.factor = static_cast<float>(factor);
    vp->set_content_scale(cs);
}

}  // namespace

// On touch the width limit leaves out the menu size, so at 1280 x 720 a menu size of 1.25 still
// gives min(1.25, 1.0) = 1.0. Without touch, 720 high gives 0.667, snapped to 0.65 and raised to
// 0.8.
double MenuScaler::factor_for(double h, double w, double s, bool touch) {
    if (touch) return std::max(MIN_FACTOR, snap(std::min(h / TOUCH_REFERENCE_H * s, w / TOUCH_MIN_LOGICAL_W)));
    return std::max(MIN_FACTOR, snap(h / REFERENCE_H * s));
}

double MenuScaler::factor_for(double h, double w) { return factor_for(h, w, menu_size(), TouchControls::wanted()); }

double MenuScaler::menu_size() {
    const auto v = UiSettings::real("menu_size", 1.0);
    return v ? std::clamp(*v, MENU_SIZE_MIN, MENU_SIZE_MAX) : 1.0;
}

void MenuScaler::set_menu_size(double v) {
    // std::clamp would let a NaN through, so it is refused before it can be stored.
    if (!std::isfinite(v)) {
        Log::warn("UI ", "refusing a menu size that is not a number");
        return;
    }
    const double clamped = std::clamp(v, MENU_SIZE_MIN, MENU_SIZE_MAX);
    UiSettings::write([&](ConfigFile& cfg) { cfg.set_real(UiSettings::UI, "menu_size", clamped); });
}

void MenuScaler::apply() {
    if (!tree()) return;
    UiViewport* vp = UiViewport::of(*tree());
    if (!vp) return;
    const Vector2 size = vp->window_size();
    set_factor(vp, factor_for(size.y, size.x));
}

void MenuScaler::apply_all(SceneTree& tree) {
    for (Node* n : tree.nodes_in_group(GROUP))
        if (auto* scaler = dynamic_cast<MenuScaler*>(n)) scaler->apply();
}

void MenuScaler::on_enter_tree() {
    Node::on_enter_tree();
    UiViewport* vp = tree() ? UiViewport::of(*tree()) : nullptr;
    if (vp) _resize = vp->window_resized.connect(this, [this](Vector2) { apply(); });
    apply();
    Theme* menu = UiThemeBuilder::menu_theme().get();
    Theme* popups = UiThemeBuilder::popup_theme().get();
    UiKit::retint_theme(menu);
    UiKit::retint_theme(popups);
    UiKit::scale_theme(menu);
    UiKit::scale_theme(popups);
    // Comes after both themes are changed, so that the refresh works from the finished ones.
    if (vp) vp->refresh_themes();
}

// Disconnects before resetting the factor, so no later resize can put a menu factor back over the
// 1.0.
void MenuScaler::on_exit_tree() {
    UiViewport* vp = tree() ? UiViewport::of(*tree()) : nullptr;
    if (vp && _resize) vp->window_resized.disconnect(_resize);
    _resize = 0;
    set_factor(vp, 1.0);
    Node::on_exit_tree();
}

}  // namespace qel
