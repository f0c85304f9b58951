/*
 * Runs a map's special events: strikes on certain turns, volcanoes and raven flocks that live on
 * after their strike, and the throws of monkeys. configure picks the map's entry, and fire turns
 * it into a strike for one seat, using a generator made from the match seed and the turn number.
 * tick then steps whatever is alive and removes what has ended, while reactivate_volcanos counts
 * down a seat's volcanoes turn by turn. hash_entries lays this running state out as integers, so
 * state added here that affects play belongs there too.
 */
#include "match/MapEvents.h"

#include <algorithm>
#include <bit>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/ContentDir.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "core/UnitMask.h"
#include "core/WaterRules.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/MatchEventLog.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

// The ravens' caw as a flock sets off.
constexpr const char* RAVEN_CAW = "Audio/Smoke/raven.wav";

// Monkey records come from one fixed folder. For other kinds the books are searched in the order
// listed and the first that holds the id wins; the result is null when none does, so callers must
// check.
SpellPtr record_for(const std::string& kind, const std::string& id) {
    const std::string folder = kind == "monkey" ? "Spells/Map Events/" : "";
    if (!folder.empty()) return SpellLoader::fetch(folder + id);
    static const char* books[] = {"Flame",     "Frost",  "Stone", "Storm", "Undardark",
                                  "Overlight", "Arcane", "Smoke", "Nature"};
    for (const char* b : books) {
        const std::string path = std::string("Spells/Book of ") + b + "/Spells/" + id;
        if (SpellLoader::exists(path)) return SpellLoader::fetch(path);
    }
    return nullptr;
}

}  // namespace

SpellPtr MapEvents::strike_record(const std::string& kind, const std::string& id) { return record_for(kind, id); }

// Keeps a volcano together with the host it acts through, so that both go when the entry is
// erased.
struct MapEvents::LiveVolcano {
    Volcano v;
    std::unique_ptr<CombatVolcanoHost> host;
};

// Serves as the flock's own host: the flock calls back into this object while it is stepped. The
// raw pointers are borrowed, so the game and the combat must outlive the entry, and because
// pending points at a member of MapEvents, that object must not move while a flock is flying.
struct MapEvents::LiveFlock : RavenFlockHost {
    RavenFlock flock;
    Game* game = nullptr;
    Combat* combat = nullptr;
    SpellPtr bomb;
    UnitRef owner;
    int seat = -1;
    int* pending = nullptr;
    std::string name = "RavenFlock";
    void drop_bomb(EventPoint at, EventPoint velocity) override {
        // A flock still in the air when the match ends is stepped on, but drops nothing more.
        if (!game || !combat || game->state().game_over) return;
        const Point2 v{velocity.x, velocity.y};
        const Point2 from{at.x, at.y};
        if (MapEventShots::projectile(*combat, bomb, owner, seat, from, Point2{0.0, 1.0}, 1.0, &v) && bomb)
            combat->_cast_sound(from, *bomb);
    }
    void pending_add(int d) override { *pending += d; }
};

// The pointer is borrowed and goes stale once tick removes that flock.
const RavenFlock* MapEvents::flock(size_t i) const { return i < _flocks.size() ? &_flocks[i]->flock : nullptr; }

// Constructor and destructor are defined here because the unique_ptr members need LiveVolcano and
// LiveFlock as complete types.
MapEvents::MapEvents() = default;
MapEvents::~MapEvents() = default;

void MapEvents::configure(const nlohmann::json& settings, const std::string& map_name) {
    enabled = GameSettings::flag_of(settings, "map_events", true);
    zombie_monkeys = GameSettings::flag_of(settings, "zombie_monkeys", false);
    const int64_t from = GameSettings::int_of(settings, "arma_from", -1);
    // Every negative value becomes -1, and large ones are capped before narrowing: 5000000000
    // becomes 1073741824 instead of wrapping.
    start_from = from < 0 ? -1 : static_cast<int>(std::min<int64_t>(from, 1 << 30));
    _entry = MapEventRules::entry_for(map_name);
}

