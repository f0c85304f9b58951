/*
 * Turns a match's logged events into sounds and effect nodes, and answers the match's requests for
 * sound references. attach() wires one object into the game twice: as its presentation port, which
 * serves the sound lookups, and as a view of its events, which feeds drain(). Each drained batch
 * is visited in order by a ScreenVisitor that carries the game's MatchFx and, as the parent for
 * effect nodes, its projectile container. Sounds mostly go through fx->sound(), sprites through
 * layer.
 */
#include "presentation/GameFx.h"

#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioServer.h"
#include "presentation/DriftingPuff.h"
#include "presentation/FrostPuffField.h"
#include "presentation/GlowTrail.h"
#include "presentation/HealOrb.h"
#include "presentation/LightBurst.h"
#include "presentation/LightningField.h"
#include "presentation/MatchFx.h"
#include "presentation/MatchSound.h"
#include "presentation/OriginalSounds.h"
#include "presentation/PuffField.h"
#include "presentation/EffectAnimation.h"
#include "presentation/ElementAudio.h"
#include "presentation/ShotFlightSound.h"
#include "presentation/SoundFiles.h"
#include "presentation/ShotFx.h"

namespace qel {

namespace {
Vector2 v2(Vec2 v) { return {v.x, v.y}; }
// Both sides are constants, compared as string_view so that the text is checked and not the
// pointers.
static_assert(std::string_view(GameCombat::SMOKE_BURST_SHEET) == EffectAnimation::SMOKE_EXPLOSION);
// The PuffShown handler passes e.kind to PuffField unconverted, so the two sets of kind constants
// must agree; renumbering one side alone stops the build here.
static_assert(PuffShown::FIRE == PuffField::FIRE && PuffShown::SMOKE == PuffField::SMOKE &&
              PuffShown::FROST == PuffField::FROST && PuffShown::STONE == PuffField::STONE &&
              PuffShown::VINE == PuffField::VINE && PuffShown::CLOCKWORK == PuffField::CLOCKWORK);
}  // namespace

// The clock is used only when the game has no MatchFx yet. On a later attach the existing MatchFx
// stays, with the clock it was made with, and the new wall_ms is dropped.
std::shared_ptr<GameFx> GameFx::attach(Game& g, std::function<std::int64_t()> wall_ms) {
    ShotFx::register_behaviors();
    if (!MatchFx::of(g)) g.add(std::make_unique<MatchFx>(g, std::move(wall_ms)));
    auto fx = std::make_shared<GameFx>(g);
    // One screen per match: a second attach replaces the first.
    MatchPorts ports = g.ports();
    // The cast gives null when the port is empty or holds another kind of presentation, and then
    // nothing is detached. Left attached, the old object would go on receiving the events beside
    // the new one. This must come before the next line, which overwrites the pointer it reads.
    if (const auto* old = dynamic_cast<const GameFx*>(ports.presentation.get())) g.events().detach(old);
    ports.presentation = fx;
    // The ports were copied, changed in one member and are bound back whole, so the other ports
    // keep their values.
    g.bind(std::move(ports));
    g.events().attach(fx);
    return fx;
}

GameFx::GameFx(Game& g) : _game(&g) {}

namespace {

// Every kind the screen shows or sounds; the recording's own are not its.
struct ScreenVisitor : IgnoredKinds<BoomRecorded, MatchNoted, TallyNoted> {
    using IgnoredKinds::operator();
    // Null when the game has no MatchFx child; the sound handlers then do nothing.
    MatchFx* fx;
    // Parent of the effect nodes. It is taken from fx, so it is null whenever fx is.
    Node* layer;

