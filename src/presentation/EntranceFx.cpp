/*
 * Plays one timed entrance chosen from a table of kinds. A clock that starts at minus the delay
 * drives it: each frame crosses the thresholds for start, reveal and end, moves the bolts, puffs
 * or lens, then asks for a redraw, and the drawing only reads what that step left. A child layer
 * draws the glow from the same state under its own material. The settings must be made before
 * on_ready, which clamps them, hides the target and starts the clock.
 */
#include "presentation/EntranceFx.h"

#include <algorithm>
#include <cmath>

#include "core/Spell.h"
#include "core/SpellLoader.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioServer.h"
#include "platform/gfx/Camera2D.h"
#include "platform/log/Log.h"
#include "presentation/GlowBlob.h"
#include "presentation/InversionLens.h"
#include "presentation/LightBurst.h"
#include "presentation/OriginalBolt.h"
#include "presentation/OriginalSounds.h"
#include "presentation/SfxPlayer.h"
#include "presentation/SoundFiles.h"
#include "ui/UiPictures.h"

namespace qel {

EntranceFx::EntranceFx() : Node2D("EntranceFx") {}

const EntranceFx::KindInfo* EntranceFx::info(std::string_view kind) {
    for (const KindInfo& k : KINDS)
        if (k.kind == kind) return &k;
    return nullptr;
}

std::string EntranceFx::valid(const nlohmann::json& value) {
    if (!value.is_string()) return "";
    const std::string s = value.get<std::string>();
    return info(s) ? s : "";
}

double EntranceFx::reveal_at(std::string_view kind) {
    const KindInfo* k = info(kind);
    return k ? k->reveal : 0.0;
}

double EntranceFx::length_of(std::string_view kind) {
    const KindInfo* k = info(kind);
    return k ? k->length : 0.0;
}

void EntranceFx::set_kind(const nlohmann::json& value) {
    _kind = valid(value);
    // A rejected kind has become "" by now, and KINDS has an entry for "", so _info is never null;
    // the rest of the class uses it unchecked.
    _info = info(_kind);
    // Null and empty text mean no entrance and stay quiet. Anything else that ended as "" is
    // warned about once per run of the program, cut to 64 characters.
    if (_kind.empty() && !(value.is_string() && value.get<std::string>().empty()) && !value.is_null()) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            Log::warn("FX ", "unknown entrance kind ", value.dump().substr(0, 64), "; none played");
        }
    }
}

// k is the share of the fall done: at 0 the body is 640 px above the centre and 288 px left of it
// (0.45 * 640), at 1 it is on the centre.
Vector2 EntranceFx::fall_at(double k) const {
    const Vector2 m = centre();
    const double f = SKY * (1 - k);
    return {static_cast<float>(m.x + SLANT.x * f), static_cast<float>(m.y + SLANT.y * f)};
}

void EntranceFx::on_ready() {
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
    // These settings feed divisions and positions later, so a size that is not finite or out of
    // range becomes 32, a bad delay 0, and a long delay is cut to 60 seconds.
    if (!std::isfinite(size) || size <= 0 || size > 4096) size = 32.0f;
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    delay = std::min(delay, 60.0);
    if (!preview) {
        set_z_as_relative(false);
        set_z_index(LAYER);
    }
    _glow = add(std::make_unique<GlowLayer>(*this));
    if (CanvasItem* t = target.get()) t->hide();
    _restart();
}

// An effect removed before its reveal never reaches the show() in frame(), so the target is shown
// here too.
void EntranceFx::on_exit_tree() {
    if (CanvasItem* t = target.get()) t->show();
}

void EntranceFx::_restart() {
    // Time below zero is the wait: frame() and both drawing passes return early until it reaches
    // 0.
    _t = -delay;
    _shown = false;
    _cast_played = false;
    _burst_made = false;
    _bolts.clear();
    _puffs.clear();
    _head = -SKY;
    // The reference is dropped along with the lens, so the next loop makes a new one instead of
    // driving a node that is about to be deleted.
    if (InversionLens* l = _lens.get()) l->queue_free();
    _lens.reset();
    // Without a delay the cast sound starts right here; with one, frame() begins it when the clock
    // reaches 0.
    if (!preview && delay <= 0) _begin();
}

// A match's entrance names itself and where it plays (world pixels of the
// wendrel's feet, and where the view shows them) as it begins, for whoever
// reads the program's log.
void EntranceFx::_begin() {
    _cast_played = true;
    if (!_kind.empty()) {
        const Vector2 at = global_position();
        const Camera2D* view = Camera2D::current(tree());
        const Vector2 shown = view ? view->world_to_screen(at) : at;
        Log::info("ENTRANCE ", _kind, " begins at ", std::lround(at.x), ",", std::lround(at.y), " on screen at ",
                  std::lround(shown.x), ",", std::lround(shown.y));
    }
    _sound(false);
}

