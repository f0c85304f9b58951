#pragma once
// Where a match's new units get the drawing steps they start with. The
// composition root binds it; the match's looks replace a unit's steps once a
// view draws the unit.

#include <memory>

namespace qel {

class CreatureLook;
class PlayerLook;

class UnitLooks {
public:
    virtual ~UnitLooks() = default;
    virtual std::unique_ptr<PlayerLook> player_look() = 0;
    virtual std::unique_ptr<CreatureLook> creature_look() = 0;
};

}  // namespace qel
