// The mega boulder's forecast and search: the boulder bounces as a small
// rock, cracks into a giant once it falls after its crack age, and blasts at
// every giant contact; the forecast follows that rule step for step, digging
// only the craters of its own blasts. The search tries three or two speeds a
// part on a cheap ring of probes; only the chosen flight is re-flown exactly.

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>

#include "bot/BotAim.h"
#include "bot/BotSpecial.h"
#include "bot/BotFloor.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "match/Game.h"

namespace qel {

namespace {

struct Crater {
    double x, y, r;
};

int64_t trunc64(double v) { return std::isfinite(v) ? static_cast<int64_t>(std::trunc(v)) : 0; }

Point2 unit_vec(Point2 v) {
    const double l2 = v.x * v.x + v.y * v.y;
    if (l2 == 0.0) return {0.0, 0.0};
    const double l = DetMath::sqrt(l2);
    return {v.x / l, v.y / l};
}

struct Contact {
    bool hit = false;
    bool on_unit = false;
    Point2 at;
};

// The cheap ring of probes round a boulder of radius r, in probing order:
// 16 points on the rim, with one halfway in after every other. The same
// products as working them out at each contact, made once per radius.
std::vector<Point2> ring_of(int r) {
    std::vector<Point2> out;
    for (int k = 0; k < 16; ++k) {
        const double a = DetMath::TAU * k / 16.0;
        out.push_back({DetMath::cos(a) * r, DetMath::sin(a) * r});
        if (k % 2 == 0) out.push_back({DetMath::cos(a) * (r / 2), DetMath::sin(a) * (r / 2)});
    }
    return out;
}

// Main thread only, as the bot.
const std::vector<Point2>& ring(int r) {
    static std::map<int, std::vector<Point2>> rings;
    auto it = rings.find(r);
    if (it == rings.end()) it = rings.emplace(r, ring_of(r)).first;
    return it->second;
}

class BoulderWorld {
public:
    BoulderWorld(const PixelTerrain& t, const std::vector<BotUnit>& units, const Node* me, bool exact)
        : _t(t), _units(units), _me(me), _exact(exact) {
        BotAim::_grid(t, _occ);
    }

    Contact contact(Point2 p, int r, bool skip_me) const {
        // The stuck test of a step asks again what the last move of the step
        // before found at the same point; nothing it reads has changed unless
        // a crater was dug.
        if (_last.valid && same_bits(_last.p, p) && _last.r == r && _last.skip_me == skip_me &&
            _last.craters == craters.size())
            return _last.answer;
        const Contact c = _contact(p, r, skip_me);
        _last = {true, p, r, skip_me, craters.size(), c};
        return c;
    }

    std::vector<Crater> craters;

private:
    struct Asked {
        bool valid = false;
        Point2 p;
        int r = 0;
        bool skip_me = false;
        size_t craters = 0;
        Contact answer;
    };
    static bool same_bits(Point2 a, Point2 b) {
        return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x) &&
               std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y);
    }

