/*
 * Gives a creature its visible body and the effects around it. rebuild turns the creature's look
 * choice into one of four child pictures, and the remaining methods forward to whichever exists,
 * so each pointer may be null. sync places the node and its children from the creature's state,
 * while on_draw adds the disc, ground bar, charge meter and tower preview in the node's own
 * coordinates. on_process does nothing, so sync, advance and the step methods have to be called
 * for the look to change. The creature is held by a reference that is checked before use, because
 * it can be gone while the look remains.
 */
#include "presentation/MinionLook.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <cmath>

#include "core/Spell.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/SpriteNode.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/DriftingPuff.h"
#include "presentation/GlowTrail.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "presentation/LookPictures.h"
#include "presentation/MinionFrames.h"
#include "presentation/MinionParts.h"
#include "presentation/MinionPartsLook.h"
#include "presentation/OriginalSounds.h"
#include "presentation/OriginalMinion.h"
#include "presentation/ShieldGlow.h"
#include "presentation/StunBirds.h"
#include "presentation/TowerPreviewPictures.h"
#include "units/AimMeter.h"
#include "units/Creature.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// A look record of the content, bounded; none (logged) when it cannot be read.
std::optional<nlohmann::json> read_record(const std::string& path) {
    const auto file = UserPaths::resolve(path);
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        Log::warn("LOOKS ", "look record ", path, " missing");
        return std::nullopt;
    }
    // The buffer is one byte larger than the limit, so a file that is too large shows itself by
    // filling it, without being read whole.
    std::string text(CreatureLookSource::MAX_RECORD_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > CreatureLookSource::MAX_RECORD_BYTES) {
        Log::warn("LOOKS ", "look record ", path, " too large");
        return std::nullopt;
    }
    // With exceptions switched off, malformed text comes back as a discarded value instead of
    // throwing.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::warn("LOOKS ", "look record ", path, " is no JSON");
        return std::nullopt;
    }
    return j;
}

}  // namespace

MinionLook::MinionLook(Creature& minion, TextureRegistry& textures)
    : Node2D("MinionLook"), _minion(&minion), _textures(textures) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    // A steady clock does not jump when the system time is changed, so the swimming bob that reads
    // it stays smooth.
    wall_ms = [] {
        using namespace std::chrono;
        return static_cast<double>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    rebuild();
}

// The preview textures are created by this look, so it has to release them itself.
MinionLook::~MinionLook() { _release_preview(); }

void MinionLook::_release_preview() {
    if (_preview_glow.valid()) _textures.release(_preview_glow);
    if (_preview_tinted.valid()) _textures.release(_preview_tinted);
    _preview_glow = {};
    _preview_tinted = {};
    // An empty path matches no wanted preview, so the next one is built afresh.
    _preview_path.clear();
}

// No palette results when the minion is gone or no lookup is set.
std::optional<ClassicRecolour::Palette> MinionLook::_palette() const {
    const Creature* m = _minion.get();
    if (!m || !owner_palette) return std::nullopt;
    return owner_palette(m->owner_player_index);
}

void MinionLook::_drop_pictures() {
    if (_sprite) (void)remove_child(_sprite);
    if (_original) (void)remove_child(_original);
    if (_parts) (void)remove_child(_parts);
    if (_frames) (void)remove_child(_frames);
    _sprite = nullptr;
    _original = nullptr;
    _parts = nullptr;
    _frames = nullptr;
}

