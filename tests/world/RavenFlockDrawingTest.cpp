// A raven flock's drawing: one sheet frame per raven at its place and bob,
// the frames three apart and turning every four ticks, mirrored when flying
// left, a bomb under each raven still carrying; nothing without a sheet.

#include <gtest/gtest.h>

#include <cmath>

#include "world/RavenFlockDrawing.h"

namespace qel {
namespace {

class NoHost : public RavenFlockHost {
public:
    void drop_bomb(EventPoint, EventPoint) override {}
    void pending_add(int) override {}
};

RavenFlock flock(double dir) {
    NoHost host;
    RavenFlock f;
    f.setup(host, {400.0, 500.0, 600.0}, dir, 300.0, 1280);
    return f;
}

const TextureHandle SHEET{1}, BOMB{2};

TEST(RavenFlockDrawing, EachRavenIsAFrameAtItsPlaceTheCarriersWithABomb) {
    for (const double dir : {1.0, -1.0}) {
        RavenFlock f = flock(dir);
        f.clock = 9.0;  // frame 2 of the leader
        f.carrying = {true, false, true};
        CanvasCommandList c;
        RavenFlockDrawing::draw(c, f, SHEET, BOMB);
        ASSERT_EQ(c.size(), 6u + 2u) << dir;
        size_t k = 0;
        for (int i = 0; i < 6; ++i) {
            const auto* r = std::get_if<canvas::TextureRect>(&c.commands()[k++]);
            ASSERT_NE(r, nullptr);
            const EventPoint at = f.raven_position(i);
            EXPECT_FLOAT_EQ(r->rect.position.x + 14.0f, static_cast<float>(at.x));
            EXPECT_NEAR(r->rect.position.y + 14.0f, at.y + std::sin((9.0 + 13.0 * i) * 0.12) * 2.0, 1e-4);
            ASSERT_TRUE(r->source.has_value());
            EXPECT_FLOAT_EQ(r->source->position.x, 28.0f * static_cast<float>((2 + 3 * i) % 4)) << i;
            EXPECT_EQ(r->flip_h, dir < 0.0);
            if (i == 0 || i == 2) {
                const auto* b = std::get_if<canvas::TextureRect>(&c.commands()[k++]);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->texture, BOMB);
                // Hung behind the raven, against its flight.
                EXPECT_LT((b->rect.position.x + 6.0f - static_cast<float>(at.x)) * dir, 0.0f);
            }
        }
    }
}

TEST(RavenFlockDrawing, FramesTurnEveryFourTicksAndAMissingSheetDrawsNothing) {
    RavenFlock f = flock(1.0);
    const int expected[][2] = {{0, 0}, {3, 0}, {4, 1}, {15, 3}, {16, 0}};
    for (const auto& [tick, frame] : expected) {
        f.clock = tick;
        EXPECT_EQ(RavenFlockDrawing::frame_of(f, 0), frame) << tick;
        EXPECT_EQ(RavenFlockDrawing::frame_of(f, 1), (frame + 3) % 4) << tick;
    }
    CanvasCommandList c;
    RavenFlockDrawing::draw(c, f, TextureHandle{}, BOMB);
    EXPECT_TRUE(c.empty());
    // Without a bomb picture the ravens still fly.
    RavenFlockDrawing::draw(c, f, SHEET, TextureHandle{});
    EXPECT_EQ(c.size(), 6u);
}

}  // namespace
}  // namespace qel
