/*
 * Builds figures from tiny PNG pieces written to a folder of each test's own, then checks the
 * recoloured pixels, the picture cache and the place of each layer. Outfits go in as JSON and come
 * back as parts or as a list of named layers with offsets, which advance moves along with the walk
 * phase. The content root and the caches are shared by the whole process, so the fixture swaps
 * them before each test and puts them back afterwards. Two plain tests at the end cover the
 * portrait's colours and the padlock's geometry.
 */
#include <cmath>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "presentation/ClassicRecolour.h"
#include "presentation/OriginalFigure.h"
#include "presentation/OutfitPictures.h"
#include "progression/WendrelPortrait.h"
#include "ui/Padlock.h"

namespace qel {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A content folder of a few tiny pieces with the pixels the rules care about.
class FigureArt : public ::testing::Test {
protected:
    // The folder carries the test's name and is emptied first, so pieces left by an aborted run
    // cannot leak in. The caches are cleared after the root changes, because they also remember
    // art that was not found and would answer for the previous folder.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::path(QEL_TEST_OUTPUT_DIR) / "progression" / (std::string("figure_") + info->name());
        fs::remove_all(_dir);
        UserPaths::set_content_root(_dir);
        OutfitPictures::reset_caches();
        OriginalFigure::cache().clear();
        OriginalFigure::cache().set_budget(RecolourCache::DEFAULT_BUDGET);
    }
    // Later tests in the same process expect the real content folder, and must not be served these
    // tiny pieces from a cache.
    void TearDown() override {
        UserPaths::set_content_root(QEL_CONTENT_DIR);
        OutfitPictures::reset_caches();
        OriginalFigure::cache().clear();
        OriginalFigure::cache().set_budget(RecolourCache::DEFAULT_BUDGET);
        fs::remove_all(_dir);
    }
    // Files are named by index, with _f1, _f2 and so on for further frames. The assertion in here
    // only leaves this helper, so the calling test runs on after a failed save.
    void piece(const std::string& part, const std::string& file, const Image& img) {
        const fs::path p = _dir / "Character Sprites" / "Original" / part;
        fs::create_directories(p);
        ASSERT_TRUE(ImageIO::save_png((p / file).string(), img));
    }
    // One row high, so the position in the list is the x that the checks read.
    static Image strip(std::initializer_list<Color8> pixels) {
        Image img(static_cast<int>(pixels.size()), 1);
        int x = 0;
        for (Color8 c : pixels) img.set_pixel(x++, 0, c);
        return img;
    }
    fs::path _dir;
};

// The order matters: red pixels take the first colour, green the second, blue the third, and the
// middle greys the fourth.
const OriginalFigure::Colours kColours = {Color8{255, 102, 153, 255}, Color8{10, 20, 30, 255}, Color8{90, 60, 30, 255},
                                          Color8{255, 204, 153, 255}};

TEST_F(FigureArt, RecolourRuleByPixel) {
    piece("robe", "0.png",
          strip({{128, 0, 0, 255},
                 {255, 255, 255, 255},
                 {127, 127, 127, 255},
                 {126, 126, 126, 255},
                 {128, 0, 0, 127},
                 {128, 0, 0, 128},
                 {200, 100, 50, 200},
                 {0, 0, 0, 255},
                 {0, 200, 0, 255},
                 {0, 0, 100, 255}}));
    const auto pic = OriginalFigure::recoloured("robe", 0, kColours);
    ASSERT_TRUE(pic);
    struct Case {
        int x;
        Color8 want;
    };
    // A pure channel scales its colour and the fraction is cut off: green 200 with (10, 20, 30)
    // gives 7.8, 15.7 and 23.5, so 7, 15 and 23. Alpha 127 clears the pixel, while 128 makes it
    // fully opaque. The mixed colour at x 6 passes through with its own alpha.
    for (const Case& c : {Case{0, {127, 51, 76, 255}}, Case{1, {254, 254, 254, 255}}, Case{2, {254, 203, 152, 255}},
                          Case{3, {251, 200, 150, 255}}, Case{4, {0, 0, 0, 0}}, Case{5, {127, 51, 76, 255}},
                          Case{6, {200, 100, 50, 200}}, Case{7, {1, 1, 0, 255}}, Case{8, {7, 15, 23, 255}},
                          Case{9, {35, 23, 11, 255}}}) {
        const Color8 got = pic->get_pixel(c.x, 0);
        EXPECT_EQ(got, c.want) << "x " << c.x << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b) << " "
                               << int(got.a);
    }
}

TEST_F(FigureArt, MissingArtIsNoneAndCached) {
    EXPECT_EQ(OriginalFigure::recoloured("hat", 3, kColours), nullptr);
    // The miss itself takes an entry, so asking again need not look for the file.
    EXPECT_EQ(OriginalFigure::cache().size(), 1u);
    EXPECT_EQ(OriginalFigure::recoloured("hat", -1, kColours), nullptr);
}

