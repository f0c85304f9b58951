/*
 * Holds the rules of the flame form, from taking it to its effects on spells, damage and summons.
 * Entering the form gives a seat its crown and trail and heats the world; the later rules then
 * read the player's form flag, or the tags left on a linked creature or a rain shot. Those tags
 * are the thread between methods: the summon tags the dragon that immunity and damage sharing look
 * for, and the map-wide rain tags the shots that later release napalm. The form's state is also
 * flattened into numbers for comparison.
 */
#include "forms/FlameForm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "forms/FirewalkTrail.h"
#include "forms/FlameCrown.h"
#include "forms/FlameWorld.h"
#include "forms/SoulLink.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/Player.h"

namespace qel {

namespace {

constexpr double TAU = 6.283185307179586;

bool seat_in_range(const UnitMatch& m, int seat) { return seat >= 0 && seat < m.seat_count(); }

}  // namespace

const nlohmann::json& FlameForm::LOOK() {
    static const nlohmann::json v = {
        {"original", {{"robe", 37}, {"head", 25}, {"staff", 33}, {"glove", 18}, {"hat", 27}, {"beard", 21}}},
        {"primary_color", "1a0a05"},
        {"secondary_color", "ff6600"},
        {"hair_color", "ff2200"},
        {"skin_color", "993322"}};
    return v;
}

MatchCombat* FlameForm::combat_of(const Game& game) { return dynamic_cast<MatchCombat*>(game.ports().services.get()); }

// Returns null with a warning when the content or the record is missing, so callers must check
// before use.
SpellPtr FlameForm::record(const std::string& path) {
    if (!SpellLoader::content() || !SpellLoader::exists(path)) {
        Log::warn("Flame form: the record '", path, "' is missing");
        return nullptr;
    }
    return SpellLoader::fetch(path);
}

// A seat already in the form stays due whatever familiar it fields; any other needs both the harpy
// and the staff check.
bool FlameForm::due(const Game& game, int seat) {
    if (!game.familiars() || !seat_in_range(game, seat)) return false;
    if (const Player* p = game.player(seat); p && p->flame_form) return true;
    return game.familiars()->_fielded_for(seat) == Familiars::HARPY && game.is_staff(seat);
}

// Works through the seats first and then the shared world, which is left untouched if no seat took
// the form. Without a MatchCombat a player still enters the form, but gets neither crown nor
// trail.
void FlameForm::apply(Game& game) {
    MatchCombat* mc = combat_of(game);
    bool any = false;
    for (int s = 0; s < game.seat_count(); ++s) {
        Player* p = game.player(s);
        if (!p || !due(game, s)) continue;
        p->enter_flame_form();
        any = true;
        if (!mc) continue;
        auto crown = std::make_unique<FlameCrown>();
        crown->setup(mc->combat(), UnitRef(p), s);
        mc->combat().volcanoes.add(std::move(crown));
        const std::string trail_name = "Firewalk" + std::to_string(s);
        // The trail is named by seat, so the lookup prevents a second one; state_entries() finds
        // it by the same name.
        if (!game.find_child(trail_name)) {
            auto trail = std::make_unique<FirewalkTrail>(trail_name);
            trail->setup(mc->combat(), UnitRef(p), s);
            game.add(std::move(trail));
        }
    }
    if (!any) return;
    // The world heats once however many seats took the form.
    if (PixelTerrain* t = game.pixel_terrain()) {
        t->set_fire_amount(0.0);
        t->set_fire_palette(true);
    }
    if (Node* layer = game.find_child("BackgroundLayer"); layer && !layer->find_child("FireTint")) {
        Node* tint = layer->make_child<Node>("FireTint");
        tint->set_tag("shader", "shaders/fire_backdrop");
        // Settled at this moment from whether the layer already holds an ArcaneTint.
        tint->set_tag("over_neutral", layer->find_child("ArcaneTint") != nullptr);
    }
    if (!game.find_child(FlameWorld::NAME)) {
        auto world = std::make_unique<FlameWorld>();
        FlameWorld* w = game.add(std::move(world));
        w->setup(game);
    }
}

// Fire by id, 12 to 23 inclusive or the flame breath, or else by the record's path. A null spell
// is not fire.
bool FlameForm::is_fire(const Spell* spell) {
    if (!spell) return false;
    if (spell->spell_id >= 12 && spell->spell_id <= 23) return true;
    if (spell->spell_id == FLAME_BREATH_ID) return true;
    return spell->resource_path.find("/Book of Flame/") != std::string::npos;
}

// A player qualifies through the form or the link tag, a creature through the tag alone. A dead
// unit is not immune.
bool FlameForm::immune(const UnitRef& unit, const Spell* spell) {
    if (!unit.alive() || !is_fire(spell)) return false;
    if (const Player* p = unit.player()) return p->flame_form || p->has_tag(LINKED_TAG);
    if (const Creature* c = unit.creature()) return c->has_tag(LINKED_TAG);
    return false;
}

// Goes by particle type, not by is_fire(), so other fire spells do not heal. The lord gets back
// the whole damage figure.
void FlameForm::napalm_heal(const UnitRef& unit, const Spell* spell, int damage) {
    if (!spell || damage <= 0 || spell->original_particle_type != NAPALM_TYPE) return;
    if (Player* p = unit.player(); p && p->flame_form) p->heal(damage);
}

// Ties a freshly summoned flame dragon to its lord; other spells, or a seat without the form,
// leave the creature as it was. The link tag must be set for linked_dragon() to find it.
void FlameForm::on_summoned(Game& game, Creature& creature, const Spell& spell, int seat) {
    if (spell.spell_id != FLAME_DRAGON_ID || !seat_in_range(game, seat)) return;
    Player* lord = game.player(seat);
    if (!lord || !lord->flame_form) return;
    creature.creature_hp = FLAME_DRAGON_HEALTH;
    creature.creature_max_hp = FLAME_DRAGON_HEALTH;
    creature.halves_damage = true;
    creature.set_tag(LINKED_TAG, true);
    const std::string name = "SoulLink" + std::to_string(creature.unit_id());
    auto link = std::make_unique<SoulLink>(name);
    // Ownership passes to the game here; the returned pointer is what remains usable for the
    // setup.
    SoulLink* l = game.add(std::move(link));
    l->setup(UnitRef(lord), UnitRef(&creature));
    creature.set_tag(LINK_NODE_TAG, name);
}

// Takes the first match in list order and skips dragons that are dead or being freed. Null means
// there is nobody to share damage with.
Creature* FlameForm::linked_dragon(const Combat& game, int seat) {
    for (Creature* c : game.creatures()) {
        if (!c || c->is_being_freed() || !c->has_tag(LINKED_TAG)) continue;
        if (c->owner_player_index == seat && c->creature_hp > 0) return c;
    }
    return nullptr;
}

// Returns the part the lord still has to take; the dragon's part is already dealt. Of 9 damage a
// healthy dragon takes 4 and leaves 5, while one with 3 health takes 3 and leaves 6. Damage of 1
// or less is not split.
int FlameForm::split_with_dragon(Combat& game, int seat, int amount) {
    Creature* dragon = linked_dragon(game, seat);
    if (!dragon || amount <= 1) return amount;
    const int share = std::min(amount / 2, dragon->creature_hp);
    if (share <= 0) return amount;
    dragon->take_damage(share, true);
    if (SoulLink* link = SoulLink::of(*dragon)) link->pulse();
    return amount - share;
}

bool FlameForm::is_lord(const Combat& game, int seat) {
    if (!seat_in_range(game.match(), seat)) return false;
    const Player* p = game.match().player(seat);
    return p && p->flame_form;
}

// Spaces volleys evenly, each in the middle of its strip. Width 1000 with a spread of 20 and 10
// shots gives a span of 200, so 5 columns at 100, 300, 500, 700 and 900.
std::vector<int> FlameForm::rain_columns(int width, const Spell& spell) {
    std::vector<int> xs;
    const double spread = std::isfinite(spell.sky_volley_spread) ? spell.sky_volley_spread : 0.0;
    const double span = spread * std::max(1, spell.sky_volley_count);
    if (width <= 0) return xs;
    // The span is raised to at least 1, so a zero or negative spread cannot divide by zero. The
    // count stays a double until it is capped at the width, which keeps the cast to int in range.
    const double n_real = std::ceil(static_cast<double>(width) / std::max(span, 1.0));
    // One volley a pixel column at most.
    const int n = static_cast<int>(std::min(n_real, static_cast<double>(width)));
    for (int k = 0; k < n; ++k) xs.push_back(static_cast<int>(std::floor(static_cast<double>(width) * (k + 0.5) / n)));
    return xs;
}

// False means nothing was cast: the checks come before the sound and the shots. True means the
// rain has been launched across the map.
bool FlameForm::map_rain(Game& game, MatchCombat& mc, int seat, const Spell& spell) {
    Combat& c = mc.combat();
    if (spell.spell_id != RAIN_OF_FIRE_ID || !is_lord(c, seat)) return false;
    const PixelTerrain* t = c.terrain();
    if (!t) return false;
    const Point2 aim = Point2::of(game.world().input().mouse());
    c._cast_sound(aim, spell);
    // Shots from this index on are taken to be the new ones, which relies on the volleys being
    // appended to the list.
    const size_t before = c.active_projectiles.size();
    // Shares the picked record if it is the same spell; otherwise the volley needs a copy of its
    // own, as only a reference was passed in.
    const SpellPtr volley = game.picked_spell() && game.picked_spell()->spell_id == spell.spell_id
                                ? game.picked_spell()
                                : std::make_shared<Spell>(spell);
    for (int x : rain_columns(t->width, spell)) mc._sky_volley_at(game, volley, seat, Point2{double(x), aim.y});
    Projectile* first = nullptr;
    for (size_t i = before; i < c.active_projectiles.size(); ++i) {
        Projectile* p = c.active_projectiles[i].get();
        if (!p) continue;
        // The tag holds the seat; rain_napalm() looks for its presence and state_entries() records
        // its value.
        p->set_tag(RAIN_TAG, seat);
        if (!first && !p->due_free()) first = p;
    }
    if (first) c.active_projectile = first;
    return true;
}

// Returns null if there is no record or no projectile could be made. The setup gets a speed of
// zero and the real velocity is written after it; registration comes last, once the glob is
// complete.
Projectile* FlameForm::make_glob(Combat& game, const SpellPtr& rec, Point2 at, Point2 direction, const UnitRef& owner,
                                 Point2 velocity) {
    if (!rec) return nullptr;
    Projectile* p = game._make_projectile(at);
    if (!p) return nullptr;
    p->setup_with_spell(rec, direction, 0.0, game.terrain(), owner);
    p->vel_x = velocity.x;
    p->vel_y = velocity.y;
    quiet(*p);
    p->game_ref = &game;
    game._register_shot(*p);
    return p;
}

void FlameForm::magma_napalm(Combat& game, const Spell& spell, Point2 at, const UnitRef& caster) {
    if (spell.spell_id != MAGMA_BOMB_ID || !caster.alive()) return;
    const Player* p = caster.player();
    if (!p || !p->flame_form) return;
    const SpellPtr glob = record(NAPALM_GLOB);
    if (!glob) return;
    for (int i = 0; i < MAGMA_GLOBS; ++i) {
        const double angle = TAU * i / MAGMA_GLOBS;
        // The globs leave on an ellipse shifted upward: the first starts at (8, -4), straight down
        // would be (0, 2) and straight up (0, -10).
        const Point2 v{DetMath::cos(angle) * 8.0, DetMath::sin(angle) * 6.0 - 4.0};
        make_glob(game, glob, at, Point2{1.0, 0.0}, UnitRef{}, v);
    }
}

// Answers to shots tagged by map_rain(). make_glob() does not add that tag, so a glob's own blast
// is not meant to release another through here.
void FlameForm::rain_napalm(Combat& game, const Projectile& exploding, Point2 at) {
    if (exploding.due_free() || !exploding.has_tag(RAIN_TAG)) return;
    const SpellPtr glob = record(NAPALM_GLOB);
    if (!glob) return;
    make_glob(game, glob, at, Point2{0.0, -1.0}, UnitRef{}, Point2{0.0, -2.0});
}

// Adds to whatever offset the shot already carries, counting a non-numeric one as 0, so a second
// call would shift the volume again.
void FlameForm::quiet(Projectile& projectile) {
    // The travel sound's player is the presentation's; it reads the offset.
    const nlohmann::json db = projectile.get_tag(ProjectileFlightSound::VOLUME_TAG, 0.0);
    projectile.set_tag(ProjectileFlightSound::VOLUME_TAG, (db.is_number() ? db.get<double>() : 0.0) + QUIET_DB);
}

bool FlameForm::turn_one_summon(const Spell* spell, const UnitRef& unit) {
    if (!spell || spell->spell_id != FLAME_DRAGON_ID) return false;
    const Player* p = unit.player();
    return p && p->flame_form;
}

void FlameForm::_play_theme(Game& game) { game.events().add(FlameThemePlayed{}); }

// Empty unless some seat has the form, so a match without it adds nothing. Otherwise the order is
// fixed: per seat a form flag and the trail's four numbers, or -1 without a trail, then a flag per
// creature, then the rain seat or -1 per live shot.
std::vector<int64_t> FlameForm::state_entries(const Game& game) {
    std::vector<int64_t> out;
    bool any = false;
    for (int s = 0; s < game.seat_count(); ++s)
        if (const Player* p = game.player(s); p && p->flame_form) any = true;
    if (!any) return out;
    for (int s = 0; s < game.seat_count(); ++s) {
        const Player* p = game.player(s);
        out.push_back(p && p->flame_form ? 1 : 0);
        const auto* trail = dynamic_cast<const FirewalkTrail*>(game.find_child("Firewalk" + std::to_string(s)));
        if (trail) trail->hash_into(out);
        else out.push_back(-1);
    }
    for (const Creature* c : game.creatures) out.push_back(c && c->has_tag(LINKED_TAG) ? 1 : 0);
    if (const MatchCombat* mc = combat_of(game))
        for (const ObjectRef<Projectile>& ref : const_cast<MatchCombat*>(mc)->combat().active_projectiles)
            if (const Projectile* p = ref.get(); p && !p->due_free())
                out.push_back(p->has_tag(RAIN_TAG) ? p->get_tag(RAIN_TAG).get<int64_t>() : -1);
    return out;
}

}  // namespace qel