int MapEvents::start_turn(const Game& g) const {
    return MapEventRules::start_turn(start_from, zombie_monkeys, event_name(), g.seat_count());
}

bool MapEvents::has_started(const Game& g) const { return g.turns().number() >= start_turn(g); }
SpellPtr MapEvents::icon_spell() const {
    if (!_entry || _entry->record.empty()) return nullptr;
    return record_for(_entry->kind, _entry->record);
}

const RavenFlock* MapEvents::carrying_flock() const {
    for (const auto& f : _flocks) {
        const std::vector<bool>& c = f->flock.carrying;
        if (!f->flock.gone() && std::find(c.begin(), c.end(), true) != c.end()) return &f->flock;
    }
    return nullptr;
}

int MapEvents::rounds_left(const Game& g) const {
    return MapEventRules::rounds_left(start_turn(g), g.turns().number(), g.seat_count());
}
double MapEvents::progress(const Game& g) const { return MapEventRules::progress(start_turn(g), g.turns().number()); }
// next_strikes and fire use _entry without another check after this test, so the has_value part
// must stay in it.
bool MapEvents::active(const Game& g) const { return enabled && _entry.has_value() && !g.replaying(); }

// The y axis grows downward, so without water the floor is the terrain's height, its bottom edge.
double MapEvents::_floor_y(const Game& g) const {
    if (const Water* w = g.water()) return WaterRules::floor_y(*w);
    const PixelTerrain* t = g.pixel_terrain();
    return t ? static_cast<double>(t->height) : 0.0;
}

std::vector<StrikeForecast> MapEvents::next_strikes(const Game& g) const {
    if (!active(g)) return {};
    TurnOrderView o;
    o.turn_number = g.turns().number();
    o.current_seat = g.turns().seat();
    for (int s = 0; s < g.seat_count(); ++s) o.dead.push_back(g.player_dead(s));
    o.team_mode = g.state().team_mode;
    o.teams = g.state().player_teams;
    o.last_of_side[0] = g.turn_order().last_of_side(0);
    o.last_of_side[1] = g.turn_order().last_of_side(1);
    const PixelTerrain* t = g.pixel_terrain();
    // The forecast is given the same seed and start turn as fire uses. It can only match the real
    // strikes while both follow the same rules, so a change to how fire places or times a strike
    // needs its counterpart there.
    return MapEventRules::next_strikes(o, *_entry, g.setup().sim_seed, start_turn(g), t ? t->width : 0);
}

