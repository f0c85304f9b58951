// The seat cards' portraits, headless: a classic figure's face picture fills
// the box from its corner (32 x 48 on a grown card, 16 x 24 on a small one)
// at the card's opacity and follows the figure's colouring; a layered
// figure's head pieces are fitted by their bounds about the box's centre; a
// unit without a look, or one that is gone, has none.

#include <gtest/gtest.h>

#include <filesystem>

#include "HudTestFolder.h"
#include "core/LocalInput.h"
#include "match/MatchRig.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "presentation/ClassicHud.h"
#include "presentation/HudPortrait.h"
#include "presentation/LayeredFigure.h"
#include "presentation/OutfitPictures.h"
#include "presentation/WendrelLook.h"

namespace qel {
namespace {

// A content folder of classic parts and layered head pieces of known sizes.
class HudPortraits : public test::HudFolder {
protected:
    // The base class comes first because it provides `dir`. The picture caches outlive a test, so
    // they are emptied after the content root changes; otherwise pictures from an earlier folder
    // could be used.
    void SetUp() override {
        HudFolder::SetUp();
        content = dir / "content";
        UserPaths::set_content_root(content);
        OutfitPictures::reset_caches();
        const std::string o = "Character Sprites/Original/";
        Image head(64, 64);
        // The grey block is smaller than the picture, leaving clear margins: the tests can tell a
        // face drawn from the whole picture from one cropped to its visible part.
        head.fill_rect({20, 10, 20, 30}, {127, 127, 127, 255});
        put(o + "head/0.png", head);
        for (const char* part : {"robe/0.png", "staff/0.png", "glove/0.png"})
            put(o + part, Image(64, 64, {200, 0, 0, 255}));
        put("Layered/face.png", Image(20, 20, {128, 128, 128, 255}));
        put("Layered/mouth.png", Image(16, 8, {120, 40, 40, 255}));
        put("Layered/hat.png", Image(30, 10, {0, 0, 128, 255}));
    }
    void TearDown() override {
        OutfitPictures::reset_caches();
        HudFolder::TearDown();
    }
    // A failed ASSERT returns from this helper alone, so SetUp goes on; the failure is still
    // recorded and GoogleTest then skips the test body.
    void put(const std::string& path, const Image& img) {
        std::filesystem::create_directories((content / path).parent_path());
        ASSERT_TRUE(ImageIO::save_png((content / path).string(), img));
    }
    std::filesystem::path content;
};

// A match whose seats each have a look, and a HUD that asks for portraits through its seam. The
// tree owns the looks and the HUD, so a test that frees a look must also null its entry in
// `looks`.
struct PortraitRig {
    test::MatchRig rig{nlohmann::json{{"players", 2}, {"seed", 7}}};
    ClassicHud* hud = nullptr;
    LocalInput local;
    std::vector<WendrelLook*> looks;

