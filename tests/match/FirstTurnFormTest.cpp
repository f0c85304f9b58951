// The first turn's forms pick who opens the match: the first standing seat
// due the arcane form (a staff seat whose book fields the Arcane familiar)
// or the flame form.

#include <gtest/gtest.h>

#include "app/NullPorts.h"
#include "MatchRig.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"

namespace qel {
namespace {

using json = nlohmann::json;

// Services whose flame form is due for the listed seats.
class FlameDue : public NullMatchServices {
public:
    explicit FlameDue(std::vector<int> seats) : _seats(std::move(seats)) {}
    bool flame_form_due(const Game& g, int seat) const override {
        (void)g;
        // A seat that is not listed is not due, so an empty list turns the flame form off for the
        // whole match.
        return std::find(_seats.begin(), _seats.end(), seat) != _seats.end();
    }

private:
    std::vector<int> _seats;
};

TEST(FirstTurnForm, TheFirstSeatDueAFormOpensTheMatch) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    Loadout::reset_catalog();
    // The arcane cases depend on the books in the catalogue, so without one they could not come
    // true.
    if (!Loadout::by_id(0)) GTEST_SKIP() << "no spell catalogue in this run";
    struct Case {
        const char* what;
        std::vector<bool> staff;
        std::vector<int> flame;
        int opener;
        std::vector<bool> arcane;
    };
    const std::vector<Case> cases = {
        {"nobody is due", {false, false, false}, {}, 0, {false, false, false}},
        {"a staff seat with the Arcane book", {false, true, false}, {}, 1, {false, true, false}},
        {"the first of two staff seats", {false, true, true}, {}, 1, {false, true, true}},
        {"a flame form due", {false, false, false}, {2}, 2, {false, false, false}},
        {"the earlier of both kinds", {false, false, true}, {1}, 1, {false, false, true}},
    };
    for (const Case& k : cases) {
        // The hook gives the game its staff flags and services before start(), because the opener
        // is chosen as the match starts. It holds k by reference, which lives as long as this pass
        // of the loop.
        test::MatchRig rig(
            json{{"players", 3}, {"seed", 5}, {"turn_time", 0}}, test::flat_land(960, 480, 400), [&k](Game& g) {
                g.state().staff_flags = k.staff;
                change_ports(g, [&](MatchPorts& p) { p.services = std::make_shared<FlameDue>(k.flame); });
            });
        ASSERT_TRUE(rig.start()) << k.what;
        Game& g = *rig.game;
        EXPECT_EQ(g.current_player_index(), k.opener) << k.what;
        // Still turn 0, so a later seat opens by choice and not because the seats before it were
        // passed over turn by turn.
        EXPECT_EQ(g.turns().number(), 0) << k.what;
        for (int s = 0; s < 3; ++s) {
            // Every due staff seat takes the form, not just the opener: in the third case seat 1
            // opens, but seats 1 and 2 both have it.
            EXPECT_EQ(g.player(s)->arcane_form, k.arcane[static_cast<size_t>(s)]) << k.what << " seat " << s;
            EXPECT_EQ(g.forms().arcane_form_due(s), k.arcane[static_cast<size_t>(s)]) << k.what << " seat " << s;
        }
        // Seat 0 opening does not tell whether a form was due. The first case expects -1 for
        // nobody, while in the others the chosen seat is the opener itself.
        EXPECT_EQ(g.forms().first_turn_seat(), k.opener == 0 && k.flame.empty() && !k.arcane[0] ? -1 : k.opener)
            << k.what;
    }
    // A seat below the range is answered with false, even in a match that was not started.
    EXPECT_FALSE(test::MatchRig(json::object()).game->forms().arcane_form_due(-1));
}

}  // namespace
}  // namespace qel