// Chooses the picture again from the minion's look choice. If loading fails, all four pointers
// stay null and on_draw shows its facing mark instead.
void MinionLook::rebuild() {
    Creature* m = _minion.get();
    if (!m) return;
    using Source = CreatureLookChoice::Source;
    const CreatureLookChoice& choice = m->look_choice;
    // A classic look of the same sheet stays and is refreshed.
    if (_original && choice.source == Source::CLASSIC_SHEET && _original->state() == choice.classic_state) {
        refresh();
        return;
    }
    // The old picture goes before the new one is tried, so a failed load does not leave an
    // outdated look on screen.
    _drop_pictures();
    if (choice.source == Source::CLASSIC_SHEET) {
        auto look = std::make_unique<OriginalMinion>(*m, _textures);
        if (look->setup(choice.classic_state, choice.sheet_kind, choice.path, _palette())) {
            // The new picture has not seen earlier set_armed calls, so the remembered state is
            // handed over.
            look->armed = _armed;
            _original = add(std::move(look));
        }
        return;
    }
    if (choice.source == Source::LIMB_PARTS) {
        const std::optional<nlohmann::json> record = read_record(choice.path);
        if (!record) return;
        if (std::optional<MinionParts> parts = MinionParts::parse(*record, choice.path))
            _parts = add(std::make_unique<MinionPartsLook>(*m, _textures, std::move(*parts)));
        return;
    }
    if (choice.source == Source::FRAME_ANIMATION) {
        const std::optional<nlohmann::json> set = read_record(choice.path);
        if (!set) return;
        auto frames = std::make_unique<MinionFrames>(*m, _textures);
        if (frames->load(*set, choice.path, choice.start_frame)) {
            _frames = add(std::move(frames));
            // The frames have no facing yet, so it is set now instead of at the next
            // refresh_facing.
            _frames->face(m->shown_facing_right());
        }
        return;
    }
    const Spell* spell = m->summon_spell.get();
    if (choice.source == Source::STATIC_PICTURE && spell && spell->creature_sprite) {
        const TextureHandle t = LookPictures::texture(_textures, spell->creature_sprite.path);
        // Returning before the child is made keeps _sprite null, which on_draw takes as having no
        // picture.
        if (!t.valid()) return;
        _sprite = make_child<SpriteNode>("CreatureStatic");
        _sprite->set_texture(t);
        // The picture stands on the minion's feet.
        const Rect2 r = _sprite->drawn_rect();
        const float size = static_cast<float>(m->creature_size());
        // For a size of 32 and a picture 48 high the offset is 16 - 24 = -8, which puts the lower
        // edge at 16, the bottom of the body.
        _sprite->set_offset({0, size / 2 - r.size.y / 2});
    }
}

// Updates the present picture in place after a change of the minion's state; a static picture has
// nothing to renew.
void MinionLook::refresh() {
    if (_original) _original->refresh(_palette());
    if (_parts) _parts->refresh();
    if (_frames) _frames->refresh();
}

void MinionLook::step_walk(double delta) {
    if (_parts) _parts->step_walk(delta);
}

void MinionLook::step_anim_speed() {
    if (_frames) _frames->step_speed();
}

void MinionLook::refresh_facing() {
    const Creature* m = _minion.get();
    if (!m) return;
    if (_parts) _parts->lay_out(m->shown_facing_right());
    if (_frames) _frames->face(m->shown_facing_right());
}

// Derives landing and footstep sounds from movement since the previous call. The air count goes up
// by one per call, so this has to run once per tick for the landing threshold to hold.
void MinionLook::step_sounds(double delta) {
    Creature* m = _minion.get();
    if (!m || !m->mover) return;
    auto play = [&](int id) {
        // A set bank_sound takes the place of the match's own playback.
        if (bank_sound) bank_sound(id);
        else if (UnitMatch* match = m->match())
            if (OptSound s = match->unit_sound(id)) match->play_sound(*s, m->position);
    };
    const bool grounded = m->mover->on_ground;
    // Landing after four or more ticks off the ground; a flier keeps the count at 0.
    if (m->is_flying || m->mover->flight_mode) _air_ticks = 0;
    else if (!grounded) ++_air_ticks;
    else {
        if (_air_ticks >= Creature::LANDING_MIN_AIR_TICKS) {
            ++_landings;
            play(OriginalSounds::LANDING);
        }
        // Reset on each grounded call, so short hops do not add up to a landing.
        _air_ticks = 0;
    }
    const bool moving = grounded && std::abs(m->position.x - _sound_prev_x) > 0.05;
    _sound_prev_x = m->position.x;
    if (!moving) {
        // Standing still or leaving the ground drops the partial stride, so the next walk begins a
        // full one.
        _step_phase = 0.0;
        return;
    }
    // The factor 50 makes a step of 0.02 seconds advance the phase by exactly one tick's worth.
    _step_phase += Creature::FOOTSTEP_PHASE_PER_TICK * 50.0 * delta;
    // A long step can complete several strides, hence the loop; the remainder carries over.
    while (_step_phase > 6.28) {
        _step_phase -= 6.28;
        // The stride has already been subtracted, so an unseen minion stays silent without saving
        // up footsteps for later.
        if (unseen && unseen()) continue;
        ++_footsteps;
        play(OriginalSounds::FOOTSTEPS);
    }
}