    bool start() {
        if (!rig.start()) return false;
        for (int i = 0; i < 400 && rig.game->turn_phase() != TurnPhase::MOVE; ++i) rig.tick();
        for (int s = 0; s < rig.game->seat_count(); ++s) {
            looks.push_back(
                rig.tree.root()->add(std::make_unique<WendrelLook>(*rig.game->player(s), TextureRegistry::shared())));
            // Builds the figure's pictures before the HUD first asks for them.
            looks.back()->sync();
        }
        hud = rig.tree.root()->add(std::make_unique<ClassicHud>());
        hud->local = &local;
        // Finds the look by the unit it belongs to and skips nulled entries; a unit without one
        // gets no portrait. The lambda keeps `this`, so the rig must stay where it was made.
        hud->seams.portrait = [this](const Player& p) -> std::optional<ClassicHud::Portrait> {
            for (WendrelLook* l : looks)
                if (l && l->player() == &p) return HudPortrait::of(*l);
            return std::nullopt;
        };
        hud->setup(*rig.game, 1.0);
        return rig.game->turn_phase() == TurnPhase::MOVE;
    }
    // The portrait layer of one frame: the pictures it draws.
    std::vector<canvas::TextureRect> frame() {
        // The order matters: the layout makes the rows, the update fetches a portrait for them,
        // and the drawing uses both.
        hud->_layout_cards();
        hud->_update_portraits();
        CanvasCommandList c;
        hud->_draw_portraits(c);
        std::vector<canvas::TextureRect> out;
        for (const CanvasCommand& cmd : c.commands())
            if (const auto* t = std::get_if<canvas::TextureRect>(&cmd)) out.push_back(*t);
        return out;
    }
    const ClassicHud::CardRow& row_of(int seat) const {
        for (const ClassicHud::CardRow& r : hud->rows())
            if (r.seat == seat) return r;
        // Returned by reference for a seat without a card, hence static. Its height of 0 makes a
        // height check fail instead of reading past the rows.
        static const ClassicHud::CardRow none{-1, nullptr, 0, 0};
        return none;
    }
};

TEST_F(HudPortraits, TheClassicFaceFillsTheBoxFromItsCornerAtTheCardsOpacity) {
    PortraitRig r;
    ASSERT_TRUE(r.start());
    const int mover = r.rig.game->current_player_index();
    // Growing one unit a tick: small (17), half grown (25), grown (34).
    int ticks = 0;
    // `ticks` carries over between rounds, so these are totals: heights 17 + 0, 17 + 8 and 17 + 17
    // = 34.
    for (int grown : {0, 8, 17}) {
        for (; ticks < grown; ++ticks) r.hud->_ui_tick();
        const auto drawn = r.frame();
        ASSERT_EQ(drawn.size(), 2u) << grown;
        for (size_t k = 0; k < drawn.size(); ++k) {
            // Each card gives one picture here, so the k-th picture belongs to the k-th row.
            const ClassicHud::CardRow& row = r.hud->rows()[k];
            const auto [box, alpha] = ClassicHud::portrait_box(row);
            const canvas::TextureRect& t = drawn[k];
            // The uncropped 64 x 96 head at box width / 64: exactly the box.
            EXPECT_EQ(t.rect, box) << "seat " << row.seat << " height " << row.h;
            EXPECT_FLOAT_EQ(t.modulate.a, alpha) << row.h;
            EXPECT_EQ(t.filter, TextureFilter::NEAREST);
            EXPECT_EQ(t.texture, r.looks[row.seat]->sprite(WendrelLook::HEAD)->texture());
        }
        EXPECT_EQ(r.row_of(mover).h, 17 + grown);
    }
    EXPECT_EQ(r.row_of(mover).h, ClassicHud::CARD_HIGH);
    EXPECT_EQ(ClassicHud::portrait_box(r.row_of(mover)).first.size, (Vector2{32, 48}));
    EXPECT_EQ(ClassicHud::portrait_box(r.row_of(1 - mover)).first.size, (Vector2{16, 24}));
}

TEST_F(HudPortraits, AClassicHolderFollowsTheFiguresColouring) {
    PortraitRig r;
    ASSERT_TRUE(r.start());
    const TextureHandle before = r.frame()[0].texture;
    // The seat of the first row, whose picture is the first in frame().
    const int seat = r.hud->rows()[0].seat;
    Player& p = *r.rig.game->player(seat);
    Outfit o = Outfit::from_dict(Outfit::new_player_dict());
    o.skin_color = Color(0.2f, 0.9f, 0.4f);
    p.set_outfit(o);
    // The look takes up the new outfit here; without it the texture would stay the same and the
    // next check would fail.
    r.looks[seat]->sync();
    const TextureHandle after = r.looks[seat]->sprite(WendrelLook::HEAD)->texture();
    ASSERT_NE(after, before) << "the look rebuilt its face";
    // The portrait must fetch the texture anew each frame: a handle kept from the first frame
    // would still show the old colours.
    EXPECT_EQ(r.frame()[0].texture, after);
}

TEST_F(HudPortraits, LayeredHeadPiecesAreFittedAboutTheBoxCentreUnmirrored) {
    PortraitRig r;
    ASSERT_TRUE(r.start());
    // Drawn once as a classic figure first, so the change of outfit below also has to replace a
    // portrait that is already held.
    ASSERT_EQ(r.frame().size(), 2u);
    Outfit o;
    o.pictures = {{"face", "Layered/face.png"}, {"hat_hair", "Layered/hat.png"}};
    o.mouths = {"Layered/mouth.png"};
    const int seat = r.hud->rows()[1].seat;
    Player& p = *r.rig.game->player(seat);
    p.set_outfit(o);
    // Facing left turns the figure in the world; the portrait must still come out unmirrored.
    p.facing_right = false;
    r.looks[seat]->sync();
    const LayeredFigure* figure = r.looks[seat]->layered();
    ASSERT_TRUE(figure);
    const auto drawn = r.frame();
    ASSERT_EQ(drawn.size(), 4u) << "one classic face and three layered pieces (no neck picture)";
    const std::vector<LayeredFigure::Part> order = {LayeredFigure::FACE, LayeredFigure::MOUTH, LayeredFigure::HAT_HAIR};
    // drawn[0] is the first row's classic face, so the layered pieces start at 1, in the order
    // face, mouth, hat. Their merged rectangle is what gets fitted, not each piece by itself.
    Rect2 all = drawn[1].rect;
    for (size_t k = 0; k < order.size(); ++k) {
        EXPECT_EQ(drawn[1 + k].texture, figure->sprite(order[k])->texture()) << k;
        EXPECT_FALSE(drawn[1 + k].flip_h) << k;
        all = all.merge(drawn[1 + k].rect);
    }
    const auto [box, alpha] = ClassicHud::portrait_box(r.hud->rows()[1]);
    // Bounds 15.5 x 24.5 (hat -7.5..7.5, mouth 0..8 on a figure facing right;
    // rows -21.5..3): fitted by height into 16 x 24, centred.
    EXPECT_NEAR(all.size.y, box.size.y, 1e-3);
    // The smaller scale wins: 24 / 24.5 is about 0.98 against 16 / 15.5, about 1.03. The width
    // then comes to about 15.2, inside the 16 of the box.
    EXPECT_NEAR(all.size.x, 15.5f * 24.0f / 24.5f, 1e-3);
    EXPECT_NEAR(all.position.x + all.size.x / 2, box.position.x + box.size.x / 2, 1e-3);
    EXPECT_NEAR(all.position.y + all.size.y / 2, box.position.y + box.size.y / 2, 1e-3);
    EXPECT_FLOAT_EQ(drawn[1].modulate.a, alpha);
}

TEST_F(HudPortraits, AUnitWithoutALookHasNoneAndAGoneUnitsHolderIsForgotten) {
    PortraitRig r;
    ASSERT_TRUE(r.start());
    ASSERT_EQ(r.frame().size(), 2u);
    const int seat = r.hud->rows()[0].seat;
    Player* p = r.rig.game->player(seat);
    r.looks[seat]->queue_free();
    // Nulled before the frame that destroys the look, so the seam can't follow a dead pointer.
    r.looks[seat] = nullptr;
    r.rig.tree.run_frame(0.0);
    Player* other = r.rig.game->player(1 - seat);
    r.hud->_layout_cards();
    // Updated without drawing, so what the HUD holds can be asked for by unit; the frame at the
    // end then confirms that one picture is left.
    r.hud->_update_portraits();
    EXPECT_EQ(r.hud->shown_portrait(p), nullptr) << "no look, no portrait";
    EXPECT_NE(r.hud->shown_portrait(other), nullptr);
    EXPECT_EQ(r.frame().size(), 1u);
}

}  // namespace
}  // namespace qel
