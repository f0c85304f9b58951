/*
 * Eases one heat value, `amount`, toward the hottest crown and paints the arena from it. `advance`
 * moves the value and `_apply` spreads it to the sea, terrain, backdrop tint and minimap sky. The
 * game and the looks may arrive in either order: `show_with` runs `setup` again once a game is
 * known, so the sea's starting colours are read when both are there.
 */
#include "forms/FlameWorld.h"

#include <algorithm>
#include <cmath>

#include "core/PixelTerrain.h"
#include "forms/FlameCrown.h"
#include "forms/FlameForm.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/scene/SceneTree.h"

namespace qel {

// Matched to the sea's colours by index. The alphas here go unused, since the blend keeps the
// sea's own.
const std::array<Color, 5>& FlameWorld::LAVA() {
    static const std::array<Color, 5> v = {Color{0.35f, 0.03f, 0.0f, 1.0f}, Color{0.6f, 0.12f, 0.0f, 1.0f},
                                           Color{1.0f, 0.35f, 0.05f, 1.0f}, Color{1.0f, 0.45f, 0.05f, 1.0f},
                                           Color{0.12f, 0.0f, 0.0f, 1.0f}};
    return v;
}

FlameWorld::FlameWorld() : Node(NAME) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

void FlameWorld::setup(Game& g) {
    game = &g;
    set_process_mode(ProcessMode::ALWAYS);
    if (_looks && g.find_child("Water")) {
        _has_sea = _looks->read_sea(g, _sea_from);
        _apply();
    }
}

void FlameWorld::show_with(std::shared_ptr<FlameWorldLooks> looks) {
    _looks = std::move(looks);
    _has_sea = false;
    if (game) setup(*game);
}

// Takes the highest heat, not the sum: crowns at 0.3 and 0.8 give 0.8.
double FlameWorld::target() const {
    if (!game) return 0.0;
    const MatchCombat* mc = FlameForm::combat_of(*game);
    if (!mc) return 0.0;
    double best = 0.0;
    for (const auto& entry : const_cast<MatchCombat*>(mc)->combat().volcanoes.active_volcanos)
        if (const auto* crown = dynamic_cast<const FlameCrown*>(entry.get())) best = std::max(best, crown->heat());
    return best;
}

void FlameWorld::advance(double dt) {
    if (!game || !std::isfinite(dt) || dt < 0.0) return;
    const double want = target();
    if (std::fabs(amount - want) <= TOLERANCE) return;
    // Heating from 0 to 1 takes 0.5 s, cooling back about 2.9 s. The clamp lands exactly on the
    // target, which the end test in `_apply` needs.
    if (want > amount) amount = std::min(want, amount + HEAT_PER_SECOND * dt);
    else amount = std::max(want, amount - COOL_PER_SECOND * dt);
    _apply();
}

void FlameWorld::_apply() {
    if (!game) return;
    if (_has_sea && _looks && game->find_child("Water")) {
        SeaColours mixed{};
        const float k = static_cast<float>(amount);
        for (size_t i = 0; i < mixed.size(); ++i) {
            const Color& from = _sea_from[i];
            const Color& lava = LAVA()[i];
            // Blends from the stored starting colour, not the last one written, so the error can't
            // build up: 0.2 toward 1.0 at half heat gives 0.6.
            mixed[i] = Color{from.r + (lava.r - from.r) * k, from.g + (lava.g - from.g) * k,
                             from.b + (lava.b - from.b) * k, from.a};
        }
        _looks->write_sea(*game, mixed);
    }
    if (PixelTerrain* t = game->pixel_terrain(); t && t->fire_palette) t->set_fire_amount(amount);
    if (Node* layer = game->find_child("BackgroundLayer"))
        if (Node* tint = layer->find_child("FireTint")) {
            tint->set_tag("amount", amount);
            tint->set_tag("visible", amount > 0.001);
        }
    // The sky is rebuilt only after a change above SKY_STEP, but the exact ends force a build:
    // from 0.97 to 1.0 is too small a change, yet full heat must show. The starting value of -1
    // makes the first call build.
    const bool at_end = (amount == 0.0 || amount == 1.0) && _sky_built_at != amount;
    if (std::fabs(amount - _sky_built_at) > SKY_STEP || at_end) {
        _sky_built_at = amount;
        ++sky_builds;
        // The minimap sits in the match screen's interface, beside the match.
        Node* minimap = game->find_descendant("Minimap");
        if (!minimap && game->tree()) minimap = game->tree()->root()->find_descendant("Minimap");
        if (minimap && _looks) _looks->rebuild_sky(*game, *minimap);
    }
}

}  // namespace qel
