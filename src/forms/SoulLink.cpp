/*
 * Draws a burning tether between two units. setup binds the ends and enters the link in a shared
 * list, where of finds it by its dragon so that it can be pulsed. Each processed frame goes
 * through advance, which moves the clocks and asks for a redraw; on_draw then works out strands
 * and embers afresh from those clocks and the units' positions. No geometry is kept between
 * frames.
 */
#include "forms/SoulLink.h"

#include <algorithm>
#include <cmath>

#include "match/SmokeView.h"
#include "platform/gfx/CanvasCommandList.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

constexpr double PI = 3.141592653589793;

// The live links, as weak handles (pruned as they go).
std::vector<ObjectRef<SoulLink>>& links() {
    static std::vector<ObjectRef<SoulLink>> v;
    return v;
}

struct StrandLook {
    double r, g, b, a, width, phase, amplitude;
};
// Listed from the widest, reddest strand to the thin, pale core, which is drawn last. The
// differing phases keep the waves from moving in step.
constexpr StrandLook STRANDS[] = {
    {1.0, 0.25, 0.02, 0.35, 6.0, 0.0, 7.0},
    {1.0, 0.55, 0.1, 0.55, 3.0, 1.7, 5.0},
    {1.0, 0.95, 0.6, 0.8, 1.5, 3.1, 3.0},
};

Vector2 v2(Point2 p) { return Vector2{static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

SoulLink::SoulLink(std::string name) : Node2D(std::move(name)) {}

void SoulLink::setup(const UnitRef& l, const UnitRef& d) {
    lord = l;
    dragon = d;
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    add_to_group("hold_keeps_running");
    SmokeView::bind(*this, {lord, dragon});
    auto& all = links();
    // The one place where dead handles leave the list; in between, of has to skip them.
    all.erase(std::remove_if(all.begin(), all.end(), [](const ObjectRef<SoulLink>& r) { return !r.get(); }), all.end());
    all.emplace_back(this);
}

// A link queued for freeing can still be reached through its handle, hence the is_being_freed
// test. If several links share a dragon, the one set up first is returned.
SoulLink* SoulLink::of(const Creature& d) {
    for (const ObjectRef<SoulLink>& r : links())
        if (SoulLink* l = r.get(); l && !l->is_being_freed() && l->dragon.creature() == &d) return l;
    return nullptr;
}

// A live reference is not enough: the unit must also have hit points left, so the link ends at 0
// even while the object still exists.
bool SoulLink::_alive(const UnitRef& u) const {
    if (!u.alive()) return false;
    if (const Creature* c = u.creature()) return c->creature_hp > 0;
    if (const Player* p = u.player()) return p->hp > 0;
    return false;
}

bool SoulLink::advance(double dt) {
    if (!_alive(lord) || !_alive(dragon)) {
        // A link without a parent is not queued for freeing; its holder learns from the false
        // result that it is over.
        if (parent()) queue_free();
        return false;
    }
    _t += dt;
    // The fade-in takes half a second; a pulse dies away in 1 / 1.6 = 0.625 seconds.
    _born = std::min(_born + 2.0 * dt, 1.0);
    _pulse = std::max(_pulse - 1.6 * dt, 0.0);
    queue_redraw();
    return true;
}

double SoulLink::_fade() const { return _born; }

std::vector<SoulLink::Strand> SoulLink::strands() const {
    std::vector<Strand> out;
    if (!lord.alive() || !dragon.alive()) return out;
    const Point2 a = lord.position();
    const Point2 b = dragon.position();
    const Point2 along{b.x - a.x, b.y - a.y};
    const double len = std::hypot(along.x, along.y);
    // Also guards the division by len just below.
    if (len < 1.0) return out;
    const Point2 side{-along.y / len, along.x / len};
    const double p = _pulse;
    for (const StrandLook& k : STRANDS) {
        Strand s;
        for (int i = 0; i <= SEGMENTS; ++i) {
            const double f = static_cast<double>(i) / SEGMENTS;
            // sin(PI * f) is 0 at both ends and 1 in the middle, which pins the strand to its
            // units. The first strand swings at most 7 to each side, and 14 at a fresh pulse.
            const double w = std::sin(7.0 * _t + 9.0 * f + k.phase) * k.amplitude * std::sin(PI * f) * (1.0 + p);
            s.points.push_back(Point2{a.x + along.x * f + side.x * w, a.y + along.y * f + side.y * w});
        }
        s.width = k.width * (1.0 + 1.5 * p);
        s.r = k.r;
        s.g = k.g;
        s.b = k.b;
        // The clamp matters during a pulse: the third strand would reach 0.8 * 2.5 = 2.
        s.a = std::clamp(k.a * _fade() * (1.0 + 1.5 * p), 0.0, 1.0);
        out.push_back(std::move(s));
    }
    return out;
}

// Embers travel from lord to dragon, spaced a seventh of the way apart, and wrap round at the end;
// one trip takes about 2.2 seconds at any distance. The radius is 2 at the ends and 3.5 midway,
// with up to 2 more from a pulse.
std::vector<std::pair<Point2, double>> SoulLink::embers() const {
    std::vector<std::pair<Point2, double>> out;
    if (!lord.alive() || !dragon.alive()) return out;
    const Point2 a = lord.position();
    const Point2 b = dragon.position();
    const Point2 along{b.x - a.x, b.y - a.y};
    const double len = std::hypot(along.x, along.y);
    if (len < 1.0) return out;
    const Point2 side{-along.y / len, along.x / len};
    for (int k = 0; k < EMBERS; ++k) {
        const double f = std::fmod(0.45 * _t + static_cast<double>(k) / EMBERS, 1.0);
        const double off = std::sin(5.0 * _t + 2.3 * k) * 4.0 * std::sin(PI * f);
        out.emplace_back(Point2{a.x + along.x * f + side.x * off, a.y + along.y * f + side.y * off},
                         2.0 + 1.5 * std::sin(PI * f) + 2.0 * _pulse);
    }
    return out;
}

// Additive blending makes crossing strands brighter. The mode is put back to MIX at the end so
// that later commands on this canvas are not additive too.
void SoulLink::on_draw(CanvasCommandList& canvas) {
    canvas.set_blend_mode(BlendMode::ADD);
    for (const Strand& s : strands()) {
        std::vector<Vector2> pts;
        for (const Point2& q : s.points) pts.push_back(v2(q));
        canvas.draw_polyline(
            std::move(pts),
            Color{static_cast<float>(s.r), static_cast<float>(s.g), static_cast<float>(s.b), static_cast<float>(s.a)},
            static_cast<float>(s.width), true);
    }
    const float fade = static_cast<float>(_fade());
    for (const auto& [at, radius] : embers())
        canvas.draw_circle(v2(at), static_cast<float>(radius), Color{1.0f, 0.7f, 0.2f, 0.9f * fade});
    if (_pulse > 0.0 && lord.alive() && dragon.alive()) {
        const float p = static_cast<float>(_pulse);
        for (const Point2 end : {lord.position(), dragon.position()}) {
            // As the pulse falls from 1 to 0 the ring grows from radius 10 to 44 and fades, while
            // the disc shrinks from 8 to nothing.
            canvas.draw_arc(v2(end), 10.0f + 34.0f * (1.0f - p), 0.0f, 6.2831853f, 32, Color{1.0f, 0.6f, 0.15f, p},
                            3.0f);
            canvas.draw_circle(v2(end), 8.0f * p, Color{1.0f, 0.9f, 0.5f, 0.8f * p});
        }
    }
    canvas.set_blend_mode(BlendMode::MIX);
}

}  // namespace qel
