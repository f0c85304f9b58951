#include "bot/BotBoulderRun.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>

#include "bot/BotAim.h"
#include "bot/BotFloor.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"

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
// products as working them out at each contact, made once per radius. With
// `rim_only` it is the rim's points alone, in the same order.
std::vector<Point2> ring_of(int r, bool rim_only) {
    std::vector<Point2> out;
    for (int k = 0; k < 16; ++k) {
        const double a = DetMath::TAU * k / 16.0;
        out.push_back({DetMath::cos(a) * r, DetMath::sin(a) * r});
        if (k % 2 == 0 && !rim_only) out.push_back({DetMath::cos(a) * (r / 2), DetMath::sin(a) * (r / 2)});
    }
    return out;
}

// Main thread only, as the bot.
const std::vector<Point2>& ring(int r, bool rim_only) {
    static std::map<std::pair<int, bool>, std::vector<Point2>> rings;
    auto it = rings.find({r, rim_only});
    if (it == rings.end()) it = rings.emplace(std::pair{r, rim_only}, ring_of(r, rim_only)).first;
    return it->second;
}

}  // namespace

class BotBoulderRun::World {
public:
    World(const PixelTerrain& t, const std::vector<BotUnit>& units, const Node* me, bool exact)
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
        if (_open.holds(p, r)) return Contact{};
        const Contact c = _contact(p, r, skip_me);
        _last = {true, p, r, skip_me, craters.size(), c};
        return c;
    }

    // What was found clear holds only while the terrain and the units stay
    // as they are: a slice of steps must not trust the one before.
    void forget_open() { _open.valid = false; }

    std::vector<Crater> craters;

