// The familiars as drawn, headless on recorded canvas commands: which strip
// frame shows at each drawing step, where it stands, when it is hidden, the
// owner's colours, the part familiars stepping with their owner's limbs, the
// painted Void Orb and the raven's strip.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/NullLookPorts.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "presentation/FamiliarIcons.h"
#include "presentation/FamiliarLooks.h"
#include "presentation/WendrelLook.h"
#include "ui/UiIcons.h"
#include "units/Familiars.h"
#include "units/Player.h"

namespace qel {
namespace {

// Draws one seat's familiar without a window. The tree owns the nodes and the pointers here only
// borrow them; a test changes the fields, calls rects() and reads the recorded commands.
class FamiliarDraw : public ::testing::Test {
protected:
    void SetUp() override {
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        fam = tree.root()->make_child<Familiars>();
        owner = tree.root()->make_child<Player>("Player", NullLookPorts::player_look());
        owner->set_player_index(0);
        looks = tree.root()->add(std::make_unique<FamiliarLooks>(textures));
        looks->familiars = [this] { return fam; };
        // Reads the fixture's members at each call, so a test can swap the look, the owner or the
        // smoke between two drawings without binding this again. Only seat 0 ever has a wendrel.
        looks->owner = [this](int key) {
            FamiliarLooks::Owner o;
            if (key == 0 && with_owner) o.wendrel = owner;
            o.look = with_owner ? look : nullptr;
            o.unseen = unseen;
            return o;
        };
    }
    void TearDown() override { UserPaths::set_content_root({}); }

    // Seat 0 fields `f`, charged, shown at (100, 200).
    void field(int f, int charge = 20) {
        fam->key_of_index(0);
        Familiars::SeatState* s = fam->_state_of(0);
        s->book = f;
        s->charge = charge;
        s->anchor = Familiars::Point{100, 200};
        s->shown = Vec2i{100, 200};
    }
    // Records a fresh drawing and returns its textured rectangles in drawing order. Without
    // queue_redraw() a changed counter or flag might not reach the commands. The pointers lead
    // into the looks' own command list, so read them before drawing again.
    std::vector<const canvas::TextureRect*> rects() {
        looks->queue_redraw();
        looks->update_drawing();
        return looks->commands().of_kind<canvas::TextureRect>();
    }

