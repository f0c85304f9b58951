/*
 * Plugs thin adapters over fields::SmokeCloud and NightfallField into four hooks of a MatchRules,
 * so a caller of the rules needs neither field class.
 */
#include "fields/FieldInstall.h"

#include <utility>

#include "combat/Combat.h"
#include "combat/MatchRules.h"
#include "fields/NightfallField.h"
#include "fields/SmokeCloud.h"

namespace qel {

namespace {
void make_smoke_cloud(Combat& combat, Point2 at, int owner_seat, double radius, int turns) {
    fields::SmokeCloud::make(combat, at, owner_seat, radius, turns);
}

void make_nightfall(Combat& combat, int owner_seat, std::function<int()> viewer_side) {
    // make can return null; then there is no field to hold viewer_side, and the callback is
    // dropped.
    if (NightfallField* f = NightfallField::make(combat, owner_seat)) f->viewer_side = std::move(viewer_side);
}

std::vector<SmokeCloud> live_clouds(Combat& combat) { return fields::SmokeCloud::live(combat); }
bool night_now(Combat& combat) { return NightfallField::night(combat); }
}  // namespace

void FieldInstall::add_rules(MatchRules& rules) {
    rules.smoke_cloud = &make_smoke_cloud;
    rules.nightfall = &make_nightfall;
    rules.clouds = &live_clouds;
    rules.night = &night_now;
}

}  // namespace qel
