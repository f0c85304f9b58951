// The match's map events through the combat services: made at start-up as
// the child "MapEvents", fired at a living seat's turn start (the strike,
// then the monkeys' throws), holding the opening while throws are pending,
// and the shrine debris placed at each refit of the arena.

#include "match/DebrisPlacement.h"
#include "match/EventMarkerNode.h"
#include "match/Game.h"
#include "match/GameSettings.h"
#include "match/MapEventsNode.h"
#include "match/MatchCombat.h"
#include "match/RavenFlockView.h"
#include "match/SmokeView.h"
#include "platform/log/Log.h"
#include "world/MapRegistry.h"

namespace qel {

void MatchCombat::create_map_events(Game& g, const MapEventSettings& settings) {
    if (Node* old = g.find_child(EventMarkerNode::NAME)) std::unique_ptr<Node> gone = g.remove_child(old);
    if (Node* old = g.find_child(SmokeView::NAME)) std::unique_ptr<Node> gone = g.remove_child(old);
    if (Node* old = g.find_child(RavenFlockView::NAME)) std::unique_ptr<Node> gone = g.remove_child(old);
    if (Node* old = g.find_child(MapEventsNode::NAME)) {
        std::unique_ptr<Node> gone = g.remove_child(old);
        _combat->map_events = nullptr;
    }
    MapRegistry& reg = g.ports().registry ? *g.ports().registry : MapRegistry::instance();
    std::string name;
    if (const auto it = g.setup().settings.find("map"); it != g.setup().settings.end() && it->is_string())
        name = MapRegistry::canonical(it->get<std::string>());
    if (name.empty()) name = reg.current_map_name;
    auto node = std::make_unique<MapEventsNode>(g, *_combat);
    const nlohmann::json switches{{"map_events", settings.enabled},
                                  {"zombie_monkeys", settings.zombie_monkeys},
                                  {"arma_from", settings.start_from}};
    node->events.configure(switches, name);
    _combat->map_events = &node->events;
    if (!node->events.event_name().empty())
        Log::info("Map events of ", name, ": ", node->events.event_name(), settings.enabled ? "" : " (switched off)");
    MapEventsNode* made = g.add(std::move(node));
    // The view and the marker only draw: a headless host makes neither.
    if (server_mode) return;
    g.add(std::make_unique<SmokeView>(g, *_combat));
    g.add(std::make_unique<EventMarkerNode>(g, made->events));
    g.add(std::make_unique<RavenFlockView>(made->events));
}

void MatchCombat::map_events_turn(Game& g, int seat) {
    MapEvents* e = _combat->map_events;
    if (!e) return;
    e->fire(g, *_combat, seat);
    e->monkeys_throw(g, *_combat, seat);
}

int MatchCombat::monkey_throws_pending(const Game& g) const {
    (void)g;
    return _combat->map_events ? _combat->map_events->throws_pending() : 0;
}

void MatchCombat::_place_dodozazoz_debris(Game& g) {
    // Scenery only: a headless host draws nothing.
    if (server_mode) return;
    DebrisPlacement::place(g);
}

}  // namespace qel
