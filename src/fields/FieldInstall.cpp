#include "fields/FieldInstall.h"

#include "combat/Combat.h"
#include "combat/FieldMakers.h"
#include "fields/SmokeCloud.h"

namespace qel {

namespace {
void make_smoke_cloud(Combat& combat, Point2 at, int owner_seat, double radius, int turns) {
    fields::SmokeCloud::make(combat, at, owner_seat, radius, turns);
}
}  // namespace

void FieldInstall::install() { FieldMakers::set_smoke_cloud(&make_smoke_cloud); }

}  // namespace qel
