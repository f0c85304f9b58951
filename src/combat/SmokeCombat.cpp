/*
 * Builds a snapshot of the match for SmokeRules, which decides who is hidden from whom. Vanish and
 * reveal states sit in _tags under the unit's id, while marks sit on the unit nodes as tags. The
 * visibility queries build a new scene on each call, so they see the latest casts and strikes.
 * Casts and strikes write the states, and turn_start counts them down when a seat's turn begins.
 */
#include "combat/SmokeCombat.h"

#include <algorithm>

#include "combat/Combat.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

constexpr const char* MARK_TAG = "smoke_mark";

Node* node_of(const UnitRef& u) {
    if (Player* p = u.player()) return p;
    return u.creature();
}

// The unit's mark, [marker seat, turns left], as the mark spell and the
// drawn sign keep it on the unit; false when it carries none.
bool read_mark(const UnitRef& u, int& seat, int& turns) {
    const Node* n = node_of(u);
    if (!n || !n->has_tag(MARK_TAG)) return false;
    const nlohmann::json& m = n->get_tag(MARK_TAG);
    // A tag of another shape reads as no mark, and seat and turns then keep the caller's values.
    if (!m.is_array() || m.size() != 2 || !m[0].is_number_integer() || !m[1].is_number_integer()) return false;
    seat = m[0].get<int>();
    turns = m[1].get<int>();
    return true;
}

}  // namespace

SmokeScene SmokeCombat::scene() const {
    SmokeScene s;
    _fill(s, true);
    s.night = night ? night() : false;
    if (clouds) s.clouds = clouds();
    return s;
}

void SmokeCombat::book_scene(SmokeScene& s) const {
    s.night = night ? night() : false;
    if (clouds) s.clouds = clouds();
    else s.clouds.clear();
    bool can_hide = s.night || !s.clouds.empty();
    // The units are filled before the test below, which has to look at each one's vanish and wisp
    // state. _fill leaves the sky set above untouched.
    _fill(s, false);
    for (const SmokeUnit& u : s.units) can_hide = can_hide || SmokeRules::vanished(u) || SmokeRules::wisp_hidden(u);
    if (!can_hide) return;
    // The index follows the order in which _fill pushed the units: players by seat, then creatures
    // in list order. The null checks here must stay the same as there, or marks would go to the
    // wrong units.
    size_t i = 0;
    const int seats = _combat.match().seat_count();
    for (int seat = 0; seat < seats; ++seat)
        if (Player* p = _combat.match().player(seat)) {
            SmokeUnit& su = s.units[i++];
            su.marked = read_mark(UnitRef(p), su.mark_seat, su.mark_turns);
        }
    for (Creature* c : _combat.creatures())
        if (c) {
            SmokeUnit& su = s.units[i++];
            su.marked = read_mark(UnitRef(c), su.mark_seat, su.mark_turns);
        }
}

void SmokeCombat::_fill(SmokeScene& s, bool marks) const {
    s.team_mode = team_mode;
    s.teams = teams;
    s.dead.clear();
    s.units.clear();
    const int seats = _combat.match().seat_count();
    // A negative seat count is raised to 0 first, since the cast to size_t would turn it into a
    // huge reserve.
    s.dead.reserve(static_cast<size_t>(std::max(seats, 0)));
    s.units.reserve(static_cast<size_t>(std::max(seats, 0)) + _combat.creatures().size());
    for (int seat = 0; seat < seats; ++seat) s.dead.push_back(_combat.match().player_dead(seat));
    // Seats without a team entry get -1, so s.teams can be indexed by any seat: teams {0, 1} with
    // three seats become {0, 1, -1}.
    if (s.teams.size() < s.dead.size()) s.teams.resize(s.dead.size(), -1);
    auto add = [this, &s, marks](const UnitRef& u, bool wendrel, int type) {
        SmokeUnit su;
        su.id = static_cast<int64_t>(u.id());
        su.is_wendrel = wendrel;
        su.owner_index = u.seat();
        su.minion_type = type;
        const Point2 p = u.position();
        su.position = {p.x, p.y};
        // A unit with no record keeps the defaults of SmokeUnit; looking it up does not create
        // one.
        if (auto t = _tags.find(u.id()); t != _tags.end()) {
            su.vanish_turns = t->second.vanish_turns;
            su.revealed = t->second.revealed;
        }
        if (marks) su.marked = read_mark(u, su.mark_seat, su.mark_turns);
        s.units.push_back(su);
    };
    // A dead player still gets a unit here as long as its pointer exists; the death itself is told
    // by s.dead.
    for (int seat = 0; seat < seats; ++seat)
        if (Player* p = _combat.match().player(seat)) add(UnitRef(p), true, -1);
    for (Creature* c : _combat.creatures())
        if (c) add(UnitRef(c), false, c->creature_type_id);
}