// Asks OriginalSounds first and falls back to the file named in the spell's own record. A preview,
// a kind without a spell, or a missing record or sound stays silent.
void EntranceFx::_sound(bool impact) {
    if (preview || _info->spell.empty()) return;
    const SpellPtr rec = SpellLoader::fetch(_info->spell);
    if (!rec) return;
    SoundPtr s = impact ? OriginalSounds::impact(rec.get()) : OriginalSounds::cast(rec.get());
    if (!s) {
        const SpellAsset& own = impact ? rec->explosion_sound : rec->cast_sound;
        if (own) s = SoundFiles::load(own.path);
    }
    if (!s) return;
    // Without an SFX bus the sound goes to the master bus. The stored gain is linear, hence the
    // change to decibels.
    const bool sfx = AudioServer::shared().buses().has_bus(AudioBuses::SFX);
    SfxPlayer::start(this, s, sfx ? AudioBuses::SFX : AudioBuses::MASTER,
                     AudioBuses::linear_to_db(static_cast<float>(s->original_gain)), 1.0f);
}

void EntranceFx::frame(double dt) {
    // One NaN would stay in the clock for good and no threshold would be met again, so such steps
    // are dropped.
    if (!std::isfinite(dt) || dt < 0) return;
    _t += dt;
    if (_t < 0) return;
    if (!preview && !_cast_played) _begin();
    const double reveal = _info->reveal;
    // Comes before the end check below, so a long frame that jumps past both still shows the
    // target. The empty kind has reveal and length 0: its first frame at or past 0 shows the
    // target and ends the effect.
    if (!_shown && _t >= reveal) {
        _shown = true;
        if (CanvasItem* t = target.get()) t->show();
        _sound(true);
    }
    const std::string_view k = _kind;
    if (k == "sky_ray" && _t >= reveal && !_burst_made) {
        _burst_made = true;
        LightBurst::spawn_at(this, to_global(centre()));
    }
    // These kinds move in fixed ticks rather than by frame length, so a frame may bring no step or
    // several.
    if (k == "thunder" || k == "flame" || k == "meteor") _steps(_clock.advance(dt));
    if (k == "arcane") {
        if (_t < reveal) {
            if (!_lens) {
                _lens = add(std::make_unique<InversionLens>());
                _lens->set_radius(96);
                _lens->set_position(centre());
            }
            // Climbs from 0 to 256 at the reveal: with a reveal of 0.5 s, 0.25 s gives 128.
            _lens->set_intensity(static_cast<float>(std::clamp(256.0 * _t / reveal, 0.0, 256.0)));
        } else if (InversionLens* l = _lens.get()) {
            l->queue_free();
            _lens.reset();
        }
    }
    queue_redraw();
    if (_glow) _glow->queue_redraw();
    if (_t >= _info->length) {
        // A preview hides its figure again and starts over, delay included; a match's entrance is
        // done and frees itself.
        if (preview) {
            if (CanvasItem* t = target.get()) t->hide();
            _restart();
        } else {
            queue_free();
        }
    }
}

void EntranceFx::_steps(int n) {
    const double reveal = _info->reveal;
    const float m_y = -size / 2;
    for (int s = 0; s < n; ++s) {
        if (_kind == "thunder") {
            // Pixels per tick that bring the head from the sky to the centre at the reveal: for a
            // 32 px wendrel, 624 px spread over the ticks in 0.36 s.
            const float speed = static_cast<float>((SKY - size / 2) / (reveal / StepClock::TICK));
            for (Bolt& b : _bolts) ++b.age;
            std::erase_if(_bolts, [](const Bolt& b) { return b.age > 10; });
            if (_head < m_y) {
                const float next = std::min(_head + speed, m_y);
                // The last piece is cut short so the head stops on the centre. A bolt keeps the
                // stretch it covered in sixteenths of a pixel: 10 px are stored as 160.
                _bolts.push_back({PointI{0, static_cast<int>(std::floor(next))},
                                  static_cast<int>(std::lround((next - _head) * 16)), 0});
                _head = next;
            }
        } else {
            // The body lands 0.02 s ahead of the reveal. on_draw works out the same moment, and
            // the two must agree or the trail would part from the body.
            const double hit = reveal - 0.02;
            for (Puff& p : _puffs) ++p.age;
            // Age 24 is the end of the puff sheet: eight cells of three ticks each.
            std::erase_if(_puffs, [](const Puff& p) { return p.age >= 24; });
            if (_t < hit) _puffs.push_back({fall_at(_t / hit), 0});
        }
    }
}