TEST_F(FigureArt, CacheStaysWithinItsBudgetAndGivesTheSamePixels) {
    Image big(32, 32, Color8{200, 0, 0, 255});
    piece("robe", "0.png", big);
    const auto first = OriginalFigure::recoloured("robe", 0, kColours);
    const std::vector<uint8_t> bytes = first->bytes();
    // Room for about four pictures; a hundred colour sets come and go.
    OriginalFigure::cache().set_budget(4 * (32 * 32 * 4 + RecolourCache::ENTRY_OVERHEAD + 8));
    for (int i = 0; i < 100; ++i) {
        OriginalFigure::Colours c = kColours;
        // A new first colour makes each request a new entry, so the budget has to hold after every
        // insertion and not just at the end.
        c[0] = Color8{static_cast<uint8_t>(i), 1, 2, 255};
        ASSERT_TRUE(OriginalFigure::recoloured("robe", 0, c));
        EXPECT_LE(OriginalFigure::cache().bytes(), OriginalFigure::cache().budget());
    }
    EXPECT_LE(OriginalFigure::cache().size(), 4u);
    const auto again = OriginalFigure::recoloured("robe", 0, kColours);
    // The variable first still holds the old picture, so its address cannot have been reused. A
    // different pointer therefore proves that the entry was dropped and made again.
    EXPECT_NE(again.get(), first.get());
    EXPECT_EQ(again->bytes(), bytes);
}

TEST_F(FigureArt, RecentlyUsedPicturesStay) {
    Image img(8, 8, Color8{200, 0, 0, 255});
    piece("robe", "0.png", img);
    piece("robe", "1.png", img);
    piece("robe", "2.png", img);
    // Room for two of the three pictures, so the third request has to push one out.
    OriginalFigure::cache().set_budget(2 * (8 * 8 * 4 + RecolourCache::ENTRY_OVERHEAD + 4));
    const auto zero = OriginalFigure::recoloured("robe", 0, kColours);
    OriginalFigure::recoloured("robe", 1, kColours);
    EXPECT_EQ(OriginalFigure::recoloured("robe", 0, kColours), zero);  // touched: now the newest
    OriginalFigure::recoloured("robe", 2, kColours);                   // drops 1, the oldest
    EXPECT_EQ(OriginalFigure::recoloured("robe", 0, kColours), zero);
}

TEST_F(FigureArt, PartsRecord) {
    const Image px(4, 6, Color8{0, 0, 90, 255});
    for (const char* part : {"robe", "head", "glove", "hat", "foot_back", "foot_front"}) piece(part, "0.png", px);
    piece("hat", "0_f1.png", px);
    piece("hat", "0_f2.png", px);
    piece("mouth", "0.png", px);
    piece("mouth", "3.png", px);
    const FigureParts p = OriginalFigure::parts_of({{"robe", 0}, {"head", 0}, {"hat", 0}, {"glove", "x"}}, kColours);
    // Part indices come from the outfit; a part that it does not name gets -1.
    EXPECT_EQ(p.robe_index, 0);
    EXPECT_EQ(p.beard_index, -1);
    EXPECT_TRUE(p.piece("robe"));
    EXPECT_FALSE(p.piece("glove"));  // not a number: none
    EXPECT_FALSE(p.piece("staff"));
    ASSERT_EQ(p.frames.size(), 1u);
    // The base picture counts as frame 0, followed by _f1 and _f2. Parts without such files have
    // no entry in frames at all.
    EXPECT_EQ(p.frames.at("hat").size(), 3u);
    EXPECT_EQ(p.frames.at("hat").front(), p.piece("hat"));
    // The list keeps a place for each of the 24 mouths and leaves it empty where the file is
    // missing, so a mouth's index is also its position.
    ASSERT_EQ(p.mouths.size(), 24u);
    EXPECT_TRUE(p.mouths[3]);
    EXPECT_FALSE(p.mouths[4]);
    // Without a mouth in the outfit, mouth 0 is used but not marked as chosen. The feet likewise
    // come in without being named.
    EXPECT_FALSE(p.mouth_chosen);
    EXPECT_EQ(p.mouth, p.mouths[0]);
    EXPECT_TRUE(p.foot_back && p.foot_front);
    const FigureParts q = OriginalFigure::parts_of({{"mouth", 3}}, kColours);
    EXPECT_TRUE(q.mouth_chosen);
    EXPECT_EQ(q.mouth, q.mouths[3]);
}