// True means that a strike was launched. A monkey drop returns false even when it placed a
// creature, just like a turn on which nothing strikes.
bool MapEvents::fire(Game& g, Combat& c, int seat) {
    if (!active(g) || !has_started(g) || seat < 0 || seat >= g.seat_count()) return false;
    Player* wendrel = g.player(seat);
    if (!wendrel) return false;
    const PixelTerrain* terrain = g.pixel_terrain();
    const int width = terrain ? terrain->width : 0;
    // Made afresh each turn from seed and turn number, so other random draws in the match cannot
    // shift the strike. The same generator goes to strike_x first and later to the smoke or arrow
    // rules; reordering those calls could change the places they pick.
    Pcg32 gen = MapEventRules::turn_generator(g.setup().sim_seed, g.turns().number());
    const double x = MapEventRules::strike_x(gen, width, g.turns().number(), start_turn(g), g.seat_count());
    // With an interval of 3, turns 6 and 9 strike while 7 and 8 do not. An interval of 0 counts as
    // 1, which also avoids a division by zero.
    if (g.turns().number() % std::max(1, _entry->every) != 0) return false;
    const double floor_y = _floor_y(g);
    const std::string& kind = _entry->kind;
    if (kind == "monkey") {
        _monkey_drop(g, c, seat, x);
        return false;
    }
    const SpellPtr record = record_for(kind, _entry->record);
    // Only smoke may go on without a record; the volcano, fissure, arrow and storm branches
    // dereference theirs.
    if (!record && kind != "smoke") {
        Log::warn("Map event '", kind, "' without its spell record: no strike");
        return false;
    }
    const UnitRef owner(wendrel);
    if (kind == "volcano") {
        if (!_mountain) {
            // Loaded once for every volcano; a missing picture skips the stamps.
            Image picture;
            if (const ContentDir* content = SpellLoader::content())
                if (auto bytes = content->read("Spells/Misc/volcano.png", 16u << 20))
                    picture = ImageIO::decode(
                        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
            // An empty picture is stored as well, so the pointer is set either way and a missing
            // file is not looked for again at the next volcano.
            _mountain = std::make_shared<const Image>(std::move(picture));
        }
        auto live = std::make_unique<LiveVolcano>();
        live->v.setup({x, floor_y}, seat);
        live->host = std::make_unique<CombatVolcanoHost>(c, owner, seat, record, record_for("volcano", "fireball"),
                                                         record_for("volcano", "napalm_bomb"), _mountain);
        c._cast_sound(Point2{x, floor_y}, *record);
        live->v.start_eruption();
        _volcanos.push_back(std::move(live));
        return true;
    }
    if (kind == "fissure") {
        Projectile* p =
            MapEventShots::projectile(c, record, owner, seat, Point2{x, floor_y}, Point2{0.0, 1.0}, record->base_speed);
        if (!p) return false;
        p->aim_target_pos = Point2{x, floor_y};
        c._cast_sound(p->position, *record);
        return true;
    }
    if (kind == "smoke") {
        _smoke_rain(g, c, seat, gen, x, floor_y);
        return true;
    }
    if (kind == "arrows") {
        Projectile* p = MapEventShots::projectile(c, record, owner, seat, Point2{x, floor_y}, Point2{0.0, -1.0}, 1.0);
        if (!p) return false;
        // Replaces the velocity from the launch call: straight up, negative because y grows
        // downward.
        p->vel_x = 0.0;
        p->vel_y = -MapEventRules::LAUNCHER_UP;
        c._cast_sound(p->position, *record);
        // Stays empty for an owner inside an arcane tower or without a surface, so the target
        // rules then get no player to aim at. Otherwise it is the lower edge of the unit: y 300
        // with radius 12 gives 312.
        std::optional<EventPoint> feet;
        if (!c._in_arcane_tower(owner) && owner.surface())
            feet = EventPoint{owner.position().x, owner.position().y + UnitMask::radius_of(*owner.surface())};
        // Living imps only, each by its lower edge: a position at y 200 with size 30 gives 215.
        std::vector<EventPoint> imps;
        for (const Creature* m : c.creatures())
            if (m && m->creature_type_id == MapEventRules::IMP_CREATURE_TYPE && m->hp() > 0)
                imps.push_back({m->position.x, m->position.y + m->creature_size() / 2.0});
        const PixelTerrain* t = g.pixel_terrain();
        const EventPoint aim = MapEventRules::arrow_target(g.turns().number(), g.seat_count(), feet, imps, x, floor_y,
                                                           gen, t ? t->width : 0);
        p->homing_target_pos = Point2{aim.x, aim.y};
        return true;
    }
    if (kind == "comet" || kind == "chaos" || kind == "sky_ray") {
        if (!g.ports().services || !g.ports().services->sky_volley_at(g, record, seat, x, floor_y / 2.0)) {
            Log::warn("Map event '", kind, "' in a match without its combat: no strike");
            return false;
        }
        return true;
    }
    if (kind == "storm") {
        Projectile* emitter = c.storms._spawn_emitter_instance(record, seat, x, owner);
        if (emitter) c._cast_sound(emitter->position, *record);
        const int lifetime = Storms::lifetime_of(*record);
        // The emitter spawned above uses up one step of the lifetime, so a lifetime of 3 is queued
        // with 2 left and a lifetime of 1 is not queued at all.
        if (lifetime > 1)
            c.storms.active_storms.push_back(
                Storms::Storm{seat, record, ObjectRef<Projectile>(emitter), x, lifetime - 1});
        return true;
    }
    Log::warn("Map event '", kind, "' has no strike maker: no strike");
    return false;
}

void MapEvents::_monkey_drop(Game& g, Combat& c, int seat, double x) {
    // Living creatures of this seat count towards the cap whatever their kind, except planted
    // trees. At the cap the drop is left out without a message.
    int minions = 0;
    for (const Creature* m : c.creatures())
        if (m && m->owner_player_index == seat && m->hp() > 0 && m->creature_type_id != Combat::PLANTED_TREE_TYPE)
            ++minions;
    if (minions >= MapEventRules::MONKEY_CAP) return;
    const SpellPtr record = record_for("monkey", _entry->record);
    if (!record) {
        Log::warn("Map event 'monkey' without its spell record: no strike");
        return;
    }
    // Everything from this index on is taken to be newly spawned, which relies on the spawn
    // appending to the creature list.
    const size_t before = c.creatures().size();
    // The spawn call is not given the record, so it goes in through the game's picked spell. The
    // seat's own choice is put back straight after, or the event would change what the player has
    // selected.
    SpellPtr kept = g.picked_spell();
    g.set_picked_spell(record);
    c._spawn_creature(seat, Point2{x, MapEventRules::SKY_Y}, Point2{0.0, 0.0}, 0.0);
    g.set_picked_spell(kept);
    if (!zombie_monkeys) return;
    const std::vector<Creature*>& all = c.creatures();
    for (size_t i = before; i < all.size(); ++i) {
        Creature* m = all[i];
        if (!m) continue;
        m->is_undead = true;
        // Maximum and current health are both set before the signal goes out, so listeners that
        // read the creature see the final values.
        m->creature_max_hp = MapEventRules::ZOMBIE_MONKEY_HEALTH;
        m->set_hp(MapEventRules::ZOMBIE_MONKEY_HEALTH);
        m->hp_changed.emit(MapEventRules::ZOMBIE_MONKEY_HEALTH, MapEventRules::ZOMBIE_MONKEY_HEALTH);
    }
}

void MapEvents::_smoke_rain(Game& g, Combat& c, int seat, Pcg32& gen, double x, double floor_y) {
    const PixelTerrain* terrain = g.pixel_terrain();
    const int width = terrain ? terrain->width : 0;
    const SmokeRainPlan plan = MapEventRules::smoke_rain(gen, x, width);
    // The land height is probed under the second mark only, with the column kept inside the
    // terrain: at width 800 a mark at 812 is read at 799.
    const int mx = std::clamp(static_cast<int>(plan.marks[1]), 0, std::max(0, width - 1));
    double land_y = floor_y;
    // Searches downward in steps of 4, so ground that begins at y 203 is found at 204. If the
    // column has no land, the floor height stands.
    if (terrain)
        for (int y = 0; y < floor_y; y += 4)
            if (terrain->is_solid(mx, y)) {
                land_y = y;
                break;
            }
    // The plain name belongs to the newest flock. One still flying when another sets off on turn
    // 14 becomes RavenFlockLeaving14.
    for (auto& f : _flocks)
        if (f->name == "RavenFlock") f->name = "RavenFlockLeaving" + std::to_string(g.turns().number());
    auto f = std::make_unique<LiveFlock>();
    f->game = &g;
    f->combat = &c;
    f->bomb = record_for("smoke", _entry->record);
    f->owner = UnitRef(g.player(seat));
    f->seat = seat;
    f->pending = &_flock_pending;
    // The host's fields are filled before this call because setup receives the host, and
    // pending_add writes through the pending pointer. The later move into the list moves only the
    // unique_ptr, so the object keeps its address.
    f->flock.setup(*f, plan.marks, plan.dir, land_y, width);
    _flocks.push_back(std::move(f));
    // The ravens caw as they set off, over the strike.
    g.events().add(UnitSounded{Vec2{static_cast<float>(x), 0.0f}, SoundRef{RAVEN_CAW, 1.0}, 1.0});
}

void MapEvents::monkeys_throw(Game& g, Combat& c, int seat) {
    // active is not asked here, so throws do not depend on the map having an event entry.
    if (g.replaying() || seat < 0 || seat >= g.seat_count() || !g.player(seat) || g.player_dead(seat)) return;
    _throws.monkeys_throw(c, seat, zombie_monkeys);
}

void MapEvents::reactivate_volcanos(int seat) {
    for (auto& l : _volcanos) {
        if (l->v.owner_index != seat) continue;
        // An expired volcano stays in the list until the next tick. Comparing with the earlier
        // flag makes the closing blast happen at the change itself, not again on a further call
        // before the removal.
        const bool was = l->v.expired;
        l->v.tick_turn();
        // Its last turn over, the volcano ends with its record's explosion; the mountain stays.
        if (!was && l->v.expired) l->host->closing_blast(l->v.position);
    }
}

void MapEvents::remove_volcanos_for_owner(int seat) {
    // Volcanoes removed this way go without the closing blast.
    std::erase_if(_volcanos, [seat](const std::unique_ptr<LiveVolcano>& l) { return l->v.owner_index == seat; });
}

void MapEvents::tick(Game& g, Combat& c) {
    // Volcanoes, flocks and throws act on the same combat, so their order is part of the result
    // and must be the same on all machines. Erasing waits until a loop is done, so no list shrinks
    // while it is being walked.
    for (auto& l : _volcanos) l->v.step(*l->host);
    std::erase_if(_volcanos, [](const std::unique_ptr<LiveVolcano>& l) { return l->v.expired; });
    for (auto& f : _flocks) f->flock.step(*f);
    std::erase_if(_flocks, [](const std::unique_ptr<LiveFlock>& f) { return f->flock.gone(); });
    _throws.tick(c, g.state().game_over);
}

// Each list is preceded by its length, which keeps the boundaries clear. One volcano and one flock
// of three ravens give 1 + 10 + 1 + 5 + 3 + 2 = 22 numbers.
std::vector<int64_t> MapEvents::hash_entries() const {
    // Doubles go in by their exact bits, so a difference in the last binary digit shows, where
    // rounding to an integer would hide it.
    const auto bits = [](double v) { return std::bit_cast<int64_t>(v); };
    std::vector<int64_t> out{static_cast<int64_t>(_volcanos.size())};
    for (const auto& l : _volcanos) {
        const Volcano& v = l->v;
        out.insert(out.end(), {bits(v.position.x), bits(v.position.y), v.owner_index, v.turn_count, v.expired ? 1 : 0,
                               v._erupting ? 1 : 0, v.eruption_tick, v.age, v.growth_gate, v.shots_fired});
    }
    out.push_back(static_cast<int64_t>(_flocks.size()));
    for (const auto& f : _flocks) {
        const RavenFlock& r = f->flock;
        out.insert(out.end(), {bits(r.lead), bits(r.clock), bits(r.dir), r.holding() ? 1 : 0, r.finished() ? 1 : 0});
        for (const bool c : r.carrying) out.push_back(c ? 1 : 0);
    }
    out.insert(out.end(), {_throws.pending(), _flock_pending});
    return out;
}

// Passes the time step on without erasing anything or advancing the throws; removal is left to
// tick.
void MapEvents::hold_tick(double delta) {
    for (auto& l : _volcanos) l->v.hold_tick(*l->host, delta);
    for (auto& f : _flocks) f->flock.hold_tick(delta);
}

// The flocks change _flock_pending through pending_add, so each must take back what it added
// before it goes, or this sum would not return to zero.
int MapEvents::throws_pending() const { return _throws.pending() + _flock_pending; }

std::vector<EventPoint> MapEvents::standing_volcanoes() const {
    std::vector<EventPoint> out;
    // The flag is tested because a volcano can expire in reactivate_volcanos and remain listed
    // until the next tick.
    for (const auto& l : _volcanos)
        if (!l->v.expired) out.push_back(l->v.position);
    return out;
}

bool MapEvents::volcano_erupting() const {
    return std::any_of(_volcanos.begin(), _volcanos.end(),
                       [](const std::unique_ptr<LiveVolcano>& l) { return !l->v.expired && l->v._erupting; });
}

}  // namespace qel