    Contact _contact(Point2 p, int r, bool skip_me) const {
        Contact c;
        double sx = 0.0, sy = 0.0;
        int n = 0;
        // Every probe lies within r + 1 of p, so a crater farther than its
        // radius and r + 2 digs none of them.
        _near.clear();
        for (const Crater& k : craters) {
            const double reach = k.r + r + 2.0;
            if ((p.x - k.x) * (p.x - k.x) + (p.y - k.y) * (p.y - k.y) <= reach * reach) _near.push_back(&k);
        }
        auto solid = [&](double x, double y) {
            for (const Crater* k : _near)
                if ((x - k->x) * (x - k->x) + (y - k->y) * (y - k->y) <= k->r * k->r) return false;
            return _t.is_solid(static_cast<int>(trunc64(x)), static_cast<int>(trunc64(y)));
        };
        auto probe = [&](double x, double y) {
            if (!solid(x, y)) return;
            sx += x;
            sy += y;
            ++n;
        };
        // With no crater near and every probe's pixel on the picture, a
        // probe reads its alpha straight from the picture: the same pixel,
        // as a probe lies within r of p.
        const bool direct = r >= 0 && _near.empty() && _t.terrain_image && p.x - r - 1.0 >= 0.0 &&
                            p.y - r - 1.0 >= 0.0 && p.x + r + 1.0 < _t.width && p.y + r + 1.0 < _t.height;
        if (!_rock_round(p, r)) {
            // No probe can meet rock: craters only take rock away.
            probe(p.x, p.y);
        } else if (direct) {
            const uint8_t* alpha = _t.terrain_image->data() + 3;
            const size_t row = static_cast<size_t>(_t.width);
            _probes(p, r, [&](double x, double y) {
                const uint8_t a = alpha[(static_cast<size_t>(y) * row + static_cast<size_t>(x)) * 4];
                if (a == 0 || a == PixelTerrain::HOLLOW_ALPHA) return;
                sx += x;
                sy += y;
                ++n;
            });
        } else {
            _probes(p, r, probe);
        }
        if (n > 0) {
            c.hit = true;
            c.at = {sx / n, sy / n};
            return c;
        }
        for (const BotUnit& u : _units) {
            if (!u.node || (skip_me && u.node.get() == _me)) continue;
            if (BotAim::_far_apart(u.pos.x - p.x, u.pos.y - p.y, r + u.size / 2.0)) continue;
            const double d = DetMath::sqrt((u.pos.x - p.x) * (u.pos.x - p.x) + (u.pos.y - p.y) * (u.pos.y - p.y));
            if (d >= r + u.size / 2.0) continue;
            c.hit = true;
            c.on_unit = true;
            c.at = u.pos;
            return c;
        }
        return c;
    }

    // The probes round p in their order, the centre last.
    template <class Probe>
    void _probes(Point2 p, int r, Probe&& probe) const {
        if (_exact) {
            for (int rr : {r, r / 2})
                for (const Vec2i& o : _t.get_circle_outline(rr)) probe(p.x + o.x, p.y + o.y);
        } else {
            for (const Point2& o : ring(r)) probe(p.x + o.x, p.y + o.y);
        }
        probe(p.x, p.y);
    }

    // Whether the grid shows rock in the square of pixels any probe of radius
    // r round p can read (a probe's pixel is its coordinates truncated).
    bool _rock_round(Point2 p, int r) const {
        if (!(std::fabs(p.x) < 1e9) || !(std::fabs(p.y) < 1e9)) return true;
        const int fx = BotFloor::px(p.x), fy = BotFloor::px(p.y);
        return BotAim::_rock_near(_t, _occ, fx - r - 1, fy - r - 1, fx + r + 1, fy + r + 1);
    }

    mutable BotAim::Occ _occ;
    mutable std::vector<const Crater*> _near;
    mutable Asked _last;
    const PixelTerrain& _t;
    const std::vector<BotUnit>& _units;
    const Node* _me;
    bool _exact;
};

bool out_of_arena(const PixelTerrain& t, Point2 p) {
    return p.x < -640.0 || p.x > t.width + 640.0 || p.y > t.height + 128.0;
}

void reflect(double& vx, double& vy, Point2 at, Point2 contact) {
    Point2 d{static_cast<double>(trunc64(at.x) - trunc64(contact.x)),
             static_cast<double>(trunc64(at.y) - trunc64(contact.y))};
    if (d.x == 0.0 && d.y == 0.0) d = {0.0, -1.0};
    Point2 n = unit_vec(d);
    n = {-n.x, -n.y};
    int64_t vn = trunc64((vx * n.x + vy * n.y) * 256.0);
    const Point2 tangent{vx - n.x * static_cast<double>(vn) / 256.0, vy - n.y * static_cast<double>(vn) / 256.0};
    if (vn < 0) {
        n = {-n.x, -n.y};
        vn = -vn;
    }
    vn = -(vn >> 1);
    vx = tangent.x + n.x * static_cast<double>(vn) / 256.0;
    vy = tangent.y + n.y * static_cast<double>(vn) / 256.0;
}

