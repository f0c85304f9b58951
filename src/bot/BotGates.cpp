// The Gate and the escapes of the thinking: the room to either side of a
// spot, the landing rule of the Gate as the bot reads it, the safe landing
// to flee to, the landing that closes in on a fight, the retry spot of a
// refused Gate click, and the escape order when sealed in.

#include <algorithm>
#include <cmath>

#include "bot/BotPlayer.h"
#include "bot/BotThinking.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/SpawnRules.h"
#include "core/UnitMask.h"
#include "combat/UnitRef.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/SpellbookPanel.h"

namespace qel {

namespace {

double dist(Point2 a, Point2 b) { return DetMath::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

constexpr int ARCANE_FLASH = 10;
constexpr double SAFE_FROM_FOE = 220.0;
constexpr double GATE_CLEAR = 128.0;
constexpr double FIGHT_RANGE = 400.0;
constexpr int64_t GATE_SEARCH_USEC = 30000;
// The dunk risk runs from 0 to 1, so a spot where all sample shoves end in the water loses 70
// points, against at most 240 for room.
constexpr double RISK_WEIGHT = 70.0;

// A body that is never registered: it collides with nothing but land.
std::unique_ptr<PixelMover> probe_of(PixelTerrain& terrain, int radius) {
    auto p = std::make_unique<PixelMover>();
    p->terrain = ObjectRef<PixelTerrain>(&terrain);
    p->radius = radius;
    return p;
}

}  // namespace

// Measures how far ground continues to one side, in columns 8 pixels apart up to 240. The answer
// is the distance of the first column that is off the picture or has no rock, so 8 means an edge
// right beside the spot. Walls do not shorten it.
double BotThinking::_room_from(const Game& game, Point2 feet, int dir) {
    const PixelTerrain* t = game.pixel_terrain();
    if (!t) return 0.0;
    const double surface = BotEval::surface_y(game, *t);
    for (int d = 8; d <= 240; d += 8) {
        const int x = static_cast<int>(std::floor(feet.x)) + dir * d;
        if (x < 0 || x >= t->width) return d;
        bool ground = false;
        // Rock from 48 pixels above the feet down to just above the water counts, so a deep drop
        // onto dry land is still room. Only a column open to the water ends the search.
        for (int y = static_cast<int>(std::floor(feet.y)) - 48; y <= surface - 4; y += 2)
            if (t->is_solid(x, y)) {
                ground = true;
                break;
            }
        if (!ground) return d;
    }
    return 240.0;
}

// Takes the feet, while the body tested is a disc centred half a size above them. Without a
// terrain only the field's borders and the entangled tag are checked, and units are not looked at.
bool BotThinking::gate_spot_valid(const Game& game, const Player& unit, Point2 feet) {
    PixelTerrain* t = game.pixel_terrain();
    const double size = unit.CHARACTER_SIZE > 0.0 ? unit.CHARACTER_SIZE : 32.0;
    const double w = t ? t->width : 1920.0, h = t ? t->height : 960.0;
    if (feet.x < size || feet.x > w - size || feet.y < size || feet.y > h - 16.0) return false;
    if (unit.has_tag("entangled")) return false;
    if (!t) return true;
    const double r = size / 2.0;
    const int cx = static_cast<int>(std::floor(feet.x)), cy = static_cast<int>(std::floor(feet.y - r));
    // The body test the movers use, on a probe that is never registered.
    const auto probe = probe_of(*t, static_cast<int>(r));
    if (t->is_solid(cx, cy) || probe->_cells_hit(cx, cy, false)) return false;
    for (int s = 0; s < game.seat_count(); ++s) {
        const Player* p = game.player(s);
        if (!p || p == &unit || game.player_dead(s)) continue;
        // Two discs may touch but not overlap. The moving unit itself was skipped above, since it
        // leaves its old place.
        if (dist(BotPlayer::centre(game, *p), {feet.x, feet.y - r}) < r + p->CHARACTER_SIZE / 2.0) return false;
    }
    for (const Creature* c : game.state().creatures) {
        if (!c) continue;
        if (dist(BotPlayer::centre(game, *c), {feet.x, feet.y - r}) < r + c->creature_size() / 2.0) return false;
    }
    return true;
}

// Looks at twelve points on a ring of 28 pixels, a body radius of 16 plus a margin of 12, around
// the body that would stand here. It reads the units of the current thinking context, so that list
// must be filled first.
bool BotThinking::_unit_round(const Game& game, Point2 feet) const {
    const Point2 c{feet.x, feet.y - 16.0};
    for (int k = 0; k < 12; ++k) {
        const double a = DetMath::TAU * k / 12.0;
        const Point2 p{c.x + DetMath::cos(a) * (16.0 + 12.0), c.y + DetMath::sin(a) * (16.0 + 12.0)};
        for (const BotUnit& u : ctx.units)
            if (u.node && dist(u.pos, p) < u.size / 2.0) return true;
    }
    (void)game;
    return false;
}

// True when neither walking nor jumping gets the wendrel BOX_SPAN away from its first walkable
// spot. In the air the answer is no, as nothing can be judged there.
bool BotThinking::_boxed(Game& game) {
    const Player* w = _wendrel(game);
    if (!w || !w->mover || !w->mover->on_ground) return false;
    BotGround& g = _bot.ground();
    const std::vector<Point2> spots = g._walkable_spots(game, *w);
    // Walking is judged sideways only, while the jumps below count height as well, so a jump up
    // onto a ledge can be the way out.
    for (const Point2& s : spots)
        if (std::fabs(s.x - spots.front().x) >= BOX_SPAN) return false;
    for (const char* kind : BotGround::JUMP_KINDS)
        for (int dir : {-1, 1})
            if (const std::optional<Point2> to = g._jump_cached(game, *w, kind, dir))
                if (dist(*to, spots.front()) >= BOX_SPAN) return false;
    return true;
}

// Finds the first bar slot holding the spell and decides on that slot alone: a spent or refused
// one ends the search even if the spell appears again further on. A slot without a charge entry
// counts as ready.
std::optional<std::pair<int, SpellPtr>> BotThinking::_ready_spell(const Game& game, int id) const {
    const SpellbookPanel* bar = game.state().spell_panel;
    if (!bar) return std::nullopt;
    for (size_t k = 0; k < bar->spells.size(); ++k) {
        const SpellPtr& s = bar->spells[k];
        if (!s || s->spell_id != id) continue;
        if (k < bar->charges_remaining.size() && bar->charges_remaining[k] == 0) return std::nullopt;
        if (_refused(game, *s, nullptr)) return std::nullopt;
        return std::make_pair(static_cast<int>(k), s);
    }
    return std::nullopt;
}

std::vector<Point2> BotThinking::_foe_centres(const Game& game) const {
    std::vector<Point2> out;
    for (int s = 0; s < game.seat_count(); ++s) {
        const Player* p = game.player(s);
        // The own seat needs its own test because the ally check answers no for it. Minions are
        // not foes in this list.
        if (s == _bot.index || !p || BotEval::ally(game, s, _bot.index) || game.player_dead(s) || p->sunk) continue;
        out.push_back(BotPlayer::centre(game, *p));
    }
    return out;
}

// Higher is better. With 240 and 80 pixels of room, a risk of 0.25 and one foe 120 pixels away,
// the score is 12 - 17.5 - 30 = -35.5 before the hazard cost. Leaving the risk out saves eight
// fall simulations.
double BotThinking::_gate_score(const Game& game, Point2 feet, const std::vector<Point2>& foes, bool with_risk) {
    const Point2 c{feet.x, feet.y - 16.0};
    double score = 0.15 * std::min(_room_from(game, feet, -1), _room_from(game, feet, 1));
    if (with_risk) score -= RISK_WEIGHT * BotEval::dunk_risk(game, c, 32.0, false);
    score -= _bot.ground()._hazard_cost(game, feet.x);
    for (const Point2& f : foes) {
        const double d = dist(f, c);
        if (d < SAFE_FROM_FOE) score -= 0.3 * (SAFE_FROM_FOE - d);
    }
    return score;
}

// Sweeps the map in columns 24 pixels apart and keeps the best landing that is clear of foes,
// hazards and neighbours. Ties go to the leftmost column.
std::optional<Point2> BotThinking::_safe_gate_spot(Game& game) {
    PixelTerrain* t = game.pixel_terrain();
    const Player* w = _wendrel(game);
    if (!t || !w) return std::nullopt;
    auto probe = probe_of(*t, SpawnRules::DISC_RADIUS);
    const std::vector<Point2> foes = _foe_centres(game);
    const Point2 me = BotPlayer::centre(game, *w);
    std::optional<Point2> best;
    double best_score = -std::numeric_limits<double>::infinity();
    for (int x = 64; x < t->width - 64; x += 24) {
        const int y = SpawnRules::landing(*probe, x, t->height);
        if (y < 0 || y == SpawnRules::TOP) continue;
        const Point2 feet{static_cast<double>(x), static_cast<double>(y)};
        const Point2 c{feet.x, feet.y - 16.0};
        bool near_foe = false;
        for (const Point2& f : foes)
            if (dist(f, c) < SAFE_FROM_FOE) near_foe = true;
        // A landing within GATE_CLEAR of the present place would hardly be an escape, so it is
        // passed over.
        if (near_foe || dist(c, me) < GATE_CLEAR || _unit_round(game, feet) ||
            _bot.ground()._hazard_cost(game, feet.x) > 0.0)
            continue;
        // The tighter side sets the room, and distance costs little: 400 pixels of travel take off
        // 20 points.
        double score = std::min(_room_from(game, feet, -1), _room_from(game, feet, 1)) - 0.05 * std::fabs(x - me.x);
        // The risk is only ever subtracted, so this score is an upper bound. A column that cannot
        // beat the best so far is dropped before the body test and the fall simulations, and
        // skipping this changes only the time spent.
        if (score <= best_score || !gate_spot_valid(game, *w, feet)) continue;
        // Risk weighs four times as much here as in a normal choice: 0.25 costs 70 points, and
        // certain drowning costs 280, more than the greatest possible room.
        score -= 4.0 * RISK_WEIGHT * BotEval::dunk_risk(game, c, 32.0, false);
        if (score <= best_score) continue;
        best_score = score;
        best = feet;
    }
    return best;
}

// Looks for a landing that brings the wendrel more than 150 pixels nearer to a foe without
// dropping it within 220 of one. So it finds nothing when the nearest foe is already within 370
// pixels.
std::optional<BotOption> BotThinking::_gate_to_fight(Game& game) {
    if (game.turns().phase() != TurnPhase::MOVE || game.unit_control().selected()) return std::nullopt;
    const auto gate = _ready_spell(game, BotPlayer::GATE_ID);
    PixelTerrain* t = game.pixel_terrain();
    const Player* w = _wendrel(game);
    if (!gate || !t || !w) return std::nullopt;
    const std::vector<Point2> foes = _foe_centres(game);
    if (foes.empty()) return std::nullopt;
    const Point2 me = BotPlayer::centre(game, *w);
    double near = std::numeric_limits<double>::infinity();
    for (const Point2& f : foes) near = std::min(near, dist(f, me));
    auto nearest_dx = [&](double x) {
        double best = std::numeric_limits<double>::infinity();
        for (const Point2& f : foes) best = std::min(best, std::fabs(f.x - x));
        return best;
    };
    std::vector<int> columns;
    // Sideways distance is never more than the full distance, so a column further than near - 150
    // from the foes could not pass the distance test below. With the nearest foe at 500, columns
    // up to 350 away remain.
    for (int x = 64; x < t->width - 64; x += 24)
        if (nearest_dx(x) <= std::min(600.0, near - 150.0)) columns.push_back(x);
    // Columns about 320 pixels to the side of a foe come first, so that running out of time cuts
    // off the less promising ones. The stable sort keeps equal columns in left to right order and
    // the choice repeatable.
    std::stable_sort(columns.begin(), columns.end(),
                     [&](int a, int b) { return std::fabs(nearest_dx(a) - 320.0) < std::fabs(nearest_dx(b) - 320.0); });
    auto probe = probe_of(*t, SpawnRules::DISC_RADIUS);
    const int64_t start = _bot.clock ? _bot.clock() : 0;
    std::optional<Point2> best;
    double best_score = -std::numeric_limits<double>::infinity();
    for (int x : columns) {
        // Each check reads the clock and so moves a counted one on: at 1000 per reading, the
        // thirtieth check ends the search. Without a clock all columns are tried.
        if (_bot.clock && _bot.clock() - start >= GATE_SEARCH_USEC) break;
        int ground = -1;
        for (int y = 64; y < t->height; y += 2)
            if (t->is_solid(x, y)) {
                ground = y;
                break;
            }
        // Catches both a column without rock, still at -1, and rock that already fills the top
        // line, where there is no space to drop in.
        if (ground <= 64) continue;
        const int y = _quick_landing(*probe, x, ground, t->height);
        if (y < 0 || y == 64) continue;
        const Point2 feet{static_cast<double>(x), static_cast<double>(y)};
        const Point2 c{feet.x, feet.y - 16.0};
        double d = std::numeric_limits<double>::infinity();
        for (const Point2& f : foes) d = std::min(d, dist(f, c));
        if (d < SAFE_FROM_FOE || !(d < near - 150.0)) continue;
        // Room, less a quarter point per pixel away from the preferred range, less the risk: 200
        // of room at distance 300 with a risk of 0.25 gives 200 - 25 - 17.5 = 157.5.
        const double score = std::min(_room_from(game, feet, -1), _room_from(game, feet, 1)) -
                             0.25 * std::fabs(d - FIGHT_RANGE) - RISK_WEIGHT * BotEval::dunk_risk(game, c, 32.0, false);
        if (score > best_score && gate_spot_valid(game, *w, feet)) {
            best_score = score;
            best = feet;
        }
    }
    if (!best) return std::nullopt;
    return _own_click(*gate, *best, 0.0);
}

// Wraps a ready spell as a click aimed by the bot for itself. The point is rounded to whole
// pixels, and one number serves as both value and rank, which places the click among the other
// options.
BotOption BotThinking::_own_click(const std::pair<int, SpellPtr>& ready, Point2 at, double rank) const {
    BotOption o;
    o.kind = "click";
    o.point = {std::round(at.x), std::round(at.y)};
    o.slot = ready.first;
    o.spell = ready.second;
    o.target = _bot.index;
    o.value = o.rank = rank;
    return o;
}

// Finds the same kind of resting height as the full landing search, but starts three radii above
// the known rock and falls by 4 pixels, then by single ones. The result is the height of the feet,
// or -1 when the body reaches the bottom margin without resting.
int BotThinking::_quick_landing(const PixelMover& probe, int x, int ground, int height) {
    const int r = probe.radius;
    int y = std::max(64, ground - 3 * r);
    // Rock beside the column may already touch the disc at the raised start, and near the top
    // there is no height to save. In both cases the full search decides.
    if (y == 64 || probe._cells_hit(x, y - r, false)) return SpawnRules::landing(probe, x, height);
    while (y + 4 < height - 64 && !probe._cells_hit(x, y + 4 - r, false)) y += 4;
    while (y < height - 64 && !probe._cells_hit(x, y + 1 - r, false)) ++y;
    return y >= height - 64 ? -1 : y;
}

// Tries the ways out in falling rank: a tower at 1000 when caught in rock, then the Gate at 900,
// then the flash at 800. A Gate without a good landing falls through to the flash.
std::optional<BotOption> BotThinking::_escape(Game& game, const std::string& trap) {
    const Player* w = _wendrel(game);
    if (!w) return std::nullopt;
    if (trap == "rock" && !w->is_in_tower)
        for (int id : {2, 55, 91, 114, 31, 60, 81}) {
            const auto tower = _ready_spell(game, id);
            if (!tower || !tower_fits(game, *w, *tower->second)) continue;
            return _own_click(*tower, BotPlayer::centre(game, *w), 1000.0);
        }
    if (const auto gate = _ready_spell(game, BotPlayer::GATE_ID)) {
        if (const std::optional<Point2> spot = _safe_gate_spot(game)) return _own_click(*gate, *spot, 900.0);
    }
    if (const auto flash = _ready_spell(game, ARCANE_FLASH)) {
        const Point2 c = BotPlayer::centre(game, *w);
        const Point2 feet{c.x, c.y + (w->mover ? w->mover->radius : 16)};
        // Equal room on both sides sends the flash to the left.
        const double side = _room_from(game, feet, 1) > _room_from(game, feet, -1) ? 1.0 : -1.0;
        const double n = DetMath::sqrt(2.0);
        // The aim lies 3000 pixels away on a diagonal, about 2121 sideways and 2121 down, so the
        // click mainly gives a direction towards the roomier side.
        return _own_click(*flash, {c.x + side / n * 3000.0, c.y + 1.0 / n * 3000.0}, 800.0);
    }
    return std::nullopt;
}

// Runs the columns one after another until a spot is found or they run out. A caller that wants to
// pause between columns can call the step itself with rising k and get the same spot.
std::optional<Point2> BotThinking::_summon_spot(Game& game, const Spell& spell, Point2 toward) {
    std::optional<Point2> spot;
    for (int k = 0; _summon_step(game, spell, toward, k, spot); ++k) {
    }
    return spot;
}

// Tries one column beside the wendrel, the k-th, and returns true only while another is worth
// asking for. False therefore means either found or exhausted, and the caller tells them apart by
// looking at the spot.
bool BotThinking::_summon_step(Game& game, const Spell& spell, Point2 toward, int k, std::optional<Point2>& spot) {
    auto* mc = dynamic_cast<MatchCombat*>(game.ports().services.get());
    Player* w = _wendrel(game);
    if (!mc || !w || spot || k < 0) return false;
    const Combat& combat = mc->combat();
    const UnitRef caster(w);
    // Nothing moves while the bot thinks: the bodies are made once for all the spots asked.
    const UnitMask::Bodies bodies = combat.summon_bodies();
    // Where the rock grid shows no rock under the spot's square (and no tower
    // stands anywhere), its disc reads no solid pixel: the pixels go unread.
    const PixelTerrain* terrain = game.pixel_terrain();
    const bool towers = std::any_of(bodies.begin(), bodies.end(), [](const UnitMask::Body& b) { return b.tower; });
    BotAim::Occ occ;
    auto ok = [&](double x, double y) {
        const Point2 click{x, y};
        if (!combat._summon_spot_open(caster, &spell, click, bodies)) return false;
        if (terrain && !towers) {
            const auto [cx, cy, ri] = Combat::_summon_disc_of(&spell, click);
            if (!BotAim::_rock_near(*terrain, occ, cx - ri, cy - ri, cx + ri, cy + ri)) return true;
        }
        return combat._summon_spot_rock_free(&spell, click, bodies);
    };
    const Point2 c = BotPlayer::centre(game, *w);
    const double r = w->mover ? w->mover->radius : 16.0;
    const Point2 feet{c.x, c.y + r};
    const int side = toward.x >= c.x ? 1 : -1;
    // Half the summoned body, the wendrel's radius and a gap of 16 keep the two apart. With size
    // 32 and radius 16 that is 48, giving columns at 48, 72, 96 and 120 towards the target, then
    // 48, 72 and 96 behind.
    const double clear = Combat::_summon_spot_size(&spell) / 2.0 + r + 16.0;
    std::vector<double> offsets;
    for (int i = 0; i < 4; ++i)
        if (clear + 24.0 * i <= 124.0) offsets.push_back(side * (clear + 24.0 * i));
    for (int i = 0; i < 3; ++i)
        if (clear + 24.0 * i <= 124.0) offsets.push_back(-side * (clear + 24.0 * i));
    if (static_cast<size_t>(k) >= offsets.size()) return false;
    const double x = feet.x + offsets[static_cast<size_t>(k)];
    std::optional<double> passed;
    // Walks down from 120 pixels above the feet, remembering the last open height until something
    // blocks. Blocked heights before the first open one are passed over, and a column still open
    // at the feet gives no spot.
    for (double y = feet.y - 120.0; y <= feet.y; y += 8.0) {
        if (ok(x, y)) {
            passed = y;
            continue;
        }
        if (!passed) continue;
        double last = *passed;
        // Narrows the 8 pixel step to 2: open at 300 and blocked at 308, it tries 302, 304 and
        // 306, and if 306 fails it keeps 304.
        for (double d = 2.0; d <= 8.0; d += 2.0) {
            if (!ok(x, *passed + d)) break;
            last = *passed + d;
        }
        // Two pixels of air are left and the point is cut to whole pixels. That exact point may
        // not have been tested yet, so it is asked once more before being accepted.
        const Point2 at{std::floor(x), std::floor(last - 2.0)};
        if (ok(at.x, at.y)) {
            spot = at;
            return false;
        }
        // Only the first blockage under open air counts in a column. If its spot fails, the next
        // column is tried and not a deeper cave.
        break;
    }
    return static_cast<size_t>(k) + 1 < offsets.size();
}

}  // namespace qel
