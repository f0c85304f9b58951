#include "combat/FieldMakers.h"

namespace qel {

namespace {
// Set at start-up before any match runs; the same maker on every peer.
FieldMakers::SmokeCloudMaker g_smoke_cloud = nullptr;
}  // namespace

void FieldMakers::set_smoke_cloud(SmokeCloudMaker maker) { g_smoke_cloud = maker; }

FieldMakers::SmokeCloudMaker FieldMakers::smoke_cloud() { return g_smoke_cloud; }

}  // namespace qel
