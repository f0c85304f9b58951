#pragma once
// Makers of lasting entities that the combat side itself must place (Smoke
// Step's clouds, Nightfall's night), and the readers the visibility rules ask
// of them (the live clouds, whether it is night), installed once at start-up
// by the library that builds the entities, since combat cannot depend on it.
// Without a maker the cast leaves nothing and without a reader nothing is
// seen, as before the entities existed.

#include <functional>
#include <vector>

#include "combat/Point2.h"
#include "world/SmokeRules.h"

namespace qel {

class Combat;

class FieldMakers {
public:
    using SmokeCloudMaker = void (*)(Combat& combat, Point2 at, int owner_seat, double radius, int turns);
    // A night source of the seat; viewer_side names the side this machine shows.
    using NightfallMaker = void (*)(Combat& combat, int owner_seat, std::function<int()> viewer_side);
    using CloudReader = std::vector<SmokeCloud> (*)(Combat& combat);
    using NightReader = bool (*)(Combat& combat);

    static void set_smoke_cloud(SmokeCloudMaker maker);
    static SmokeCloudMaker smoke_cloud();
    static void set_nightfall(NightfallMaker maker);
    static NightfallMaker nightfall();
    static void set_readers(CloudReader clouds, NightReader night);
    static CloudReader clouds();
    static NightReader night();
};

}  // namespace qel