void MinionLook::start_charge_sound() {
    const Creature* m = _minion.get();
    // The pointer leads into the minion's own sound, so it is good only while that sound stays
    // set. A null pointer, as stop_charge_sound passes, ends the loop.
    if (m && m->charge_sound && charge_loop) charge_loop(&*m->charge_sound);
}

void MinionLook::stop_charge_sound() {
    if (charge_loop) charge_loop(nullptr);
}

void MinionLook::swing(float x, float y, int ages) {
    if (_original) _original->swing(Vec2{x, y}, ages);
}

void MinionLook::set_armed(bool armed) {
    // Remembered even without a classic picture, because rebuild passes it to a later one.
    _armed = armed;
    if (_original) _original->armed = armed;
}

void MinionLook::play_attack() {
    // A classic dragon's shot is its breath: the phase rewinds to the breath frames.
    if (_original && _original->kind() == "dragon") _original->attack();
    if (_frames) _frames->play_attack();
}

// A sine with a period of 2560 ms around -2. At 0 ms it gives -2, at 640 ms -10 and at 1920 ms +6;
// negative values lift the picture.
float MinionLook::swim_bob(double ms) {
    const double t = ms * 0.05;
    return static_cast<float>(-(8.0 * std::sin(3.14159265358979323846 * t / 64.0) + 2.0));
}

// Makes the glow when a shield appears and removes it when the shield is used up, so it exists
// only while shield points remain.
void MinionLook::_sync_glow(Creature& m) {
    if (m.shield_hp > 0 && !_glow) {
        _glow = make_child<ShieldGlow>();
        // The glow asks for the stack through the minion's reference at each call, so it gets null
        // once the minion is gone, not a stale pointer.
        _glow->shields = [this]() -> const ShieldStack* {
            const Creature* c = _minion.get();
            return c ? &c->shield_stack : nullptr;
        };
    }
    if (m.shield_hp <= 0 && _glow) {
        (void)remove_child(_glow);
        _glow = nullptr;
    }
    // Set on each sync, so the radius follows a change of size or type.
    if (_glow)
        _glow->radius =
            m.creature_type_id == PALADIN ? PALADIN_GLOW_RADIUS : static_cast<float>(m.creature_size()) / 2.0f;
}

void MinionLook::_sync_birds(Creature& m) {
    // A shield suppresses the birds, so they and the glow are not shown together.
    const bool want = m.stunned() && m.creature_type_id != PLANTED_TREE && m.creature_hp > 0 && m.shield_hp <= 0;
    if (want && !_birds) {
        _birds = make_child<StunBirds>();
        _birds->unit_size = m.mover ? 2.0f * static_cast<float>(m.mover->radius) : 32.0f;
    }
    // Once made, the birds are hidden rather than removed and are used again for the next stun.
    if (_birds) _birds->set_visible(want);
}

// Brings the node and its children in line with the minion's present state. It positions the node
// first, then sets the pictures' rotation and visibility, and then bob, glow and birds.
void MinionLook::sync() {
    Creature* m = _minion.get();
    if (!m) {
        hide();
        return;
    }
    Vector2 at{m->position.x, m->position.y};
    float spin = 0.0f;
    // A walking body is drawn between ticks through its mover. A mounted one, or one without a
    // mover, uses its plain position with no spin or visual offset.
    if (m->mover && !m->is_mounted) {
        const double f = tick_fraction ? tick_fraction() : 0.0;
        at = {static_cast<float>(m->mover->get_render_x(f, 60.0) + m->visual_offset.x),
              static_cast<float>(m->mover->get_render_y(f, 60.0) + m->visual_offset.y)};
        spin = static_cast<float>(m->visual_spin);
    }
    set_position(at);
    // A silhouette body is drawn by the land itself; a decoy's stand-in draws its own.
    const bool silhouette = static_cast<bool>(m->tower_shape) || own_look_hidden;
    if (_sprite) {
        _sprite->set_flip_h(false);
        _sprite->set_rotation(spin);
        _sprite->set_visible(!silhouette);
    }
    if (_parts) _parts->set_visible(!silhouette);
    if (_frames) {
        _frames->set_rotation(spin);
        _frames->set_visible(!silhouette);
    }
    if (_original) {
        _original->set_visible(!silhouette);
        _original->set_rotation(spin);
    }
    apply_swim_bob();
    _sync_glow(*m);
    _sync_birds(*m);
    queue_redraw();
}