private:
    // A square round a point where a boulder of radius r meets nothing: no
    // rock cell under its probes and every unit beyond reach along an axis.
    // Craters only take rock away, so they leave it clear.
    struct Open {
        bool valid = false;
        Point2 at;
        int r = 0;
        double slack = 0.0;
        bool holds(Point2 p, int radius) const {
            return valid && radius == r && std::fabs(p.x - at.x) <= slack && std::fabs(p.y - at.y) <= slack;
        }
    };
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
        const Rock rock = _rock_under(p, r);
        if (rock == Rock::SOME) {
            double sx = 0.0, sy = 0.0;
            int n = 0;
            const auto rock_at = [&](double x, double y) {
                sx += x;
                sy += y;
                ++n;
            };
            auto dug = [&](double x, double y) {
                for (const Near& k : _near)
                    if ((x - k.x) * (x - k.x) + (y - k.y) * (y - k.y) <= k.r2) return true;
                return false;
            };
            // With every probe's pixel on the picture, a probe reads its
            // alpha straight from the picture: the same pixel, as a probe
            // lies within r of p.
            const bool direct = r >= 0 && _t.terrain_image && p.x - r - 1.0 >= 0.0 && p.y - r - 1.0 >= 0.0 &&
                                p.x + r + 1.0 < _t.width && p.y + r + 1.0 < _t.height;
            if (direct) {
                const uint8_t* alpha = _t.terrain_image->data() + 3;
                const size_t row = static_cast<size_t>(_t.width);
                // The picture is read first: a probe over air needs no look
                // at the craters. Every probe's coordinates lie on the
                // picture, so the narrow conversion truncates them alike.
                _probes(p, r, [&](double x, double y) {
                    const size_t at =
                        static_cast<size_t>(static_cast<int>(y)) * row + static_cast<size_t>(static_cast<int>(x));
                    const uint8_t a = alpha[at * 4];
                    if (a != 0 && a != PixelTerrain::HOLLOW_ALPHA && !dug(x, y)) rock_at(x, y);
                });
            } else {
                _probes(p, r, [&](double x, double y) {
                    if (_t.is_solid(static_cast<int>(trunc64(x)), static_cast<int>(trunc64(y))) && !dug(x, y))
                        rock_at(x, y);
                });
            }
            if (n > 0) {
                c.hit = true;
                c.at = {sx / n, sy / n};
                return c;
            }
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
        if (rock == Rock::NONE) _open_round(p, r);
        return c;
    }

    // After a contact that met nothing and found no rock cell round p: how
    // far p may move along each axis and still meet nothing. The probes'
    // square stays in the rock-free square of cells while its pixel moves
    // less than the room left (a move under s - 1 shifts the pixel by at
    // most s); a unit stays beyond reach along an axis while p moves less
    // than its margin there. Every unit counts, also those a contact skips,
    // and a pixel and a half is kept back against rounding.
    void _open_round(Point2 p, int r) const {
        _open.valid = false;
        if (_occ.terrain != &_t || _occ.revision != _t.revision() || !_occ.cells) return;
        if (!(std::fabs(p.x) < 1e8) || !(std::fabs(p.y) < 1e8)) return;
        const int fx = BotFloor::px(p.x), fy = BotFloor::px(p.y);
        const int room = std::min({fx - r - 1 - _occ.clear_x0, _occ.clear_x1 - (fx + r + 1), fy - r - 1 - _occ.clear_y0,
                                   _occ.clear_y1 - (fy + r + 1)});
        double slack = static_cast<double>(room) - 1.5;
        for (const BotUnit& u : _units) {
            const double past = BotAim::_far_past(r + u.size / 2.0);
            const double margin = std::max(std::fabs(u.pos.x - p.x), std::fabs(u.pos.y - p.y)) - past - 1.5;
            if (!(margin >= slack)) slack = margin;
        }
        if (!(slack > 0.0) || slack > 1e6) return;
        _open = {true, p, r, slack};
    }

    // Gathers the craters that may dig a probe round p, the newest first:
    // the boulder mostly probes round the one it has just dug. False when
    // one crater holds every probe with two pixels to spare: that leaves
    // them all clear, whatever rounding its test of each would meet.
    bool _craters_leave_rock(Point2 p, int r) const {
        _near.clear();
        _inner_dug = false;
        for (auto k = craters.rbegin(); k != craters.rend(); ++k) {
            // Every probe lies within r + 1 of p, so a crater farther than
            // its radius and r + 2 digs none of them.
            const double d2 = (p.x - k->x) * (p.x - k->x) + (p.y - k->y) * (p.y - k->y);
            const double reach = k->r + r + 2.0, inside = k->r - r - 3.0;
            if (r >= 0 && inside > 0.0 && d2 <= inside * inside) return false;
            const double inner = k->r - r / 2 - 3.0;
            if (r >= 0 && inner > 0.0 && d2 <= inner * inner) _inner_dug = true;
            if (d2 <= reach * reach) _near.push_back({k->x, k->y, k->r * k->r});
        }
        return true;
    }

    // The probes round p in their order, the centre last. Where one crater
    // holds the inner probes and the centre with room to spare (as it does
    // for a boulder bouncing about the crater it has just dug), those probes
    // are all clear and only the rim's are asked.
    template <class Probe>
    void _probes(Point2 p, int r, Probe&& probe) const {
        if (_exact) {
            for (int rr : {r, r / 2})
                for (const Vec2i& o : _t.get_circle_outline(rr)) probe(p.x + o.x, p.y + o.y);
        } else {
            // A flight keeps one radius for many steps: its rings are looked
            // up again only when the radius changes.
            if (r != _ring_r) {
                _ring = &ring(r, false);
                _rim = &ring(r, true);
                _ring_r = r;
            }
            if (_inner_dug) {
                for (const Point2& o : *_rim) probe(p.x + o.x, p.y + o.y);
                return;
            }
            for (const Point2& o : *_ring) probe(p.x + o.x, p.y + o.y);
        }
        probe(p.x, p.y);
    }

    // What the probes round p may find: no rock cell under any of them, rock
    // only where one crater has dug it all away, or rock to probe for. Rock
    // comes first where the square of pixels the probes can read (a probe's
    // pixel is its coordinates truncated) lies in the rock-free square of
    // cells found a step before: most squares of a flight lie in the open,
    // and there the craters need no look.
    enum class Rock { NONE, ALL_DUG, SOME };
    Rock _rock_under(Point2 p, int r) const {
        if (!(std::fabs(p.x) < 1e9) || !(std::fabs(p.y) < 1e9))
            return _craters_leave_rock(p, r) ? Rock::SOME : Rock::ALL_DUG;
        const int fx = BotFloor::px(p.x), fy = BotFloor::px(p.y);
        const int x0 = fx - r - 1, y0 = fy - r - 1, x1 = fx + r + 1, y1 = fy + r + 1;
        if (BotAim::_in_clear_square(_t, _occ, x0, y0, x1, y1)) return Rock::NONE;
        if (!_craters_leave_rock(p, r)) return Rock::ALL_DUG;
        return BotAim::_rock_near_on_grid(_t, _occ, x0, y0, x1, y1) ? Rock::SOME : Rock::NONE;
    }

    mutable BotAim::Occ _occ;
    struct Near {
        double x, y, r2;
    };
    mutable std::vector<Near> _near;
    mutable Asked _last;
    mutable Open _open;
    mutable int _ring_r = -1;
    mutable const std::vector<Point2>* _ring = nullptr;
    mutable const std::vector<Point2>* _rim = nullptr;
    // Whether one crater holds every probe but the rim's (see _probes).
    mutable bool _inner_dug = false;
    const PixelTerrain& _t;
    const std::vector<BotUnit>& _units;
    const Node* _me;
    bool _exact;
};