int SmokeCombat::index_of(const SmokeScene& s, const UnitRef& u) const {
    if (!u.alive()) return -1;
    const int64_t id = static_cast<int64_t>(u.id());
    for (size_t i = 0; i < s.units.size(); ++i)
        if (s.units[i].id == id) return static_cast<int>(i);
    return -1;
}

bool SmokeCombat::hidden(const UnitRef& unit) const {
    const SmokeScene s = scene();
    const int i = index_of(s, unit);
    // A unit that is not in the scene counts as not hidden.
    return i >= 0 && SmokeRules::hidden(s, s.units[static_cast<size_t>(i)]);
}

void SmokeCombat::end_vanish(const UnitRef& unit) {
    if (auto t = _tags.find(unit.id()); t != _tags.end()) t->second.vanish_turns = 0;
}

bool SmokeCombat::hidden_from(const UnitRef& caster, const UnitRef& unit) const {
    const SmokeScene s = scene();
    const int i = index_of(s, unit);
    if (i < 0) return false;
    return SmokeRules::hidden_from(s, &s.units[static_cast<size_t>(i)], SmokeRules::side_of(s, caster.seat()));
}

void SmokeCombat::struck(const UnitRef& caster) {
    if (!caster.alive()) return;
    // The record is created when the caster has none yet. Any strike ends the caster's vanish, but
    // only a creature of the wisp type becomes revealed, and it stays so until its seat's next
    // turn_start.
    Tags& t = _tags[caster.id()];
    t.vanish_turns = 0;
    if (Creature* c = caster.creature(); c && c->creature_type_id == SmokeRules::WISP_STATE) t.revealed = true;
}

bool SmokeCombat::marked_by(const UnitRef& unit, const UnitRef& caster) const {
    if (!caster.alive()) return false;
    int mark_seat = -1, turns = 0;
    if (!read_mark(unit, mark_seat, turns)) return false;
    const SmokeScene s = scene();
    // Sides are compared rather than seats, so the caster need not be the one who set the mark.
    return SmokeRules::side_of(s, mark_seat) == SmokeRules::side_of(s, caster.seat());
}

void SmokeCombat::set_vanish(const UnitRef& unit, int turns) {
    if (unit.alive()) _tags[unit.id()].vanish_turns = turns;
}

void SmokeCombat::mark(const UnitRef& unit, int seat, int turns) {
    if (!unit.alive()) return;
    // A new mark replaces the old one whole, both its seat and its remaining turns.
    if (Node* n = node_of(unit)) n->set_tag(MARK_TAG, nlohmann::json::array({seat, turns}));
}

void SmokeCombat::turn_start(int seat) {
    // Unit order: wendrels by seat, then minions in list order.
    std::vector<UnitRef> order;
    for (Player* p : _combat.players())
        if (p) order.emplace_back(p);
    for (Creature* c : _combat.creatures())
        if (c) order.emplace_back(c);
    for (const UnitRef& u : order) {
        // Vanish and reveal run on the turns of the unit's own seat; the mark below runs on the
        // turns of the seat that set it, whoever carries it.
        if (auto it = _tags.find(u.id()); it != _tags.end() && u.seat() == seat) {
            Tags& t = it->second;
            if (t.vanish_turns > 0) --t.vanish_turns;
            t.revealed = false;
        }
        int mark_seat = -1, turns = 0;
        if (read_mark(u, mark_seat, turns) && mark_seat == seat) {
            Node* n = node_of(u);
            // A mark set with 2 turns drops to 1 at the marker's next turn start and is removed at
            // the one after. The node cannot be null here, because read_mark has just found the
            // tag on it.
            if (turns <= 1) n->remove_tag(MARK_TAG);
            else n->set_tag(MARK_TAG, nlohmann::json::array({mark_seat, turns - 1}));
        }
    }
}

}  // namespace qel