// Shifts the pictures inside the node, so the node's own position and the disc stay level while
// the minion bobs.
void MinionLook::apply_swim_bob() {
    Creature* m = _minion.get();
    if (!m) return;
    _bob = m->is_floating() && wall_ms ? swim_bob(wall_ms()) : 0.0f;
    if (_sprite) _sprite->set_position({0, _bob});
    if (_parts) _parts->set_position({0, _bob});
    if (_frames) _frames->set_position({0, _bob});
    // The classic picture is placed half a body lower than the others: at size 32 with no bob it
    // sits at y 16, the level of the feet.
    if (_original) _original->set_position({0, static_cast<float>(m->creature_size()) / 2.0f + _bob});
    queue_redraw();
}

void MinionLook::advance(double delta) {
    if (_original) _original->step(delta);
}

void MinionLook::puffs(double delta) {
    Creature* m = _minion.get();
    if (!m || !m->puff_body) return;
    _puff_timer -= delta;
    if (_puff_timer > 0.0) return;
    // The timer restarts from the full interval, so a long step gives one puff and not a burst. It
    // restarts before the visibility check, which keeps the rhythm while the minion is unseen.
    _puff_timer = PUFF_INTERVAL;
    if (unseen && unseen()) return;
    ++_puffs_emitted;
    // The flight puff a flying wendrel leaves, among the units.
    if (effects_root) FlightPuff::emit(effects_root, {m->position.x, m->position.y});
}

// Lights sparks on a planted tree that has a tower shape, trying random points once per interval
// and keeping those that fall on its body.
void MinionLook::sparkles(double delta) {
    Creature* m = _minion.get();
    if (!m || m->creature_type_id != PLANTED_TREE || !m->tower_shape) return;
    _sparkle_acc += delta;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Whole intervals are taken off the accumulated time, so a long step makes several tries and
    // the remainder is kept.
    while (_sparkle_acc >= SPARKLE_INTERVAL) {
        _sparkle_acc -= SPARKLE_INTERVAL;
        // The chance of a try is health / 75: at 30 health it is 40 percent, and from 75 upwards
        // each one goes ahead.
        if (m->creature_hp <= 0 || !(unit(_rng) * 75.0 < m->creature_hp)) continue;
        ++_sparkle_tries;
        const Vec2 feet = m->feet();
        // The point lies from 128 left to 127 right of the feet and from 0 to 255 above them.
        const int dx = static_cast<int>(_rng() % 256u) - 128;
        const int dy = -static_cast<int>(_rng() % 256u);
        const Vec2 at{feet.x + static_cast<float>(dx), feet.y + static_cast<float>(dy)};
        // Much of that box may be outside the tree, so misses are dropped and not retried.
        if (!m->overlaps_point(at)) continue;
        ++_sparkles_lit;
        if (GlowTrail* trail = effects_root ? GlowTrail::of(effects_root, "LightSparks") : nullptr)
            trail->add({at.x, at.y}, 8.0f, Color::white(), 8, -6);
    }
}

void MinionLook::on_process(double delta) { (void)delta; }

void MinionLook::_draw_charge(CanvasCommandList& c, const Creature& m) const {
    // The meter belongs to the aiming phase and is left out for attacks of fixed strength and for
    // turns hidden from this viewer.
    if (m.phase != Creature::Phase::AIM || m.fixed_strength || (turn_private && turn_private())) return;
    // Power 200 is 0 percent and 1200 is 100 percent, so 700 shows 50.
    const int percent = m.ui_charging ? static_cast<int>((m.ui_power - 200.0) / 1000.0 * 100.0) : 0;
    const double angle = m.ui_aim_on ? m.ui_aim_angle : m.aim_angle;
    const Vec2 toward{static_cast<float>(m.position.x + std::cos(angle) * AimMeter::METER_REACH),
                      static_cast<float>(m.position.y + std::sin(angle) * AimMeter::METER_REACH)};
    // The meter is drawn in world pixels.
    c.set_transform(Transform2D::translation({-position().x, -position().y}));
    AimMeter::draw_charge(c, m.aim_body(), toward, percent);
    // Back to the node's own coordinates, which the drawing after this call relies on.
    c.set_transform(Transform2D());
}

