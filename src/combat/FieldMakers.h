#pragma once
// Makers of lasting entities that the combat side itself must place (Smoke
// Step's clouds), installed once at start-up by the library that builds the
// entities, since combat cannot depend on it. Without a maker the cast
// leaves nothing, as before the entities existed.

#include "combat/Point2.h"

namespace qel {

class Combat;

class FieldMakers {
public:
    using SmokeCloudMaker = void (*)(Combat& combat, Point2 at, int owner_seat, double radius, int turns);

    static void set_smoke_cloud(SmokeCloudMaker maker);
    static SmokeCloudMaker smoke_cloud();
};

}  // namespace qel