TEST_F(FigureArt, WalkPhaseWrapsAt628) {
    piece("robe", "0.png", Image(2, 2, Color8{9, 9, 9, 255}));
    OriginalFigure fig;
    fig.set_outfit({{"robe", 0}}, kColours);
    // Each fiftieth of a second adds 0.4 to the phase. Sixteen steps make 6.4, and wrapping at
    // 6.28 leaves 0.12. The tiny extra time keeps rounding from holding back a step.
    for (int i = 0; i < 16; ++i) fig.advance(1.0 / 50.0 + 1e-9);
    EXPECT_NEAR(fig.phase(), 0.12, 1e-9);
    OriginalFigure still;
    still.standing = true;
    still.set_outfit({{"robe", 0}}, kColours);
    still.advance(1.0);
    EXPECT_EQ(still.phase(), 0.0);
    OriginalFigure bare;  // no parts: no motion
    bare.advance(1.0);
    EXPECT_EQ(bare.phase(), 0.0);
}

TEST_F(FigureArt, StandingStillPlaysAnimatedParts) {
    const Image px(4, 4, Color8{0, 0, 90, 255});
    piece("hat", "0.png", px);
    piece("hat", "0_f1.png", Image(4, 4, Color8{0, 0, 60, 255}));
    OriginalFigure fig;
    fig.standing = true;
    fig.set_outfit({{"hat", 0}}, kColours);
    const auto base = fig.layers().at(0).picture;
    // 0.13 * 8 = 1.04 selects frame 1. After the next call, 0.255 * 8 = 2.04 is frame 2, which
    // wraps to the base because the hat has two frames.
    fig.advance(0.13);  // frame 1 at 8 frames a second
    EXPECT_NE(fig.layers().at(0).picture, base);
    EXPECT_EQ(fig.layers().at(0).picture, fig.parts().frames.at("hat")[1]);
    fig.advance(0.125);
    EXPECT_EQ(fig.layers().at(0).picture, base);
}

// Keyed by layer name, so the order is lost; the layer test checks that separately.
std::map<std::string, std::pair<int, int>> offsets(const OriginalFigure& f) {
    std::map<std::string, std::pair<int, int>> out;
    for (const auto& l : f.layers()) out[l.name] = {l.x, l.y};
    return out;
}

TEST_F(FigureArt, LayerTable) {
    // The glove and the staff share this picture. Its lowest three rows are empty, which limits
    // how far a hand may sink.
    Image hand(8, 10);
    for (int y = 0; y < 7; ++y) hand.set_pixel(2, y, Color8{9, 9, 9, 255});  // three empty rows below
    const Image px(4, 4, Color8{9, 9, 9, 255});
    for (const char* part : {"robe", "head", "necklace", "beard", "hat", "earring", "foot_back", "foot_front", "mouth"})
        piece(part, "0.png", px);
    piece("glove", "0.png", hand);
    piece("staff", "0.png", hand);
    const json all = {{"robe", 0}, {"head", 0},    {"necklace", 0}, {"beard", 0},
                      {"hat", 0},  {"earring", 0}, {"glove", 0},    {"staff", 0}};
    OriginalFigure stand;
    stand.standing = true;
    stand.set_outfit(all, kColours);
    std::vector<std::string> order;
    for (const auto& l : stand.layers()) order.push_back(l.name);
    EXPECT_EQ(order, (std::vector<std::string>{"glove", "foot_back", "robe", "head", "necklace", "beard", "mouth",
                                               "hat", "earring", "foot_front", "staff"}));
    using P = std::pair<int, int>;
    auto s = offsets(stand);
    // Standing figures hold the two hands 8 to either side, with no swing from the walk.
    EXPECT_EQ(s["glove"], P(8, 0));
    EXPECT_EQ(s["staff"], P(-8, 0));
    EXPECT_EQ(s["head"], P(0, -16));
    EXPECT_EQ(s["mouth"], P(0, 0));

    OriginalFigure walk;
    walk.set_outfit(all, kColours);
    auto w = offsets(walk);  // phase 0: c = 16, s = 0
    EXPECT_EQ(w["glove"], P(24, 0));
    EXPECT_EQ(w["foot_back"], P(0, -18));
    EXPECT_EQ(w["foot_front"], P(0, 2));
    EXPECT_EQ(w["staff"], P(-24, 0));
    EXPECT_EQ(w["head"], P(0, -24));
    EXPECT_EQ(w["beard"], P(0, -8));
    // Six steps of 0.4 bring the phase to 2.4.
    for (int i = 0; i < 6; ++i) walk.advance(1.0 / 50.0 + 1e-9);
    // phase 2.4: c = -11 (halved to -6, toward minus infinity), s = 10 (quarter 2)
    w = offsets(walk);
    // A hand's x is 16 plus half of c, mirrored for the staff: 16 + 8 = 24 at phase 0 and 16 - 6 =
    // 10 here. Rounding -5.5 toward zero would give 11 instead.
    EXPECT_EQ(w["glove"], P(10, 2));
    EXPECT_EQ(w["staff"], P(-10, -2));
    // The feet move sideways by s in opposite directions and take turns to lift. With c at 16 the
    // back foot rises to -18, and with c at -11 the front foot rises to -9 while the back one
    // rests at -2.
    EXPECT_EQ(w["foot_back"], P(10, -2));
    EXPECT_EQ(w["foot_front"], P(-10, -9));
    for (int i = 0; i < 2; ++i) walk.advance(1.0 / 50.0 + 1e-9);
    // phase 3.2: s = -0 -> 0, c = -15; a hand never sinks further than its empty rows allow
    for (int i = 0; i < 4; ++i) walk.advance(1.0 / 50.0 + 1e-9);
    // phase 4.8: s = trunc(-15.9) = -15, quarter -4; the staff's -(-4) = 4 is cut to the 3 empty rows
    w = offsets(walk);
    // Only sinking is limited, so the glove keeps its full rise of 4.
    EXPECT_EQ(w["glove"].second, -4);
    EXPECT_EQ(w["staff"].second, 3);
}