void MinionLook::_draw_tower_preview(CanvasCommandList& c, const Creature& m) {
    const bool wanted = m.is_active && m.tower_preview_width > 0 && m.tower_preview_height > 0 &&
                        !m.tower_preview_texture.empty() && !(turn_private && turn_private());
    if (!wanted) return;
    // The two tinted copies are cached by picture path and validity, so images are processed only
    // when one of these changes.
    if (m.tower_preview_texture != _preview_path || m.tower_preview_valid != _preview_valid) {
        _release_preview();
        // The key is stored before loading, so a picture that cannot be read is not tried again on
        // each draw.
        _preview_path = m.tower_preview_texture;
        _preview_valid = m.tower_preview_valid;
        const TextureHandle t = LookPictures::texture(_textures, _preview_path);
        const Image* picture = t.valid() ? _textures.pixels(t) : nullptr;
        if (picture && !picture->empty()) {
            const Color8 tint = TowerPreviewPictures::tint_for(_preview_valid);
            _preview_glow = _textures.create(TowerPreviewPictures::glow(*picture, tint));
            _preview_tinted = _textures.create(TowerPreviewPictures::tinted(*picture, tint));
        }
    }
    if (!_preview_glow.valid() || !_preview_tinted.valid()) return;
    // Both copies stand on the minion's feet, centred on it, the glow behind.
    const float w = static_cast<float>(m.tower_preview_width), h = static_cast<float>(m.tower_preview_height);
    const float feet = static_cast<float>(m.creature_size()) / 2.0f;
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    // With size 32 and a height of 100 the rectangle runs from y -84 to 16. The glow is drawn
    // first so that the tinted copy covers it.
    c.draw_texture_rect(_preview_glow, Rect2(-w / 2, feet - h, w, h), o);
    c.draw_texture_rect(_preview_tinted, Rect2(-w / 2, feet - h, w, h), o);
}

void MinionLook::on_draw(CanvasCommandList& c) {
    Creature* m = _minion.get();
    if (!m) return;
    const float size = static_cast<float>(m->creature_size());
    if (!m->tower_shape && !own_look_hidden) {
        const Color* owner = seat_colour ? seat_colour(m->owner_player_index) : nullptr;
        // The disc is half a pixel wider in radius than the body: 16.5 for size 32. A seat without
        // a colour uses NO_OWNER.
        c.draw_circle({0, 0}, (size + 1) / 2, (owner ? *owner : NO_OWNER).with_alpha(DISC_ALPHA));
        if (!_sprite && !_original && !_parts && !_frames) {
            // No picture: a facing mark keeps the minion readable.
            const float dir = m->shown_facing_right() ? 1.0f : -1.0f;
            c.draw_line({0, _bob}, {dir * (size / 2 + 3), _bob}, Color::white(), 2.0f);
        }
    }
    // The bar under the feet is green on the ground and red in the air; units without a mover have
    // none.
    if (m->mover && m->creature_type_id != PRACTICE_TARGET)
        c.draw_line({-size / 2, size / 2 + 2}, {size / 2, size / 2 + 2},
                    m->mover->on_ground ? Color(0, 1, 0) : Color(1, 0, 0), 2.0f);
    _draw_charge(c, *m);
    // This plain box is for a preview without a texture; _draw_tower_preview requires one, so the
    // two do not overlap.
    if (m->tower_preview_width > 0 && m->tower_preview_height > 0 && m->tower_preview_texture.empty()) {
        const float w = static_cast<float>(m->tower_preview_width), h = static_cast<float>(m->tower_preview_height);
        const Color tint = m->tower_preview_valid ? Color(0, 1, 0, 0.8f) : Color(1, 0, 0, 0.8f);
        c.draw_rect(Rect2(-w / 2, size / 2 - h, w, h), tint);
    }
    _draw_tower_preview(c, *m);
}

}  // namespace qel
