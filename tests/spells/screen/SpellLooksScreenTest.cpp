// The settling shots' looks drawn by the GL renderer: droplet and spray
// comets, a skid splash frame, a vine segment mid-sink, a fading hook chain
// and the sky ray's beam. Pixels are checked at chosen points; the picture is
// kept as test-output/spells/looks.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "combat/UnitRef.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/gl/GlCanvasRenderer.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/gl/WindowFixture.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/scene/SceneTree.h"
#include "spells/SpellPictures.h"
#include "spells/nature/VineBridgeBehavior.h"
#include "spells/overlight/SkyBeam.h"
#include "spells/seas/CometDraw.h"
#include "spells/seas/SplashView.h"
#include "spells/void/HookChain.h"

namespace qel {
namespace {

constexpr int W = 320, H = 240;

using test::shared_window;

int brightness(const Image& img, int x, int y) {
    const Color8 p = img.get_pixel(x, y);
    return p.r + p.g + p.b;
}

TEST(SpellLooksScreen, SettlingLooksDrawWhereTheyShould) {
    if (!shared_window()) GTEST_SKIP() << "no display or no OpenGL 3.3: screenshot tests skip";
    UserPaths::set_content_root(QEL_CONTENT_DIR);
    SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
    GlCanvasRenderer renderer;
    ASSERT_TRUE(renderer.init());
    SceneTree tree;
    Node* root = tree.root();

    // Comets falling straight down: the head at the point, the tail above.
    auto* drop = root->add(std::make_unique<CometDraw>(false));
    drop->follow({40, 60}, {0, 4});
    auto* spray = root->add(std::make_unique<CometDraw>(true));
    spray->follow({80, 60}, {3, 0});
    // A skid splash two frames on.
    auto* splash = root->add(std::make_unique<SplashView>());
    splash->set_position({130, 60});
    splash->advance(0.02 * 9);
    // A vine segment 6 px above its place.
    auto picture = SpellPictures::get(VineBridgeBehavior::VINE);
    auto* seg = root->add(std::make_unique<Segment>(0, 7, picture, nullptr, nullptr, VineBridgeBehavior::VINE));
    seg->set_position({200, 80});
    seg->step();
    // A hook chain after its hook ended: it holds its last line and fades.
    auto* chain = root->add(std::make_unique<HookChain>(ObjectRef<Projectile>(), UnitRef()));
    chain->set_line({20, 200}, {140, 200});
    chain->advance(0.05);
    // The sky ray's beam down to a point.
    auto* beam = root->add(std::make_unique<SkyBeam>());
    beam->show_at({280, 200}, 0.0f, 30.0f);

    const TextureHandle target = renderer.create_render_target(W, H);
    const CanvasFrame frame = CanvasFrameBuilder::build(tree, {W, H});
    ASSERT_TRUE(renderer.begin_target(target, Color::black()));
    renderer.draw_frame(frame);
    const Image shot = renderer.read_pixels();
    renderer.release_render_target(target);
    const auto out = std::filesystem::path(QEL_TEST_OUTPUT_DIR) / "spells";
    std::filesystem::create_directories(out);
    ImageIO::save_png((out / "looks.png").string(), shot);

    // The droplet's head is blue-white, its tail fades above it, nothing below.
    const Color8 head = shot.get_pixel(40, 60);
    EXPECT_GT(head.b, 150);
    EXPECT_GT(head.b, head.r);
    EXPECT_GT(brightness(shot, 40, 49), 0) << "the tail behind a falling droplet";
    EXPECT_EQ(brightness(shot, 40, 70), 0) << "nothing ahead of it";
    // The spray is fainter than the droplet.
    EXPECT_LT(brightness(shot, 80, 60), brightness(shot, 40, 60));
    // The segment's picture sits above its place while it sinks.
    EXPECT_GT(brightness(shot, 200, 80 - 6), 0);
    EXPECT_EQ(brightness(shot, 200, 80 + 10), 0);
    // The beam's glow on the column, dark beside it.
    EXPECT_GT(brightness(shot, 280, 100), 0);
    EXPECT_EQ(brightness(shot, 200, 150), 0);
    EXPECT_LT(chain->alpha(), 1.0f) << "the chain fades once its hook is gone";
    EXPECT_EQ(chain->links(), 20);
    const Color8 link = shot.get_pixel(23, 200);  // the first square's centre
    EXPECT_GT(link.b, link.g) << "violet links";
    EXPECT_GT(link.r, 0);
    EXPECT_GT(brightness(shot, 140, 200), brightness(shot, 23, 200)) << "the brighter disc at the hook";
    SpellLoader::set_content(nullptr);
}

}  // namespace
}  // namespace qel