const BotBoulderFlight::Blast* first_blow(const BotBoulderFlight& f) {
    for (const BotBoulderFlight::Blast& b : f.blasts)
        if (!b.crack) return &b;
    return nullptr;
}

}  // namespace

BotBoulderFlight BotSpecial::boulder_fly(const PixelTerrain& terrain, Point2 from, double angle, double speed,
                                         const std::vector<BotUnit>& units, const Node* me_node, bool exact,
                                         bool keep_trace) {
    BotBoulderFlight out;
    out.ticks = BOULDER_TICKS;
    if (!from.is_finite() || !std::isfinite(angle) || !std::isfinite(speed)) {
        out.ticks = 0;
        out.rest = from;
        return out;
    }
    BoulderWorld world(terrain, units, me_node, exact);
    const double g = BOULDER_GRAVITY;
    Point2 p{from.x + DetMath::cos(angle) * BOULDER_MUZZLE, from.y + DetMath::sin(angle) * BOULDER_MUZZLE};
    double vx = DetMath::cos(angle) * speed, vy = DetMath::sin(angle) * speed;
    int age = 0;
    bool giant = false;
    for (int step = 1; step <= BOULDER_TICKS; ++step) {
        bool giant_now = giant;
        if (!giant) {
            ++age;
            const bool skip_me = age < OWNER_AGE;
            const Point2 start = p;
            const bool stuck = world.contact(start, SMALL_R, skip_me).hit;
            if (stuck) vx = vy = 0.0;
            vy += g;
            if (vy > 0.0 && age > CRACK_AGE) {
                out.blasts.push_back({p, false, true});
                world.craters.push_back({p.x, p.y, CRACK_CRATER});
                giant = giant_now = true;
                vx *= 0.5;
                vy *= 0.5;
                age = CRACK_AGE;
            } else {
                int contacts = 0;
                bool ended = false;
                for (;;) {
                    const Point2 q{start.x + vx, start.y + vy + g};
                    p = q;
                    if (out_of_arena(terrain, q)) {
                        ended = true;
                        break;
                    }
                    const Contact c = world.contact(q, SMALL_R, skip_me);
                    if (!c.hit) break;
                    Point2 at = c.at;
                    if (c.on_unit) {
                        const Point2 d = unit_vec({c.at.x - q.x, c.at.y - q.y});
                        at = {q.x + d.x * SMALL_R, q.y + d.y * SMALL_R};
                    }
                    reflect(vx, vy, q, at);
                    p = start;
                    ++contacts;
                    if (stuck || contacts == 5) break;
                }
                if (ended) {
                    out.ticks = step;
                    out.rest = p;
                    return out;
                }
                if (contacts == 5) {
                    vx = static_cast<double>(trunc64(16.0 * vx) >> 1) / 16.0;
                    vy = static_cast<double>(trunc64(16.0 * vy) >> 1) / 16.0;
                }
            }
        }
        if (giant_now) {
            const Point2 before = p;
            p = {p.x + vx, p.y + vy};
            if (out_of_arena(terrain, p)) {
                out.ticks = step;
                out.rest = p;
                return out;
            }
            vy += g;
            const Contact c = world.contact(p, GIANT_R, false);
            if (c.hit) {
                age += CONTACT_AGE;
                if (c.on_unit) {
                    const Point2 d = unit_vec({c.at.x - p.x, c.at.y - p.y});
                    out.blasts.push_back({{p.x + d.x * GIANT_R, p.y + d.y * GIANT_R}, true, false});
                    vx += (trunc64(p.x) & 1) ? HOP : -HOP;
                    vy -= HOP;
                } else {
                    out.blasts.push_back({c.at, false, false});
                }
                world.craters.push_back({out.blasts.back().at.x, out.blasts.back().at.y, GIANT_CRATER});
                p = before;
                if (age > LAST_AGE) {
                    if (keep_trace) out.trace.push_back(p);
                    out.ticks = step;
                    out.rest = p;
                    return out;
                }
                if (c.on_unit) {
                    p.y -= UNIT_LIFT;
                } else {
                    vx = -static_cast<double>(static_cast<int64_t>(std::round(16.0 * vx)) >> 1) / 16.0;
                    vy = -static_cast<double>(static_cast<int64_t>(std::round(16.0 * vy)) >> 1) / 16.0;
                }
            }
        }
        if (keep_trace) out.trace.push_back(p);
    }
    out.rest = p;
    return out;
}