    void operator()(const MusicStarted&) const {
        if (fx) fx->sound()._start_music();
    }
    void operator()(const FirstTurnOpened& e) const {
        if (fx) fx->sound()._play_mod_theme(e.seat);
    }
    void operator()(const UiSoundPlayed& e) const {
        if (fx) fx->sound()._ui_sound(e.id, e.seat);
    }
    void operator()(const SpellPicked& e) const {
        if (fx) fx->sound()._pick_sound(e.spell.get(), e.seat);
    }
    void operator()(const FlameThemePlayed&) const {
        if (fx) fx->sound()._play_flame_theme();
    }
    // Acts on the shared audio server's master bus, so it needs no fx and reaches beyond this
    // match's own sounds.
    void operator()(const MasterMuteSet& e) const { AudioServer::shared().buses().set_mute(AudioBuses::MASTER, e.on); }
    void operator()(const ExplosionShown& e) const {
        const Spell* spell = e.spell.get();
        if (!spell) return;
        // Sounded before the look is checked, so a spell without an explosion picture is still
        // heard.
        if (e.with_sound) impact(e.at, e.spell);
        const std::optional<EffectAnimation::Look> look = EffectAnimation::explosion_of(*spell);
        if (!look || !layer) return;
        const float o = static_cast<float>(spell->explosion_cross_offset);
        // A positive offset replaces the single explosion with four around the point and none on
        // it: offset 10 at (100, 50) plays at (90, 50), (110, 50), (100, 40) and (100, 60). Zero
        // or less plays one at the point itself.
        if (o > 0.0f) {
            for (const Vector2 d : {Vector2{-o, 0}, Vector2{o, 0}, Vector2{0, -o}, Vector2{0, o}})
                EffectAnimation::play(layer, *look, {e.at.x + d.x, e.at.y + d.y});
            return;
        }
        EffectAnimation::play(layer, *look, v2(e.at));
    }
    void operator()(const UnitPuffShown& e) const {
        if (!e.spell.get()) return;
        const std::optional<EffectAnimation::Look> look = EffectAnimation::unit_effect_of(*e.spell.get());
        if (look) EffectAnimation::play(layer, *look, v2(e.at));
    }
    // An event that names no sheet falls back to the arcane explosion; the size is the event's in
    // both cases.
    void operator()(const BurstShown& e) const {
        EffectAnimation::play(
            layer,
            EffectAnimation::burst(e.sheet.empty() ? EffectAnimation::ARCANE_EXPLOSION : std::string_view(e.sheet),
                                   e.size),
            v2(e.at));
    }
    void operator()(const LightBurstShown& e) const {
        LightBurst::spawn_at(layer, v2(e.at), EffectAnimation::EXPLOSION_Z);
    }
    // The velocity is handed on in the event's own unit, with no conversion here, so the field
    // must expect the same scale.
    void operator()(const FrostPuffShown& e) const {
        if (FrostPuffField* f = FrostPuffField::of(fx)) f->add(v2(e.at), v2(e.velocity16), e.falls);
    }
    void operator()(const PuffShown& e) const {
        if (PuffField* f = PuffField::of(fx)) f->add(e.kind, v2(e.at), v2(e.velocity), e.age, e.frame, e.falls);
    }
    void operator()(const FirePuffShown& e) const {
        if (layer) FirePuff::emit(layer, v2(e.at), v2(e.velocity));
    }
    void operator()(const BoltShown& e) const {
        if (LightningField* f = LightningField::of(fx))
            f->add_bolt(v2(e.from), v2(e.to), e.life_ticks, e.breath ? LightningField::BREATH : LightningField::BOLT,
                        e.start_age);
    }
    void operator()(const TowerSmokeShown& e) const {
        // This look is built by hand because the event brings no spell to take one from. Eight
        // frames at 12 per second make one pass last about 0.67 s.
        EffectAnimation::Look puff;
        puff.sheet = std::string(GameFx::CLOCK_PUFF_SHEET);
        puff.frame_size = {16, 16};
        puff.frames = 8;
        puff.fps = 12.0;
        puff.z = EffectAnimation::UNIT_EFFECT_Z;
        EffectAnimation::play(layer, puff, v2(e.at));
    }
    void operator()(const CrackleShown& e) const {
        if (LightningField* f = LightningField::of(fx)) f->add_crackle(v2(e.at), v2(e.velocity16));
    }
    void operator()(const CastSounded& e) const {
        if (fx) fx->sound()._play_cast_sound(e.spell.get(), v2(e.at), e.spell.identity);
    }
    void operator()(const ImpactSounded& e) const { impact(e.at, e.spell); }
    void operator()(const SummonSounded& e) const {
        if (fx) fx->sound()._play_summon_sound(e.spell.get(), v2(e.at));
    }
    void operator()(const UnitSounded& e) const {
        if (fx) fx->sound().play_ref(e.sound, static_cast<float>(e.pitch));
    }
    void operator()(const BounceSounded& e) const {
        if (fx) fx->sound()._play_bounce_sound(e.spell.get(), v2(e.at));
    }
    // The id is looked up in the "spell" bank and played by MatchFx directly, not through sound()
    // as the other handlers do.
    void operator()(const SpellSoundPlayed& e) const {
        if (fx) fx->_play_sound(OriginalSounds::stream("spell", e.id));
    }
    void operator()(const HealOrbSent& e) const { HealOrb::send(layer, v2(e.from), v2(e.to)); }
    void operator()(const GlowTrailShown& e) const {
        if (GlowTrail* trail = GlowTrail::of(fx)) trail->add(v2(e.at), e.radius, Color(e.red, e.green, e.blue), e.step);
    }