TEST_F(FigureArt, RobeHidesFeetAndBeardsHideTheMouth) {
    const Image px(4, 4, Color8{9, 9, 9, 255});
    for (const char* part : {"foot_back", "foot_front", "mouth"}) piece(part, "0.png", px);
    for (int i : {46, 45}) piece("robe", std::to_string(i) + ".png", px);
    for (int i : {53, 55, 64, 52}) piece("beard", std::to_string(i) + ".png", px);
    // The outfits name neither feet nor a mouth, yet both are drawn by default. Their absence
    // therefore comes from the robe or the beard. Robe 45 and beard 52 are neighbours that hide
    // nothing.
    auto names = [](const json& o) {
        OriginalFigure f;
        f.set_outfit(o, kColours);
        std::set<std::string> out;
        for (const auto& l : f.layers()) out.insert(l.name);
        return out;
    };
    EXPECT_FALSE(names({{"robe", 46}}).contains("foot_back"));
    EXPECT_FALSE(names({{"robe", 46}}).contains("foot_front"));
    EXPECT_TRUE(names({{"robe", 45}}).contains("foot_front"));
    for (int b : {53, 55, 64}) EXPECT_FALSE(names({{"beard", b}}).contains("mouth")) << b;
    EXPECT_TRUE(names({{"beard", 52}}).contains("mouth"));
}

TEST(WendrelPortraitRules, ColoursAndFrame) {
    EXPECT_EQ(WendrelPortrait::colour_text(json::object(), "primary_color"), "ff00ff");
    EXPECT_EQ(WendrelPortrait::colour_text(json::object(), "hair_color"), "ffff33");
    // Five digits are no valid colour, so the default skin colour is used, as for a missing key.
    EXPECT_EQ(WendrelPortrait::colour_text({{"skin_color", "abcde"}}, "skin_color"), "ffcc99");
    EXPECT_EQ(WendrelPortrait::colour_text({{"skin_color", "123456"}}, "skin_color"), "123456");
    WendrelPortrait p;
    // Without a league the frame has the colour of an unranked player. Only the first six digits
    // of the hex text are compared.
    EXPECT_EQ(p.frame_colour().to_hex().substr(0, 6), "6f6585");
    EXPECT_FALSE(p.glows());
    p.set_league({{"colour", "f5bc4a"}, {"index", 3}});
    EXPECT_EQ(p.frame_colour().to_hex().substr(0, 6), "f5bc4a");
    // The glow starts at index 4, so index 3 has the league colour without it.
    EXPECT_FALSE(p.glows());
    p.set_league({{"colour", "f5bc4a"}, {"index", 4}});
    EXPECT_TRUE(p.glows());
    const ShaderMaterial m = WendrelPortrait::material_for({{"hair_color", "336699"}});
    ASSERT_TRUE(m.param("hair_color"));
    EXPECT_EQ(std::get<Color>(*m.param("hair_color")).to_hex().substr(0, 6), "336699");
    EXPECT_EQ(std::get<float>(*m.param("halve")), 0.0f);
}

TEST(PadlockGeometry, CornerAndSide) {
    Padlock lock;
    lock.set_size({56, 56});
    // The side is 0.34 of the shorter edge, so 100 by 50 gives 17. The lock keeps 4 units from the
    // right and bottom edges: 50 - 17 - 4 = 29.
    EXPECT_FLOAT_EQ(lock.side(), 56 * 0.34f);
    EXPECT_FLOAT_EQ(lock.corner().x, 56 - 56 * 0.34f - 4);
    lock.set_size({100, 50});
    EXPECT_FLOAT_EQ(lock.side(), 17.0f);
    EXPECT_FLOAT_EQ(lock.corner().y, 50 - 17.0f - 4);
}

}  // namespace
}  // namespace qel