// Shows eight 100 px cells in a row, 0.06 s each, and nothing after 0.48 s; 0.15 s after the start
// it is cell 2.
void EntranceFx::_draw_sheet(CanvasCommandList& canvas, Vector2 at, double start) const {
    if (_t < start || _info->sheet.empty()) return;
    const int f = static_cast<int>(std::floor((_t - start) / FRAME));
    if (f >= 8) return;
    const TextureHandle sheet =
        UiPictures::texture("Spells/Explosion sprite sheets/" + std::string(_info->sheet) + ".png");
    if (!sheet.valid()) return;
    canvas.draw_texture_rect_region(sheet, Rect2{at.x - 50, at.y - 50, 100, 100},
                                    Rect2{100.0f * f, 0, 100, 100});
}

// The sheet is taken as eight equal cells side by side, so the cell width follows the picture.
// Three ticks show one cell: age 7 gives cell 2.
void EntranceFx::_draw_puffs(CanvasCommandList& canvas, std::string_view sheet, float px) const {
    const TextureHandle tex = UiPictures::texture(sheet);
    if (!tex.valid()) return;
    const Image& img = UiPictures::image(sheet);
    const float cw = img.width() / 8.0f, ch = static_cast<float>(img.height());
    for (const Puff& p : _puffs) {
        const int cell = p.age / 3;
        if (cell >= 8) continue;
        canvas.draw_texture_rect_region(tex, Rect2{p.at.x - px / 2, p.at.y - px / 2, px, px}, Rect2{cw * cell, 0, cw, ch});
    }
}

void EntranceFx::on_draw(CanvasCommandList& canvas) {
    if (_t < 0) return;
    const Vector2 m = centre();
    const double reveal = _info->reveal, hit = reveal - 0.02;
    const std::string_view k = _kind;
    if (k == "thunder" || k == "arcane") {
        _draw_sheet(canvas, m, reveal);
    } else if (k == "smoke") {
        // Smoke starts at 0 instead of the reveal, so the cloud is already at cell 4 (0.28 / 0.06)
        // when the target appears inside it.
        _draw_sheet(canvas, {m.x, m.y - 4}, 0);
    } else if (k == "flame" || k == "meteor") {
        const bool flame = k == "flame";
        _draw_puffs(canvas, flame ? FLAME_PUFFS : STONE_PUFFS, flame ? 16.0f : 15.0f);
        if (_t < hit) {
            const Vector2 p = fall_at(_t / hit);
            const TextureHandle tex = UiPictures::texture(flame ? FIRE_ARROW : BOULDER);
            if (tex.valid()) {
                TextureDrawOptions o;
                if (!flame) o.rotation = static_cast<float>(6 * _t);
                const float side = flame ? 16.0f : 64.0f;
                canvas.draw_texture_rect(tex, Rect2{p.x - side / 2, p.y - side / 2, side, side}, o);
            }
        }
        _draw_sheet(canvas, m, hit);
    }
}

// The glow material belongs to a whole node, so the glow needs one of its own; the sprites in the
// parent draw without it.
EntranceFx::GlowLayer::GlowLayer(EntranceFx& fx) : Node2D("EntranceGlow"), _fx(fx) { GlowBlob::use_material(*this); }

void EntranceFx::GlowLayer::on_draw(CanvasCommandList& canvas) { _fx._draw_glow(canvas); }

void EntranceFx::_draw_glow(CanvasCommandList& canvas) const {
    if (_t < 0) return;
    const double reveal = _info->reveal;
    if (_kind == "sky_ray" && _t < reveal) {
        const double k = _t / reveal;
        // The ray comes down faster than it brightens: the head reaches the centre at k = 0.625,
        // with intensity 190, and the remaining time only brightens it to 256.
        const double mixk = std::min(1.6 * k, 1.0);
        const float head = static_cast<float>(-SKY + (-size / 2 + SKY) * mixk);
        const float intensity = static_cast<float>(80 + 176 * k);
        for (float y = -SKY; y <= head; y += 16) GlowBlob::draw_blob(canvas, {0, y}, 32, intensity);
        GlowBlob::draw_blob(canvas, {0, head}, intensity / 4, intensity);
    } else if (_kind == "thunder") {
        for (const Bolt& b : _bolts) {
            const auto pts = OriginalBolt::points(b.start.x, b.start.y, 0, b.vy16);
            const int n = static_cast<int>(pts.size());
            std::vector<Vector2> line;
            for (int i = 0; i < n; ++i) {
                const Vector2 p{pts[static_cast<std::size_t>(i)].x + 0.5f, pts[static_cast<std::size_t>(i)].y + 0.5f};
                // Light fades towards the bolt's end, more so with age. A new bolt has 15 at each
                // point; at age 10, point 9 of 10 gets (255 - 225) >> 4 = 1 and is skipped.
                const int g = (255 - (25 * b.age * i) / n) >> 4;
                if (g > 1) GlowBlob::draw_blob(canvas, p, 8, static_cast<float>(g));
                line.push_back(p);
            }
            if (line.size() >= 2) canvas.draw_polyline(std::move(line), Color::white());
        }
    }
}

}  // namespace qel