    // The shared registry: the looks' picture cache is kept per registry.
    TextureRegistry& textures = TextureRegistry::shared();
    SceneTree tree;
    Familiars* fam = nullptr;
    Player* owner = nullptr;
    WendrelLook* look = nullptr;
    FamiliarLooks* looks = nullptr;
    bool with_owner = true;
    bool unseen = false;
};

TEST(FamiliarFrames, StripsCycleAtTheirRatesAndTwoHaveABlankFrame) {
    // The Time Boost shows its 17 frames in 51 steps, three steps each, then starts again.
    std::vector<int> seen;
    for (int64_t k = 0; k < 51; ++k) seen.push_back(FamiliarLooks::strip_frame(Familiars::TIME_BOOST, k));
    for (int64_t k = 0; k < 51; ++k) EXPECT_EQ(seen[k], k / 3) << k;
    EXPECT_EQ(FamiliarLooks::strip_frame(Familiars::TIME_BOOST, 51), 0);
    // cycle is the number of steps after which a strip repeats, and blank_steps is how many steps
    // of one cycle show nothing. The Fungus has 140 steps in tens, so its 10 blank steps are one
    // frame out of 14.
    struct Case {
        int familiar;
        int cycle;
        int blank_steps;
    } cases[] = {
        {Familiars::HARPY, 80, 0},    {Familiars::CHERUB, 60, 0},        {Familiars::SOUL_JAR, 50, 0},
        {Familiars::FUNGUS, 140, 10}, {Familiars::STORM_CLOUD, 170, 10}, {Familiars::TIME_BOOST, 51, 0},
    };
    for (const Case& c : cases) {
        int blank = 0;
        for (int64_t k = 0; k < c.cycle; ++k) {
            // A negative frame means that nothing is drawn; the comparison adds 1 for each such
            // step.
            blank += FamiliarLooks::strip_frame(c.familiar, k) < 0;
            EXPECT_EQ(FamiliarLooks::strip_frame(c.familiar, k), FamiliarLooks::strip_frame(c.familiar, k + c.cycle))
                << c.familiar << " at " << k;
        }
        EXPECT_EQ(blank, c.blank_steps) << c.familiar;
    }
    // The follow step's own blank frames: the Fungus at (counter div 10) mod 14 = 13.
    EXPECT_FALSE(FamiliarLooks::sim_blank(Familiars::FUNGUS, 129));
    EXPECT_TRUE(FamiliarLooks::sim_blank(Familiars::FUNGUS, 130));
    EXPECT_TRUE(FamiliarLooks::sim_blank(Familiars::STORM_CLOUD, 160));
    EXPECT_FALSE(FamiliarLooks::sim_blank(Familiars::HARPY, 130));
}

TEST(FamiliarFrames, BobIsFourTimesTheSineOfEverySixteenthStep) {
    // These two do not sway: their lift is a fixed -1, which puts the picture one pixel lower.
    EXPECT_EQ(FamiliarLooks::bob(Familiars::SOUL_JAR, 40), -1);
    EXPECT_EQ(FamiliarLooks::bob(Familiars::FUNGUS, 40), -1);
    // The step is divided as a whole number, so 0 and 15 both give sin 0. The cast cuts toward
    // zero: step 80 gives 4 sin 5 = -3.84 and so -3, not -4.
    for (int64_t k : {0, 15, 16, 32, 48, 80})
        EXPECT_EQ(FamiliarLooks::bob(Familiars::HARPY, k),
                  static_cast<int>(4.0 * std::sin(static_cast<double>(k / 16))))
            << k;
    EXPECT_EQ(FamiliarLooks::bob(Familiars::HARPY, 16), 3);   // 4 sin 1 = 3.37
    EXPECT_EQ(FamiliarLooks::bob(Familiars::HARPY, 64), -3);  // 4 sin 4 = -3.03
}

TEST_F(FamiliarDraw, AStripFrameStandsOnItsPointAndMirrorsWithItsOwner) {
    field(Familiars::TIME_BOOST);
    // Steps 0, 3 and 50 pick frames 0, 1 and 16, the first, second and last of the strip, whose
    // left edges are at 0, 32 and 512.
    for (int64_t k : {0, 3, 50}) {
        fam->draw_counter = k;
        const auto r = rects();
        ASSERT_EQ(r.size(), 1u) << k;
        ASSERT_TRUE(r[0]->source);
        EXPECT_EQ(r[0]->source->position, (Vector2{static_cast<float>(32 * (k / 3)), 120})) << k;
        EXPECT_EQ(r[0]->source->size, (Vector2{32, 32}));
        // The lift is subtracted because y grows downwards. Apart from it, the 32 x 32 picture
        // stands with the middle of its lower edge on the shown point (100, 200).
        const int lift = FamiliarLooks::bob(Familiars::TIME_BOOST, k);
        EXPECT_EQ(r[0]->rect.position, (Vector2{100 - 16, static_cast<float>(200 - 32 - lift)})) << k;
        EXPECT_FALSE(r[0]->flip_h);
        EXPECT_EQ(r[0]->filter, TextureFilter::NEAREST);
    }
    owner->facing_right = false;
    EXPECT_TRUE(rects()[0]->flip_h) << "no look: the owner's own facing";
}

TEST_F(FamiliarDraw, HiddenInTheBlankFramesWhenUnseenAndWithoutCharge) {
    field(Familiars::FUNGUS);
    fam->draw_counter = 130;  // the drawn blank frame
    EXPECT_TRUE(rects().empty());
    fam->draw_counter = 0;
    EXPECT_EQ(rects().size(), 1u);
    // The drawing and follow counters blank the picture independently. The drawing counter went
    // back to 0 first, so only the follow counter can hide it here.
    fam->sim_counter = 130;  // the follow step's blank frame
    EXPECT_TRUE(rects().empty());
    fam->sim_counter = 0;
    unseen = true;
    EXPECT_TRUE(rects().empty()) << "hidden by smoke from this side";
    // The Soul Jar always shows while its jar holds a level, and never mirrors.
    field(Familiars::SOUL_JAR, 5);
    owner->facing_right = false;
    // unseen is still true from the check above, so this also shows that smoke does not hide the
    // Soul Jar.
    ASSERT_EQ(rects().size(), 1u);
    EXPECT_FALSE(rects()[0]->flip_h);
    EXPECT_EQ(rects()[0]->rect.position.y, 200 - 32 + 1) << "one pixel lower";
    field(Familiars::SOUL_JAR, 0);
    EXPECT_TRUE(rects().empty());
    field(Familiars::ARCANE);
    EXPECT_TRUE(rects().empty()) << "arcane neutrality is not drawn";
}

TEST_F(FamiliarDraw, StripFamiliarsWearTheOwnersColours) {
    field(Familiars::HARPY);
    owner->player_color = Color::from_rgba8(200, 100, 0);
    // The result is dropped on purpose: drawing is what brings the seat's palette up to date, and
    // palette_of() is read afterwards.
    rects();
    auto p = looks->palette_of(0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->primary, (Color8{200, 100, 0, 255}));
    // Darkening keeps 0.65 of each channel, so 200 becomes 130 and 100 becomes 65. Lightening goes
    // 0.45 of the way to 255: 200 + 55 x 0.45 = 224.75, rounded to 225.
    EXPECT_EQ(p->secondary, (Color8{130, 65, 0, 255}));  // darkened by 0.35
    EXPECT_EQ(p->hair, (Color8{225, 170, 115, 255}));    // lightened by 0.45
    // A classic look's colours win over the seat colour.
    Outfit o = Outfit::from_dict(Outfit::new_player_dict());
    o.primary_color = Color::from_rgba8(10, 20, 30);
    owner->set_outfit(o);
    look = tree.root()->add(std::make_unique<WendrelLook>(*owner, textures));
    // The look takes its colours from the owner's outfit here, so the outfit has to be set first.
    look->sync();
    rects();
    EXPECT_EQ(looks->palette_of(0)->primary, (Color8{10, 20, 30, 255}));
    // With the owner gone, the last colours stay.
    with_owner = false;
    rects();
    EXPECT_EQ(looks->palette_of(0)->primary, (Color8{10, 20, 30, 255}));
}

TEST_F(FamiliarDraw, PartFamiliarsStepWithTheOwnersLimbs) {
    field(Familiars::PET_ROCK);
    Outfit o = Outfit::from_dict(Outfit::new_player_dict());
    owner->set_outfit(o);
    look = tree.root()->add(std::make_unique<WendrelLook>(*owner, textures));
    look->sync();
    // Limb offsets are planted after sync() so that they are the ones the drawing reads; after the
    // second sync() below the staff is planted again.
    look->_limb_staff = {3, -1};
    look->_limb_glove = {-3, 1};
    look->_limb_back_foot = {2, -2};
    look->_limb_front_foot = {-2, 0};
    auto r = rects();
    ASSERT_EQ(r.size(), 6u);
    // Back to front 5 4 3 2 1 0; each 24 x 24 at base + (-4, -24) + its offset.
    const Vector2 want[6] = {{99, 175}, {98, 174}, {96, 176}, {96, 167}, {94, 176}, {93, 177}};
    // With the base at (100, 200) an unmoved picture lies at (96, 176). The staff's (3, -1) gives
    // (99, 175), the back foot's (2, -2) gives (98, 174), the front foot's (-2, 0) gives (94, 176)
    // and the glove's (-3, 1) gives (93, 177). The other two follow no limb: one stays at (96,
    // 176), one sits 9 pixels higher.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r[i]->rect.position, want[i]) << i;
    // Facing left, mirrored about x = base + 8: a picture at x goes to 216 - x - 24.
    owner->facing_right = false;
    look->sync();
    look->_limb_staff = {3, -1};
    r = rects();
    // The mirror line is x = 108, and twice that is 216. The picture's width comes off as well
    // because its right edge becomes its left: 216 - 99 - 24 = 93.
    EXPECT_EQ(r[0]->rect.position.x, 216 - 99 - 24);
    EXPECT_TRUE(r[0]->flip_h);
    // In a tower with tower hit points the hands wave and the feet stand.
    owner->is_in_tower = true;
    owner->tower_hp = 10;
    const FamiliarLooks::Limbs l = FamiliarLooks::limbs_of(owner, look, 8);
    // The 4 is added before the cast: 4 sin 1 + 4 = 7.37 gives 7, and 4 sin 2 = 3.64 gives 3. The
    // staff is thus at (7, 3) and the glove at the opposite (-7, -3).
    const float wx = static_cast<float>(static_cast<int>(4 * std::sin(1.0) + 4));
    const float wy = static_cast<float>(static_cast<int>(4 * std::sin(2.0)));
    EXPECT_EQ(l.staff, (Vector2{wx, wy}));
    EXPECT_EQ(l.glove, (Vector2{-wx, -wy}));
    EXPECT_EQ(l.back_foot, (Vector2{0, 0}));
    // Without an owner: staff (4, 0), glove (-4, 0), feet still.
    const FamiliarLooks::Limbs none = FamiliarLooks::limbs_of(nullptr, nullptr, 8);
    EXPECT_EQ(none.staff, (Vector2{4, 0}));
    EXPECT_EQ(none.glove, (Vector2{-4, 0}));
}

TEST_F(FamiliarDraw, TheVoidOrbIsPaintedAndTheRavenCutFromItsStrip) {
    field(Familiars::VOID_ORB);
    fam->draw_counter = 0;
    // rects() would return only textured rectangles, and the orb is made of circles, so the
    // drawing is run by hand.
    looks->queue_redraw();
    looks->update_drawing();
    const auto discs = looks->commands().of_kind<canvas::Circle>();
    ASSERT_EQ(discs.size(), 5u);
    // Largest first: each later disc is painted over the one before, so the smaller ones stay
    // visible inside it. The first is centred 8 pixels above the shown point, the others checked
    // below are one pixel off it.
    const float radii[5] = {7, 6, 5, 4, 3};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(discs[i]->radius, radii[i]);
    EXPECT_EQ(discs[0]->center, (Vector2{100, 192}));
    EXPECT_EQ(discs[2]->center, (Vector2{99, 191}));
    EXPECT_EQ(discs[4]->center, (Vector2{101, 193}));
    field(Familiars::RAVEN);
    fam->draw_counter = 17;  // frame (17 >> 3) mod 4 = 2
    const auto r = rects();
    ASSERT_EQ(r.size(), 1u);
    // Frames on this strip are 28 wide: frame 2 starts at 2 x 28 = 56, and half a frame left of x
    // = 100 is 86.
    EXPECT_EQ(r[0]->source->position, (Vector2{56, 0}));
    const int lift = FamiliarLooks::bob(Familiars::RAVEN, 17);
    EXPECT_EQ(r[0]->rect.position, (Vector2{86, static_cast<float>(200 - 8 - lift - 22)}));
}

TEST_F(FamiliarDraw, AChargeSpellShowsItsBooksPackagedGem) {
    // Every gem is packaged on its own, cut from the element sheet at its bounds.
    const std::string root = QEL_CONTENT_DIR;
    const Image sheet = ImageIO::load(root + "/" + UiIcons::ELEMENTS);
    ASSERT_FALSE(sheet.empty());
    for (int f = 0; f < UiIcons::ELEMENT_FRAMES; ++f) {
        const IconBounds b = UiIcons::ELEMENT_BOUNDS[static_cast<size_t>(f)];
        const Image gem = ImageIO::load(root + "/" + FamiliarIcons::picture(f));
        ASSERT_FALSE(gem.empty()) << FamiliarIcons::picture(f);
        // Compared byte for byte, so a change to the sheet or to its bounds fails here until the
        // separate gem pictures are cut again.
        EXPECT_EQ(gem.bytes(), sheet.sub_image({b.x, b.y, b.w, b.h}).bytes()) << f;
    }
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    FamiliarIcons::install();
    field(Familiars::HARPY);
    const SpellPtr charge = fam->charge_spell_for(0);
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->icon.path, "UI/Elements/element_1.png") << "the Flame book's gem";
    field(Familiars::RAVEN);
    EXPECT_EQ(fam->charge_spell_for(0)->icon.path, FamiliarIcons::picture(UiIcons::element_frame(11)));
    // The icons, the content and the spell cache outlast this test, so all three are put back.
    // Clearing the cache keeps spells loaded here from turning up in later tests.
    FamiliarIcons::uninstall();
    SpellLoader::set_content(nullptr);
    SpellLoader::clear_cache();
}

}  // namespace
}  // namespace qel
