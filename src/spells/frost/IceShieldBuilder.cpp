/*
 * Plans the whole ring in setup, then plays it out step by step. setup fills _orbs in the order
 * they come out, with due steps that never decrease, so step needs just one index and no search.
 * advance turns game time into steps, and once the last orb is passed _freeing switches step over
 * to the tail.
 */
#include "spells/frost/IceShieldBuilder.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "combat/MatchRules.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"
#include "spells/SpellAngles.h"

namespace qel {

IceShieldBuilder::IceShieldBuilder() : Node2D("IceShieldBuilder") {
    set_z_index(5);
    set_process_mode(ProcessMode::PAUSABLE);
}

void IceShieldBuilder::on_enter_tree() { set_fixed_process(true); }

void IceShieldBuilder::setup(Point2 centre, double radius, int count, int build_ticks,
                             std::shared_ptr<const Image> picture, double scale, PixelTerrain* terrain,
                             Combat* controller) {
    add_to_group("resolve_holders");
    _picture = std::move(picture);
    _scale = scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
    _terrain = terrain;
    _controller = controller;
    if (!std::isfinite(radius) || radius < 0.0 || radius > MAX_RADIUS) {
        Log::warn("SPELLS ", "ring radius ", radius, " clamped to 0..", MAX_RADIUS);
        // A NaN or infinite radius becomes 0, which still gives two orbs, both at the centre.
        radius = std::isfinite(radius) ? std::clamp(radius, 0.0, MAX_RADIUS) : 0.0;
    }
    if (count > MAX_COUNT) Log::warn("SPELLS ", "ring count ", count, " clamped to ", MAX_COUNT);
    count = std::clamp(count, 1, MAX_COUNT);
    if (build_ticks > MAX_BUILD_TICKS)
        Log::warn("SPELLS ", "ring build steps ", build_ticks, " clamped to ", MAX_BUILD_TICKS);
    build_ticks = std::clamp(build_ticks, 0, MAX_BUILD_TICKS);

    // 1. orbs 2 px apart, at least 2, made even.
    int n = std::max(2, static_cast<int>(std::round(SpellAngles::TWO_PI * radius / PUFF_SPACING_PX)));
    if (n % 2) ++n;
    const double step = SpellAngles::TWO_PI / n;
    const double up = -SpellAngles::TWO_PI / 4.0;
    // 2. angles and pairs in schedule order.
    std::vector<std::pair<double, int>> angles{{up, 0}};
    // For n = 4 the pair numbers run 0, 1, 1, 2: the top, both sides, then the bottom alone.
    for (int m = 1; static_cast<int>(angles.size()) < n; ++m) {
        angles.push_back({up + m * step, m});
        if (static_cast<int>(angles.size()) < n) angles.push_back({up - m * step, m});
    }
    // 3.
    _largest_pair = std::max(1, n / 2);
    _orbs.assign(static_cast<size_t>(n), Orb{});
    // 4. stamp orbs.
    for (int k = 0; k < count; ++k) {
        const double target = up + k * SpellAngles::TWO_PI / count;
        size_t best = 0;
        double best_d = 1e300;
        for (size_t i = 0; i < angles.size(); ++i) {
            const double d = std::fabs(
                DetMath::wrapf(angles[i].first - target, -SpellAngles::TWO_PI / 2.0, SpellAngles::TWO_PI / 2.0));
            if (d < best_d) {
                best_d = d;
                best = i;
            }
        }
        _orbs[best].stamps = true;
    }
    // 5, 6.
    const double footprint = _picture ? _picture->width() * _scale : 16.0;
    for (size_t i = 0; i < angles.size(); ++i) {
        Orb& o = _orbs[i];
        const double a = angles[i].first;
        o.position = {centre.x + DetMath::cos(a) * radius, centre.y + DetMath::sin(a) * radius};
        // With 126 orbs and 100 build steps, pair 21 is due at round(21 * 100 / 63) = 33 and the
        // bottom at 100.
        o.due = build_ticks == 0
                    ? 0
                    : static_cast<int>(std::round(static_cast<double>(angles[i].second) * build_ticks / _largest_pair));
        o.blocked = controller && controller->is_ring_orb_blocked(o.position, footprint);
    }
}

IceShieldBuilder* IceShieldBuilder::start(Combat& game, Node& parent, const RingPlan& plan) {
    auto made = std::make_unique<IceShieldBuilder>();
    // Taken before the move, since the parent owns the builder afterwards.
    IceShieldBuilder* b = made.get();
    parent.add(std::move(made));
    b->setup(plan.centre, plan.radius, plan.count, plan.build_ticks, plan.picture, plan.scale, game.terrain(), &game);
    return b;
}

void IceShieldBuilder::add_rules(MatchRules& rules) {
    rules.ring_builder_start = [](Combat& game, Node& parent, const RingPlan& plan) {
        return start(game, parent, plan) != nullptr;
    };
}

void IceShieldBuilder::advance(double delta) {
    _accumulator += delta;
    while (_accumulator >= 1.0 / TICK_RATE) {
        _accumulator -= 1.0 / TICK_RATE;
        step();
        // A long delta can hold many steps; none may run once the builder is being freed.
        if (is_being_freed()) return;
    }
}

void IceShieldBuilder::step() {
    if (_freeing) {
        if (--_tail <= 0) {
            remove_from_group("resolve_holders");
            queue_free();
        }
        return;
    }
    // Orbs can share a due step: with build_ticks 0 the whole ring comes out at once. A blocked
    // orb still moves the index on, or the tail would never start.
    while (_next < _orbs.size() && _orbs[_next].due <= _counter) {
        const Orb& o = _orbs[_next++];
        if (o.blocked) continue;
        if (o.stamps && _terrain && _picture) {
            _terrain->stamp_image(_picture.get(), o.position.narrow(), _scale);
            ++stamps;
        }
        ++puffs;
        if (_controller) _controller->_frost_puff(o.position);
    }
    ++_counter;
    // The tail begins on the next step, and its 32nd step leaves the group and queues the freeing.
    if (_next >= _orbs.size()) _freeing = true;
}

}  // namespace qel