namespace {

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

}  // namespace

BotBoulderRun::BotBoulderRun(const PixelTerrain& terrain, Point2 from, double angle, double speed,
                             const std::vector<BotUnit>& units, const Node* me_node, bool exact, bool keep_trace)
    : _terrain(&terrain), _revision(terrain.revision()), _keep_trace(keep_trace) {
    _out.ticks = BotSpecial::BOULDER_TICKS;
    if (!from.is_finite() || !std::isfinite(angle) || !std::isfinite(speed)) {
        _out.ticks = 0;
        _out.rest = from;
        _done = true;
        return;
    }
    _world = std::make_unique<World>(terrain, units, me_node, exact);
    _p = {from.x + DetMath::cos(angle) * BotSpecial::BOULDER_MUZZLE,
          from.y + DetMath::sin(angle) * BotSpecial::BOULDER_MUZZLE};
    _vx = DetMath::cos(angle) * speed;
    _vy = DetMath::sin(angle) * speed;
}

BotBoulderRun::~BotBoulderRun() = default;

bool BotBoulderRun::advance(int steps) {
    if (_world) _world->forget_open();
    for (int i = 0; i < steps && !_done; ++i) {
        ++_step;
        _fly_step();
        if (!_done && _step >= BotSpecial::BOULDER_TICKS) {
            _out.rest = _p;
            _done = true;
        }
    }
    return _done;
}

void BotBoulderRun::_end_at(Point2 p) {
    _out.ticks = _step;
    _out.rest = p;
    _done = true;
}

void BotBoulderRun::_fly_step() {
    using S = BotSpecial;
    const PixelTerrain& terrain = *_terrain;
    World& world = *_world;
    const double g = S::BOULDER_GRAVITY;
    Point2& p = _p;
    double& vx = _vx;
    double& vy = _vy;
    int& age = _age;
    bool giant_now = _giant;
    if (!_giant) {
        ++age;
        const bool skip_me = age < S::OWNER_AGE;
        const Point2 start = p;
        const bool stuck = world.contact(start, S::SMALL_R, skip_me).hit;
        if (stuck) vx = vy = 0.0;
        vy += g;
        if (vy > 0.0 && age > S::CRACK_AGE) {
            _out.blasts.push_back({p, false, true});
            world.craters.push_back({p.x, p.y, S::CRACK_CRATER});
            _giant = giant_now = true;
            vx *= 0.5;
            vy *= 0.5;
            age = S::CRACK_AGE;
        } else {
            int contacts = 0;
            for (;;) {
                const Point2 q{start.x + vx, start.y + vy + g};
                p = q;
                if (out_of_arena(terrain, q)) {
                    _end_at(p);
                    return;
                }
                const Contact c = world.contact(q, S::SMALL_R, skip_me);
                if (!c.hit) break;
                Point2 at = c.at;
                if (c.on_unit) {
                    const Point2 d = unit_vec({c.at.x - q.x, c.at.y - q.y});
                    at = {q.x + d.x * S::SMALL_R, q.y + d.y * S::SMALL_R};
                }
                reflect(vx, vy, q, at);
                p = start;
                ++contacts;
                if (stuck || contacts == 5) break;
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
            _end_at(p);
            return;
        }
        vy += g;
        const Contact c = world.contact(p, S::GIANT_R, false);
        if (c.hit) {
            age += S::CONTACT_AGE;
            if (c.on_unit) {
                const Point2 d = unit_vec({c.at.x - p.x, c.at.y - p.y});
                _out.blasts.push_back({{p.x + d.x * S::GIANT_R, p.y + d.y * S::GIANT_R}, true, false});
                vx += (trunc64(p.x) & 1) ? S::HOP : -S::HOP;
                vy -= S::HOP;
            } else {
                _out.blasts.push_back({c.at, false, false});
            }
            world.craters.push_back({_out.blasts.back().at.x, _out.blasts.back().at.y, S::GIANT_CRATER});
            p = before;
            if (age > S::LAST_AGE) {
                if (_keep_trace) _out.trace.push_back(p);
                _end_at(p);
                return;
            }
            if (c.on_unit) {
                p.y -= S::UNIT_LIFT;
            } else {
                vx = -static_cast<double>(static_cast<int64_t>(std::round(16.0 * vx)) >> 1) / 16.0;
                vy = -static_cast<double>(static_cast<int64_t>(std::round(16.0 * vy)) >> 1) / 16.0;
            }
        }
    }
    if (_keep_trace) _out.trace.push_back(p);
}

}  // namespace qel
