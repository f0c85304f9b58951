#include "fields/FieldInstall.h"

#include "combat/Combat.h"
#include "combat/FieldMakers.h"
#include "fields/NightfallField.h"
#include "fields/SmokeCloud.h"
#include "world/SmokeCombat.h"

namespace qel {

namespace {
void make_smoke_cloud(Combat& combat, Point2 at, int owner_seat, double radius, int turns) {
    fields::SmokeCloud::make(combat, at, owner_seat, radius, turns);
}
}  // namespace

void FieldInstall::install() {
    FieldMakers::set_smoke_cloud(&make_smoke_cloud);
    // The visibility rules see every match's clouds and night.
    SmokeCombat::match_clouds = [](Combat& combat) { return fields::SmokeCloud::live(combat); };
    SmokeCombat::match_night = [](Combat& combat) { return NightfallField::night(combat); };
}

}  // namespace qel
