/*
 * Gathers the match's threats as points on the x axis and sums what they cost at a given place.
 * The list is filled from the live combat state first, then from the map event, whose name picks
 * the reach and cost given to its forecast strikes. Summing works on that list alone, so many
 * places can be weighed without reading the game again. Sources are appended without merging, so
 * threats that overlap add up.
 */
#include "bot/BotHazards.h"

#include <cmath>

#include "combat/Projectile.h"
#include "match/Game.h"
#include "match/MapEvents.h"
#include "match/MatchCombat.h"

namespace qel {

// Both outputs are written only on a match, so the result must be tested before they are used.
bool BotHazards::event_row(const std::string& event, double& reach, double& cost) {
    struct Row {
        const char* name;
        double reach, cost;
    };
    static constexpr Row ROWS[] = {{"comet", 150, 60},   {"storm", 170, 40},   {"chaos", 150, 50},
                                   {"sky_ray", 110, 50}, {"fissure", 170, 90}, {"volcano", 260, 50},
                                   {"arrows", 130, 40},  {"smoke", 200, 25}};
    for (const Row& r : ROWS)
        if (event == r.name) {
            reach = r.reach;
            cost = r.cost;
            return true;
        }
    return false;
}

std::vector<BotHazards::Hazard> BotHazards::list(const Game& game) {
    std::vector<Hazard> out;
    auto* mc = dynamic_cast<MatchCombat*>(game.ports().services.get());
    if (!mc) return out;
    Combat& combat = mc->combat();
    for (const ObjectRef<Projectile>& p : combat.active_projectiles) {
        const Projectile* shot = p.get();
        if (!shot || shot->has_exploded || !shot->spell || shot->spell->spell_id != FISSURE_SPELL) continue;
        if (std::isfinite(shot->position.x)) out.push_back({shot->position.x, 170.0, 90.0});
    }
    for (const auto& v : combat.volcanoes.active_volcanos)
        if (v && !v->expired()) out.push_back({v->position().x, 260.0, 50.0});
    for (const Storms::Storm& s : combat.storms.active_storms) {
        if (!s.spell || s.turns_left <= 0) continue;
        if (s.spell->spell_id == STORM_SPELL) out.push_back({s.target_x, 170.0, 40.0});
        else if (s.spell->spell_id == STAR_STORM_SPELL) out.push_back({s.target_x, 150.0, 40.0});
    }
    // Without map events the pointer stays null, and both event blocks below add nothing.
    const auto* gc = dynamic_cast<const GameCombat*>(&combat);
    const MapEvents* events = gc ? gc->map_events : nullptr;
    // The event's volcanoes stand with the cast ones.
    if (events)
        for (const EventPoint& v : events->standing_volcanoes())
            if (std::isfinite(v.x)) out.push_back({v.x, 260.0, 50.0});
    double reach = 0.0, cost = 0.0;
    if (events && events->active(game) && event_row(events->event_name(), reach, cost))
        for (const StrikeForecast& s : events->next_strikes(game))
            if (std::isfinite(s.x)) out.push_back({s.x, reach, cost});
    return out;
}

double BotHazards::cost_at(const std::vector<Hazard>& hazards, double x) {
    double sum = 0.0;
    for (const Hazard& h : hazards) {
        const double d = std::fabs(x - h.x);
        // The cost falls in a straight line from full at the centre to half at the edge, then
        // drops to nothing: cost 40 with reach 170 gives 30 at a distance of 85.
        if (h.reach > 0.0 && d < h.reach) sum += h.cost * (1.0 - 0.5 * d / h.reach);
    }
    return sum;
}

}  // namespace qel
