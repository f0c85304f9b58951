#include "presentation/GameFx.h"

#include "match/Game.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioServer.h"
#include "presentation/FrostPuffField.h"
#include "presentation/LightBurst.h"
#include "presentation/LightningField.h"
#include "presentation/MatchFx.h"
#include "presentation/MatchSound.h"
#include "presentation/OriginalSounds.h"
#include "presentation/EffectAnimation.h"
#include "presentation/ElementAudio.h"
#include "presentation/ShotFlightSound.h"
#include "presentation/SoundFiles.h"
#include "presentation/ShotFx.h"

namespace qel {

namespace {
Vector2 v2(Vec2 v) { return {v.x, v.y}; }
Node* layer_of(Game& g) {
    MatchFx* fx = MatchFx::of(g);
    return fx ? fx->projectile_container() : nullptr;
}
}  // namespace

std::shared_ptr<GameFx> GameFx::attach(Game& g, std::function<std::int64_t()> wall_ms) {
    ShotFx::register_behaviors();
    if (!MatchFx::of(g)) g.add(std::make_unique<MatchFx>(g, std::move(wall_ms)));
    auto fx = std::make_shared<GameFx>();
    g.presentation = fx;
    return fx;
}

void GameFx::start_music(Game& g) {
    if (MatchFx* fx = MatchFx::of(g)) fx->sound()._start_music();
}

void GameFx::first_turn_opened(Game& g) {
    if (MatchFx* fx = MatchFx::of(g)) fx->sound()._play_mod_theme();
}

void GameFx::ui_sound(Game& g, int id) {
    if (MatchFx* fx = MatchFx::of(g)) fx->sound()._ui_sound(id);
}

void GameFx::pick_sound(Game& g, const Spell* spell) {
    if (MatchFx* fx = MatchFx::of(g)) fx->sound()._pick_sound(spell);
}

void GameFx::set_master_mute(Game&, bool on) { AudioServer::shared().buses().set_mute(AudioBuses::MASTER, on); }

void GameFx::explosion_at(Game& g, Vec2 at, const Spell& spell, bool with_sound) {
    if (with_sound) impact_sound(g, at, spell);
    const std::optional<EffectAnimation::Look> look = EffectAnimation::explosion_of(spell);
    Node* layer = layer_of(g);
    if (!look || !layer) return;
    const float o = static_cast<float>(spell.explosion_cross_offset);
    if (o > 0.0f) {
        for (const Vector2 d : {Vector2{-o, 0}, Vector2{o, 0}, Vector2{0, -o}, Vector2{0, o}})
            EffectAnimation::play(layer, *look, {at.x + d.x, at.y + d.y});
        return;
    }
    EffectAnimation::play(layer, *look, v2(at));
}

void GameFx::unit_puff(Game& g, Vec2 at, const Spell& spell) {
    const std::optional<EffectAnimation::Look> look = EffectAnimation::unit_effect_of(spell);
    if (look) EffectAnimation::play(layer_of(g), *look, v2(at));
}

void GameFx::burst_at(Game& g, Vec2 at, const char* sheet, double size) {
    EffectAnimation::play(
        layer_of(g), EffectAnimation::burst(sheet ? std::string_view(sheet) : EffectAnimation::ARCANE_EXPLOSION, size),
        v2(at));
}

void GameFx::light_burst(Game& g, Vec2 at) { LightBurst::spawn_at(layer_of(g), v2(at), EffectAnimation::EXPLOSION_Z); }

void GameFx::frost_puff(Game& g, Vec2 at) {
    if (FrostPuffField* f = FrostPuffField::of(MatchFx::of(g))) f->add(v2(at), {0, 0}, false);
}

void GameFx::tower_smoke(Game& g, Vec2 at) {
    EffectAnimation::Look puff;
    puff.sheet = std::string(CLOCK_PUFF_SHEET);
    puff.frame_size = {16, 16};
    puff.frames = 8;
    puff.fps = 12.0;
    puff.z = EffectAnimation::UNIT_EFFECT_Z;
    EffectAnimation::play(layer_of(g), puff, v2(at));
}

void GameFx::lightning_crackle(Game& g, Vec2 at, Vec2 velocity16) {
    if (LightningField* f = LightningField::of(MatchFx::of(g))) f->add_crackle(v2(at), v2(velocity16));
}

void GameFx::cast_sound(Game& g, Vec2 at, const Spell& spell) {
    if (MatchFx* fx = MatchFx::of(g)) fx->sound()._play_cast_sound(&spell, v2(at));
}

void GameFx::impact_sound(Game& g, Vec2 at, const Spell& spell) {
    if (MatchFx* fx = MatchFx::of(g)) fx->sound()._play_impact(&spell, v2(at));
}

void GameFx::summon_sound(Game& g, Vec2 at, const Spell& spell) {
    if (MatchFx* fx = MatchFx::of(g)) fx->sound()._play_summon_sound(&spell, v2(at));
}

void GameFx::unit_sound(Game& g, Vec2, const SoundRef& sound, double pitch) {
    if (MatchFx* fx = MatchFx::of(g)) fx->sound().play_ref(sound, static_cast<float>(pitch));
}

std::unique_ptr<ProjectileFlightSound> GameFx::flight_sound(Game& g, const SpellPtr& spell) {
    MatchFx* fx = MatchFx::of(g);
    return fx ? ShotFlightSound::start(fx, spell) : nullptr;
}

OptSound GameFx::bank_unit_sound(int state, int which) const {
    return MatchSound::to_ref(OriginalSounds::unit(state, which));
}

OptSound GameFx::bank_sound(int id) const { return MatchSound::to_ref(OriginalSounds::stream("unit", id)); }

OptSound GameFx::bank_familiar_charge(int familiar) const {
    return MatchSound::to_ref(OriginalSounds::familiar_charge(familiar));
}

OptSound GameFx::bank_fist(int state) const { return MatchSound::to_ref(OriginalSounds::fist(state)); }

OptSound GameFx::charge_sound_for(const Spell& spell) const {
    if (SoundPtr classic = OriginalSounds::charge_up(&spell)) return MatchSound::to_ref(classic);
    // Void and Smoke have no element sound.
    const auto element = static_cast<std::size_t>(spell.spell_type);
    if (element >= ElementAudio::PACKAGED.size()) return std::nullopt;
    return MatchSound::to_ref(SoundFiles::load(ElementAudio::PACKAGED[element]));
}

void GameFx::bounce_sound(Game& g, Vec2 at, const Spell* spell) {
    if (MatchFx* fx = MatchFx::of(g)) fx->sound()._play_bounce_sound(spell, v2(at));
}

}  // namespace qel
