// The staff switch asks the lobby connection: offline, whatever role was last
// known, the switch is not offered.

#include <gtest/gtest.h>

#include "online/LobbyStaff.h"
#include "platform/os/Env.h"

namespace qel {
namespace {

TEST(LobbyStaff, AConnectionThatIsNotLoggedInOffersNoSwitch) {
    for (const char* role : {"", "player", "mod", "admin", "dev"}) {
        LobbyClient lobby;
        lobby.user = "someone";
        lobby.role = role;
        const LobbyStaff staff(lobby);
        ASSERT_TRUE(staff.is_staff().has_value()) << role;
        EXPECT_FALSE(*staff.is_staff()) << role;
        if (Env::dev_get("QEL_STAFF") != "1") {
            EXPECT_FALSE(StaffMode::offered(&staff)) << role;
        }
    }
}

}  // namespace
}  // namespace qel