    // Shared by ImpactSounded and by explosions that ask for sound, so both are played the same
    // way.
    void impact(Vec2 at, const ShownSpell& spell) const {
        if (fx) fx->sound()._play_impact(spell.get(), v2(at), spell.identity);
    }
};
// A new event kind stops the build until it gets a handler or joins the ignored list. The
// using-declaration in the visitor is part of this: without it the handlers declared there would
// hide the ignored kinds' overloads.
static_assert(handles_every_match_event<ScreenVisitor>);

}  // namespace

// The game is held by a reference that can be empty, and a batch arriving then is dropped. MatchFx
// is looked up for each batch and not stored, so a child added or replaced between batches is
// picked up.
void GameFx::drain(std::span<const MatchEvent> events) {
    Game* g = _game.get();
    if (!g) return;
    MatchFx* fx = MatchFx::of(*g);
    // The leading {} initialises the IgnoredKinds base, which counts as the first element of the
    // aggregate.
    ScreenVisitor visit{{}, fx, fx ? fx->projectile_container() : nullptr};
    for (const MatchEvent& e : events) std::visit(visit, e);
}

// Works on the game passed in, not on _game. Callers must accept null, which is the answer when
// that game has no MatchFx.
std::unique_ptr<ProjectileFlightSound> GameFx::flight_sound(Game& g, const SpellPtr& spell, double volume_db) {
    MatchFx* fx = MatchFx::of(g);
    return fx ? ShotFlightSound::start(fx, spell, volume_db) : nullptr;
}

// Like the other sound lookups below, this reads nothing of _game, so it does not depend on the
// match still existing.
OptSound GameFx::bank_unit_sound(int state, int which) const {
    return MatchSound::to_ref(OriginalSounds::unit(state, which));
}

OptSound GameFx::bank_sound(int id) const { return MatchSound::to_ref(OriginalSounds::stream("unit", id)); }

OptSound GameFx::bank_familiar_charge(int familiar) const {
    return MatchSound::to_ref(OriginalSounds::familiar_charge(familiar));
}

OptSound GameFx::bank_fist(int state) const { return MatchSound::to_ref(OriginalSounds::fist(state)); }

// A classic charge sound wins; only a spell without one falls back to the packaged sound of its
// element.
OptSound GameFx::charge_sound_for(const Spell& spell) const {
    if (SoundPtr classic = OriginalSounds::charge_up(&spell)) return MatchSound::to_ref(classic);
    // Void and Smoke have no element sound.
    const auto element = static_cast<std::size_t>(spell.spell_type);
    // The cast to an unsigned type turns a negative spell type into a huge index, so this one
    // comparison guards both ends of the table.
    if (element >= ElementAudio::PACKAGED.size()) return std::nullopt;
    return MatchSound::to_ref(SoundFiles::load(ElementAudio::PACKAGED[element]));
}

}  // namespace qel
