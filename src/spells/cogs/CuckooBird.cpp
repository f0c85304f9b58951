/*
 * Frame time is gathered into steps of 0.02 s, and each step adds a pull toward the owner, a
 * sideways sway and a rise to a position held in sixteenths of a pixel. The node's own position is
 * set from it after the steps, in whole pixels. Drawing reads the step counter for the wing frame
 * and the circling icons, so the animation keeps pace with the motion.
 */
#include "spells/cogs/CuckooBird.h"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/UnitSurface.h"
#include "platform/gfx/CanvasCommandList.h"
#include "spells/BehaviourPictures.h"

namespace qel {
namespace {

// Turns "Rod'Or Areririd" into "rodor areririd". The unsigned char cast is needed because tolower
// is undefined for negative values other than EOF.
std::string folded(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\'') continue;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

int toward(int from, int to) { return from < to ? from + 1 : (from > to ? from - 1 : from); }

// Pixels to sixteenths: 2.5 becomes 40.
int round16(double v) { return static_cast<int>(std::llround(v * 16.0)); }

}  // namespace

CuckooBird::CuckooBird() : Node2D("CuckooBird") {
    set_fixed_process(true);
    set_top_level(true);
    set_z_index(12);
    add_to_group("hold_scenery");
}

int CuckooBird::icon_for(std::string_view arena_name) {
    static const std::array<std::pair<const char*, int>, 9> table = {{{"Redur'o Dudizera", 6},
                                                                      {"Zovud Odova", 18},
                                                                      {"Goblin Caves", 40},
                                                                      {"Grassy Hills", 66},
                                                                      {"Verad Izize", 30},
                                                                      {"Graveyard", 95},
                                                                      {"Sky Castles", 70},
                                                                      {"Rod'Or Areririd", 85},
                                                                      {"Arcane Crystals", 62}}};
    const std::string want = folded(arena_name);
    for (const auto& [name, cell] : table)
        if (folded(name) == want) return cell;
    return DEFAULT_ICON;
}

void CuckooBird::start(double x, double y, std::string_view arena_name) {
    fx = round16(x);
    fy = round16(y);
    icon = icon_for(arena_name);
    set_position(Vector2{static_cast<float>(fx / 16), static_cast<float>(fy / 16)});
}

void CuckooBird::step() {
    ++counter;
    // The speed swings between -22 and 21, one unit a step. At the upper turn both blocks run in
    // the same step and cancel out, so 21 lasts two steps; at the lower turn only the second runs.
    if (!swaying_back) {
        if (vx > 20) swaying_back = true;
        ++vx;
    }
    if (swaying_back) {
        if (vx < -20) swaying_back = false;
        --vx;
    }
    if (owner.alive()) {
        const Point2 at = owner.position();
        const UnitSurface* s = owner.surface();
        const double r = s && s->mover() ? s->mover()->radius() : 16.0;
        const int tx = round16(at.x);
        // The goal is 500 sixteenths, or 31.25 px, above the owner's lower edge, with a radius of
        // 16 when no mover is known.
        const int ty = round16(at.y + r) - 500;
        // Ten single-unit moves cap the pull at 10/16 px per axis and step, and stop exactly on
        // the goal without overshooting.
        for (int i = 0; i < 10; ++i) {
            fx = toward(fx, tx);
            fy = toward(fy, ty);
        }
    }
    if (counter == 100) vy -= 1;
    // The rise now grows every step. From step 2505, at vy = -12, it outweighs the pull of 10 and
    // the bird leaves its owner upward.
    if (counter > 2500) vy -= 2;
    fx += vx;
    fy += vy;
}

void CuckooBird::on_fixed_process(double delta) {
    if (is_being_freed()) return;
    _accumulator += delta;
    // The remainder carries over to the next frame: 0.05 s runs two steps and leaves about 0.01 s.
    while (_accumulator >= 0.02) {
        _accumulator -= 0.02;
        step();
        if (counter > LIFETIME) {
            // Queued, so no sibling's callback of this pass is skipped.
            queue_free();
            return;
        }
    }
    // Floor rather than truncation keeps pixels evenly spaced across zero, so -1 sixteenth lands
    // on pixel -1.
    set_position(Vector2{static_cast<float>(std::floor(fx / 16.0)), static_cast<float>(std::floor(fy / 16.0))});
    queue_redraw();
}

void CuckooBird::on_draw(CanvasCommandList& canvas) {
    TextureDrawOptions nearest;
    nearest.filter = TextureFilter::NEAREST;
    const bool right = vx > 0;
    nearest.flip_h = !right;
    const TextureHandle bird = BehaviourPictures::texture(BehaviourPictures::BIRD_FRAME[(counter & 8) ? 1 : 0]);
    if (bird.valid()) canvas.draw_texture_rect(bird, Rect2{-20.0f, -20.0f, 40.0f, 40.0f}, nearest);
    if (counter >= ICON_STEPS) return;
    const TextureHandle sheet = BehaviourPictures::texture(BehaviourPictures::ICON_SHEET);
    if (!sheet.valid()) return;
    // Two copies of the icon circle on opposite sides of an ellipse 10 px by 5 px, turning 0.2
    // radians a step, or about 31 steps a round. The second copy is mirrored.
    const double c = counter * 0.2;
    const float bx = right ? 0.0f : -4.0f, by = -20.0f;
    const float ox = static_cast<float>(static_cast<int>(10.0 * std::cos(c)));
    const float oy = static_cast<float>(static_cast<int>(5.0 * std::sin(c)));
    const int cell = BehaviourPictures::ICON_CELL;
    const Rect2 source{static_cast<float>((icon % BehaviourPictures::ICON_COLUMNS) * cell),
                       static_cast<float>((icon / BehaviourPictures::ICON_COLUMNS) * cell), static_cast<float>(cell),
                       static_cast<float>(cell)};
    TextureDrawOptions plain;
    plain.filter = TextureFilter::NEAREST;
    canvas.draw_texture_rect_region(sheet, Rect2{bx + ox, by + oy, 10.0f, 10.0f}, source, plain);
    plain.flip_h = true;
    canvas.draw_texture_rect_region(sheet, Rect2{bx - ox, by - oy, 10.0f, 10.0f}, source, plain);
}

}  // namespace qel
