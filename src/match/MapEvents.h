#pragma once
// The arena's own strikes in a match: reads the settings and the arena once,
// fires the turn's strike at the seat's turn start, makes the monkeys throw,
// and steps the volcanoes, raven flocks and delayed throws once per running
// controller tick, after the controller's own work. Every place and kind
// comes from the turn's own generator, so every peer strikes the same spot.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/MapEventShots.h"
#include "core/Spell.h"
#include "world/MapEventRules.h"
#include "world/RavenFlock.h"
#include "world/Volcano.h"

namespace qel {

class Combat;
class Game;
class Image;

class MapEvents {
public:
    MapEvents();
    ~MapEvents();
    // Its flocks keep a pointer to its pending count: it stays where it is made.
    MapEvents(const MapEvents&) = delete;
    MapEvents& operator=(const MapEvents&) = delete;

    // "map_events", "zombie_monkeys", "arma_from" from the settings (wrong
    // kinds take their defaults; an "arma_from" below 0 keeps the events'
    // own start) and the arena's entry by its name.
    void configure(const nlohmann::json& settings, const std::string& map_name);

    bool enabled = true;
    bool zombie_monkeys = false;
    int start_from = -1;

    std::string event_name() const { return _entry ? _entry->kind : std::string(); }
    int start_turn(const Game& g) const;
    bool has_started(const Game& g) const;
    int rounds_left(const Game& g) const;
    double progress(const Game& g) const;
    bool active(const Game& g) const;
    std::vector<StrikeForecast> next_strikes(const Game& g) const;
    double _floor_y(const Game& g) const;
    // The record a strike of this kind makes (null when there is none).
    static SpellPtr strike_record(const std::string& kind, const std::string& id);

    // The turn start of a living seat, in this order.
    bool fire(Game& g, Combat& c, int seat);
    void monkeys_throw(Game& g, Combat& c, int seat);
    // The owner's turn start for its volcanoes; the owner found dead.
    void reactivate_volcanos(int seat);
    void remove_volcanos_for_owner(int seat);
    // One running controller tick (never while held).
    void tick(Game& g, Combat& c);
    // A held callback of an idle freeze: the volcanoes' smoke and a finished
    // flock's flight away, looks only.
    void hold_tick(double delta);

    int throws_pending() const;
    // Canonical entries of the live volcanoes, flocks and pending throws.
    std::vector<int64_t> hash_entries() const;
    bool volcano_erupting() const;
    size_t volcano_count() const { return _volcanos.size(); }
    // Where the event's volcanoes stand that have not expired, in the order
    // they rose (the computer players keep away from them).
    std::vector<EventPoint> standing_volcanoes() const;
    size_t flock_count() const { return _flocks.size(); }
    // The spell record that stands for the arena's strike (its icon is
    // shown); none without an event or record.
    SpellPtr icon_spell() const;
    // The first flock still on its way that carries a bomb; none otherwise.
    const RavenFlock* carrying_flock() const;
    // A live flock, for its drawing (null past the count).
    const RavenFlock* flock(size_t i) const;

private:
    struct LiveVolcano;
    struct LiveFlock;
    void _smoke_rain(Game& g, Combat& c, int seat, Pcg32& gen, double x, double floor_y);
    void _monkey_drop(Game& g, Combat& c, int seat, double x);

    std::optional<MapEventEntry> _entry;
    std::vector<std::unique_ptr<LiveVolcano>> _volcanos;
    std::vector<std::unique_ptr<LiveFlock>> _flocks;
    MonkeyThrows _throws;
    int _flock_pending = 0;
    std::shared_ptr<const Image> _mountain;
};

}  // namespace qel