double BotSpecial::boulder_value(const Game& game, int me, const Spell& spell, const BotBoulderFlight& flight,
                                 const std::vector<BotUnit>& units) {
    Spell on_unit = spell;
    on_unit.damage_min = 12;
    on_unit.damage_max = 25;
    double v = 0.0;
    for (const BotBoulderFlight::Blast& b : flight.blasts) {
        if (b.crack) continue;
        v += BotEval::value(game, me, b.on_unit ? on_unit : spell, b.at, "rock", units);
    }
    return v;
}

BotPlan BotSpecial::boulder_search(const Game& game, int me, const Spell& spell, Point2 from, Point2 foe_pos,
                                   const std::vector<BotUnit>& units, const Node* me_node, int part) {
    BotPlan best;
    for (int k = 0; boulder_step(game, me, spell, from, foe_pos, units, me_node, part, k, best); ++k) {
    }
    return best;
}

bool BotSpecial::boulder_step(const Game& game, int me, const Spell& spell, Point2 from, Point2 foe_pos,
                              const std::vector<BotUnit>& units, const Node* me_node, int part, int k, BotPlan& best) {
    const PixelTerrain* t = game.pixel_terrain();
    if (!t || part < 0 || part >= BOULDER_PARTS || k < 0) return false;
    const std::vector<std::pair<int, double>>& table = BotAim::speeds();
    const size_t i = static_cast<size_t>(part) + static_cast<size_t>(k) * BOULDER_PARTS;
    if (i >= table.size()) return false;
    const auto [bar, speed] = table[i];
    for (const double angle : BotAim::angles_through(from, foe_pos, speed, BOULDER_GRAVITY)) {
        const BotBoulderFlight f = boulder_fly(*t, from, angle, speed, units, me_node, false);
        const BotBoulderFlight::Blast* blow = first_blow(f);
        if (!blow) continue;
        const double value = boulder_value(game, me, spell, f, units);
        const double rank = value - 0.01 * (1.2 * bar + f.ticks);
        const double best_rank = best.ok ? best.rank : -std::numeric_limits<double>::infinity();
        if (rank <= best_rank) continue;
        best.ok = true;
        best.angle = angle;
        best.speed = speed;
        best.bar = bar;
        best.value = value;
        best.rank = rank;
        best.land = blow->at;
        best.miss = DetMath::sqrt((blow->at.x - foe_pos.x) * (blow->at.x - foe_pos.x) +
                                  (blow->at.y - foe_pos.y) * (blow->at.y - foe_pos.y));
        best.hit = "rock";
        best.ticks = f.ticks;
        best.blasts = static_cast<int>(f.blasts.size());
    }
    return i + BOULDER_PARTS < table.size();
}

BotPlan BotSpecial::boulder_refine(const Game& game, int me, const Spell& spell, Point2 from, Point2 foe_pos,
                                   const std::vector<BotUnit>& units, const Node* me_node, const BotPlan& best) {
    BotPlan out = best;
    const PixelTerrain* t = game.pixel_terrain();
    if (!t || !best.ok || !best.angle) return BotPlan{};
    const BotBoulderFlight f = boulder_fly(*t, from, *best.angle, best.speed, units, me_node, true);
    out.value = boulder_value(game, me, spell, f, units);
    out.blasts = static_cast<int>(f.blasts.size());
    if (const BotBoulderFlight::Blast* blow = first_blow(f)) {
        out.land = blow->at;
        out.miss = DetMath::sqrt((blow->at.x - foe_pos.x) * (blow->at.x - foe_pos.x) +
                                 (blow->at.y - foe_pos.y) * (blow->at.y - foe_pos.y));
    }
    out.ticks = f.ticks;
    return out;
}

}  // namespace qel
