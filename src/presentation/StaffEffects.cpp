/*
 * Animates the effect at a staff's tip in fixed steps taken from wall-clock time. frame() turns
 * elapsed time into steps, and each step advances the tick and may feed a spark or beam field,
 * created on first need. Outside a preview these fields hang on the wearer's unit layer, so
 * emitted light stays in the world while the wearer moves on. When the effect leaves the tree it
 * marks them source_gone; they then play out what they hold and free themselves.
 */
#include "presentation/StaffEffects.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "core/DiscRows.h"
#include "core/PixelTerrain.h"
#include "platform/log/Log.h"
#include "presentation/BubbleUtil.h"
#include "presentation/GlowBlob.h"
#include "platform/gfx/TextureRegistry.h"
#include "ui/UiPictures.h"

namespace qel {

namespace {
// A filled white disc of radius r in the terrain's row-span shape, made once.
TextureHandle orb_disc(int r) {
    // Kept for the life of the program, one entry per radius, so drawing each frame does not
    // rebuild the image.
    static std::map<int, TextureHandle> cache;
    if (auto it = cache.find(r); it != cache.end()) return it->second;
    Image img(2 * r + 1, 2 * r + 1);
    // A span holds its row and its first and last column relative to the centre; adding r moves
    // them into the image, which for r = 4 is 9 x 9.
    for (const DiscRows::Span& s : DiscRows::spans(r))
        for (int x = s[1]; x <= s[2]; ++x) img.set_pixel(x + r, s[0] + r, Color8{255, 255, 255, 255});
    const TextureHandle t = UiPictures::keyed("staff_disc|" + std::to_string(r), img);
    cache.emplace(r, t);
    return t;
}

TextureHandle beam_disc() {
    static TextureHandle t = [] {
        Image img(65, 65);
        BubbleUtil::fill_circle_de_i(img, 32, 32, 32, Color8{255, 255, 255, 255});
        return UiPictures::keyed("staff_beam_disc", img);
    }();
    return t;
}

void disc(CanvasCommandList& c, Vector2 at, int r, Color colour) {
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    o.modulate = colour;
    // The rectangle is as large as the texture, 2r + 1 on a side, so one texel covers one canvas
    // unit.
    c.draw_texture_rect(orb_disc(r), Rect2{at.x - r, at.y - r, 2.0f * r + 1, 2.0f * r + 1}, o);
}

// A separate node because the glow material is set on a whole node, and the orb's discs and runes
// are drawn without it. It asks for the tip at draw time and holds a reference to its parent
// effect.
class GlowTip : public Node2D {
public:
    explicit GlowTip(StaffEffects& fx) : Node2D("StaffGlow"), _fx(fx) { GlowBlob::use_material(*this); }

protected:
    void on_draw(CanvasCommandList& canvas) override { GlowBlob::draw_blob(canvas, _fx.staff_tip(), 12, 128); }

private:
    StaffEffects& _fx;
};
}  // namespace

// --- spark field ----------------------------------------------------------

SparkField::SparkField() : FxNode("StaffSparks") { GlowBlob::use_material(*this); }

void SparkField::advance(double delta) {
    for (int i = _steps.advance(delta); i > 0; --i) {
        // Sparks start at age 16 and go at 32, so they live 16 steps. All start at the same age
        // and are appended at the back, so the oldest is in front and checking the front is
        // enough.
        for (Spark& s : _sparks) ++s.age;
        while (!_sparks.empty() && _sparks.front().age >= LIFE) _sparks.erase(_sparks.begin());
    }
    queue_redraw();
    if (source_gone && _sparks.empty()) queue_free();
}

void SparkField::on_draw(CanvasCommandList& canvas) {
    // The strength falls from 128 at age 16 to 8 at age 31, the last age drawn.
    for (const Spark& s : _sparks) GlowBlob::draw_blob(canvas, s.at, 8, static_cast<float>(256 - 8 * s.age));
}

// --- beam field -----------------------------------------------------------

BeamField::BeamField() : FxNode("StaffBeams") {}

void BeamField::add(const Beam& b) {
    _beams.push_back(b);
    queue_redraw();
}

void BeamField::step() {
    for (Beam& b : _beams) b.age += 64;
    // A beam falls 64 px a step and goes once its age passes its height v: with v = 1000 it is
    // kept up to age 960 and removed at 1024.
    std::erase_if(_beams, [](const Beam& b) { return b.age > b.v; });
    queue_redraw();
}

void BeamField::advance(double delta) {
    // While the effect lives, its own _step() moves the beams; stepping here as well would double
    // their speed.
    if (!source_gone) return;
    for (int i = _steps.advance(delta); i > 0; --i) step();
    if (_beams.empty()) queue_free();
}

void BeamField::on_draw(CanvasCommandList& canvas) {
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    for (const Beam& b : _beams) {
        // Draws only the 64 px stretch covered by the latest step, as 32 overlapping discs.
        for (int i = b.age - 64; i <= b.age - 2; i += 2) {
            const int v = static_cast<int>(b.v);
            // A height below 1 truncates to 0 and would divide by zero in the next lines.
            if (v <= 0) continue;
            const int r = 14 * i / v + 2;
            // Discs widen and brighten on the way down: with v = 1000 and i = 500, r is 9 and a is
            // 20. In the last 96 px a becomes v - i - 64, so the light fades out 64 px short of
            // the end.
            int a = std::min(8 + 24 * i / v, 32);
            if (v - i < 96) a = 32 + v - i - 96;
            if (a <= 0 || r <= 0) continue;
            const float cx = std::floor(b.sky.x + static_cast<float>(i) * b.h / b.v), cy = std::floor(b.sky.y + i);
            o.modulate = b.colour.with_alpha(a / 256.0f);
            canvas.draw_texture_rect(beam_disc(), Rect2{cx - r, cy - r, 2.0f * r, 2.0f * r}, o);
        }
    }
}

// --- the effect -----------------------------------------------------------

StaffEffects::StaffEffects()
    : Node2D("StaffEffects"),
      _rng(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

bool StaffEffects::setup(StaffWearer* wendrel, int item_, bool preview) {
    if (!wendrel || (item_ != ORB && item_ != GLOW && item_ != BEAM)) {
        // Shared by all instances, so the warning appears once per run.
        static bool logged = false;
        if (!logged) {
            logged = true;
            Log::warn("FX ", "staff item ", item_, " has no effect");
        }
        return false;
    }
    _player = wendrel;
    item = item_;
    _preview = preview;
    set_z_index(preview ? 0 : 1);
    add_to_group("hold_scenery");
    if (preview) set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
    // The check keeps a repeated setup from adding a second glow.
    if (item == GLOW && !_glow) _glow = add(std::make_unique<GlowTip>(*this));
    return true;
}

Vector2 StaffEffects::staff_tip() const {
    if (!_player) return {};
    const Vector2 limb = _player->staff_limb();
    const float s = _player->character_size();
    // The offsets are for a wearer facing right, and x is mirrored otherwise: limb (10, 0) and
    // size 48 give (-6, -16), or (6, -16) facing left.
    const float x = limb.x - 4 - s / 4;
    const float y = limb.y - s / 2 + 8;
    return _player->shown_facing_right() ? Vector2{x, y} : Vector2{-x, y};
}

void StaffEffects::frame(double dt) {
    if (!_player) return;
    for (int i = _clock.advance(dt); i > 0; --i) _step();
    if (item == ORB) _player->set_staff_hand_visible_if_pictured();
    if (!_preview) {
        // The fields are not children of the wearer, so hiding it would not hide them.
        const bool hidden = _player->unseen();
        if (SparkField* s = _sparks.get()) s->set_visible(!hidden);
        if (BeamField* b = _beams.get()) b->set_visible(!hidden);
    }
    queue_redraw();
    if (_glow) _glow->queue_redraw();
}

void StaffEffects::_step() {
    ++_tick;
    if (item == GLOW) _shed_spark();
    // A new beam has age 0 and is stepped at once to 64, so its first drawn stretch starts at the
    // sky point.
    if (item == BEAM && !_preview) {
        _try_beam();
        if (BeamField* b = _beams.get()) b->step();
    }
}

void StaffEffects::_shed_spark() {
    const int j = static_cast<int>(_rng.range_int(-6, 6));
    const int q = static_cast<int>(_rng.range_int(-18, -6));
    const Vector2 tip = staff_tip();
    const bool right = _player->shown_facing_right();
    // Adding |j| lowers sparks further from the middle, giving a V shape: j = 4 and q = -10 land 4
    // px ahead of the tip and 12 above it.
    const Vector2 p{right ? tip.x + j : tip.x - j, tip.y - 6 + q + std::abs(j)};
    if (!_sparks) {
        auto f = std::make_unique<SparkField>();
        Node* home = _preview ? static_cast<Node*>(this) : _player->unit_layer();
        // Without a layer this spark is dropped and the next step tries again.
        if (!home) return;
        f->local_space = _preview;
        f->set_z_index(_preview ? 0 : 3);
        _sparks = home->add(std::move(f));
    }
    _sparks->add(_preview ? p : to_global(p));
}

bool StaffEffects::sees_sky(Vector2 c) const {
    const PixelTerrain* t = _player ? _player->terrain() : nullptr;
    if (!t) return false;
    const float sx = static_cast<float>(t->width) * _player->seat() / 6.0f, sy = -480.0f;
    const float h = c.x - sx, v = c.y - sy;
    if (v <= 0) return false;
    // Walks from the sky point towards c, at most 2 px per sample on the longer axis; c itself is
    // not tested. With h = 300 and v = 800, m is 800 and n = 400 is the midpoint. If m truncates
    // to 0 the loop is skipped, so nothing divides by it.
    const int m = static_cast<int>(std::max(std::fabs(h), std::fabs(v)));
    for (int n = m; n > 0; n -= 2) {
        const int x = static_cast<int>(std::floor(c.x - n * h / m)), y = static_cast<int>(std::floor(c.y - n * v / m));
        if (t->is_solid(x, y)) return false;
    }
    return true;
}

void StaffEffects::_try_beam() {
    if (_player->mounted() || !_player->terrain()) return;
    const Vector2 c = _player->centre_world();
    // This sky point must match the one in sees_sky, or beams would follow a line other than the
    // one tested.
    const float sx = static_cast<float>(_player->terrain()->width) * _player->seat() / 6.0f, sy = -480.0f;
    const float h = c.x - sx, v = c.y - sy;
    if (v <= 0) return;
    ++_los_age;
    const float dx = c.x - _los_at.x, dy = c.y - _los_at.y;
    // The walk is costly, so its result is reused while the wearer stays within half a pixel, for
    // at most 8 steps so that changed terrain is noticed. The negated comparison also holds for
    // infinity and NaN, so the infinite start value of _los_at forces a first test.
    if (!(dx * dx + dy * dy <= 0.25f) || _los_age >= LOS_EVERY) {
        _los_age = 0;
        _los_at = c;
        _los_ok = sees_sky(c);
        ++_los_tests;
    }
    if (!_los_ok) return;
    if (!_beams) {
        Node* home = _player->unit_layer();
        if (!home) return;
        auto f = std::make_unique<BeamField>();
        f->set_z_index(7);
        _beams = home->add(std::move(f));
    }
    _beams->add({Vector2{sx, sy}, h, v, _player->secondary_colour().value_or(Color::white()), 0});
}

void StaffEffects::on_exit_tree() {
    if (SparkField* s = _sparks.get()) s->source_gone = true;
    if (BeamField* b = _beams.get()) b->source_gone = true;
}

void StaffEffects::on_draw(CanvasCommandList& canvas) {
    if (item != ORB || !_player || !_player->wearer_visible()) return;
    const Vector2 tipf = staff_tip();
    const Vector2 tip{std::floor(tipf.x), std::floor(tipf.y)};
    const Color colour = _player->secondary_colour().value_or(Color::white());
    // A triangle wave over 256 ticks: w climbs to 128 and returns, so alpha runs between 64/256
    // and 192/256. Tick 200 gives w = 56 and alpha 120/256.
    int w = _tick % 256;
    if (w >= 128) w = 256 - w;
    const Color c = colour.with_alpha((w + 64) / 256.0f);
    // The discs overlap, so the orb is densest in its middle.
    for (int r : {12, 10, 8}) disc(canvas, tip, r, c);
    for (int k = 0; k < 7; ++k) {
        // Seven runes share one turn on a 9 px circle. Ten ticks move a rune to its neighbour's
        // place, and 70 make a full turn.
        const double angle = SOURCE_PI * (0.1 * _tick + k) / 3.5;
        const Vector2 p{tip.x + static_cast<float>(std::trunc(9 * std::sin(angle))),
                        tip.y + static_cast<float>(std::trunc(9 * std::cos(angle)))};
        const TextureHandle rune = rune_texture ? rune_texture(k) : TextureHandle{};
        if (rune.valid()) {
            const TextureRegistry& reg = TextureRegistry::shared();
            canvas.draw_texture(rune, {p.x - 2, p.y - 2},
                                {static_cast<float>(reg.width(rune)), static_cast<float>(reg.height(rune))});
        } else {
            canvas.draw_rect(Rect2{p.x, p.y, 1, 1}, Color::white());
        }
        disc(canvas, p, 4, colour.with_alpha(32 / 256.0f));
    }
}

}  // namespace qel
