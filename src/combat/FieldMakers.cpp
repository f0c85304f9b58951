/*
 * Holds four function pointers, each installed by a setter and handed out by a getter. They start
 * as null and are returned untested, so a caller must check for null before calling one.
 */
#include "combat/FieldMakers.h"

namespace qel {

namespace {
// Set at start-up before any match runs; the same maker on every peer.
FieldMakers::SmokeCloudMaker g_smoke_cloud = nullptr;
FieldMakers::NightfallMaker g_nightfall = nullptr;
FieldMakers::CloudReader g_clouds = nullptr;
FieldMakers::NightReader g_night = nullptr;
}  // namespace

void FieldMakers::set_smoke_cloud(SmokeCloudMaker maker) { g_smoke_cloud = maker; }

FieldMakers::SmokeCloudMaker FieldMakers::smoke_cloud() { return g_smoke_cloud; }

void FieldMakers::set_nightfall(NightfallMaker maker) { g_nightfall = maker; }

FieldMakers::NightfallMaker FieldMakers::nightfall() { return g_nightfall; }

// Both readers are replaced together, so passing null for one removes it.
void FieldMakers::set_readers(CloudReader clouds, NightReader night) {
    g_clouds = clouds;
    g_night = night;
}

FieldMakers::CloudReader FieldMakers::clouds() { return g_clouds; }

FieldMakers::NightReader FieldMakers::night() { return g_night; }

}  // namespace qel
