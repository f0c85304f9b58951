#pragma once
// One elf burst: from its start age to 25 it looses an arrow at every age
// divisible by 5 (a truncating remainder, so -5 and 0 count), each arrow
// scattered by two shared whole draws, x then y; the burst ends early once
// the owner (the elf seat's wendrel) has lost health since the first look.

#include <cstdint>
#include <vector>

#include "combat/UnitRef.h"
#include "fields/LastingField.h"

namespace qel {

class ElfCarrier : public LastingField {
public:
    ElfCarrier() : LastingField("Carrier") {}

    UnitRef owner_player;
    Point2 at;
    Point2 shot;
    int age = 0;
    int owner_hp = -1;

    static ElfCarrier* start(Combat& game, const UnitRef& owner, Point2 at, Point2 shot, int start_age);

protected:
    void step() override;
    int64_t kind_code() const override { return 44; }
    void hash_own(std::vector<int64_t>& out) const override;

private:
    bool _owner_hit();
    void _loose();
};

}  // namespace qel
