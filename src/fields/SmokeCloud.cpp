/*
 * Keeps a smoke cloud's rules apart from its picture. The rules are the disc tested by holds and
 * the count of owner turn starts that ends it; the picture is a set of puffs laid out once in
 * begin, then faded and swayed on display time. smoke_view notes whether the viewer sees a unit
 * inside, and advance_picture eases the opacity toward that answer. live hands the discs to the
 * visibility rules.
 */
#include "fields/SmokeCloud.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "fields/CloudLayout.h"
#include "platform/gfx/CanvasCommandList.h"

namespace qel::fields {

namespace {
constexpr double TAU = 6.283185307179586;
}

// The edge counts as inside, and a cloud that has ended hides nothing.
bool SmokeCloud::holds(Point2 point) const { return !field_gone() && DetMath::dist2(centre, point) <= radius * radius; }

void SmokeCloud::begin() {
    born = SmokeRules::next_cloud_order();
    // Seeded from the centre, so the same place gives the same puffs; the order of the draws below
    // is part of that.
    Pcg32 rng = CloudLayout::generator_at(centre, 3);
    // The default radius of 96 gives 9216 / 520 = 17.7, so 17 + 5 = 22 puffs.
    const int n = static_cast<int>(std::floor(radius * radius / 520.0)) + 5;
    puffs.clear();
    for (int i = 0; i < n; ++i) {
        const double u = rng.next_real();
        const double v = rng.next_real();
        // The square root spreads the puffs evenly over the area; without it they would crowd the
        // centre.
        const double d = radius * std::sqrt(u) * 0.86;
        const double a = TAU * v;
        Puff p;
        p.off_x = d * std::cos(a);
        // Flattens the cloud and cuts its underside: at radius 96 no puff's offset lies more than
        // 33.6 px below the centre.
        p.off_y = std::min(d * std::sin(a) * 0.8, 0.35 * radius);
        p.picture = static_cast<int>(rng.bounded(PICTURES));
        p.phase = rng.range_real(0.0, TAU);
        p.speed = rng.range_real(0.6, 1.2);
        puffs.push_back(p);
    }
    // Highest first.
    std::stable_sort(puffs.begin(), puffs.end(), [](const Puff& a, const Puff& b) { return a.off_y < b.off_y; });
}

void SmokeCloud::turn_start(int seat) {
    if (seat != owner_index) return;
    ++_turns_seen;
    if (_turns_seen >= turns) end();
}

void SmokeCloud::hash_own(std::vector<int64_t>& out) const {
    out.insert(out.end(), {owner_index, bits(radius), turns, _turns_seen});
}

void SmokeCloud::smoke_view(Game& game, int side) {
    (void)side;
    const SmokeView* view = SmokeView::of(game);
    _seen_by_viewer = view && !field_gone() && view->seen_inside([this](double x, double y) {
        return holds(Point2{x, y});
    });
}

void SmokeCloud::advance_picture(double delta) {
    _age += delta;
    const bool seen = seen_inside ? seen_inside(*this) : _seen_by_viewer;
    const double target = seen ? THIN : 1.0;
    // Limits the change in opacity: a delta of 0.02 moves it by at most 0.06, so it never jumps.
    const double most = 3.0 * delta;
    _see += std::clamp(target - _see, -most, most);
    queue_redraw();
}

bool SmokeCloud::_under_older(Point2 point) const {
    const Node* box = parent();
    if (!box) return false;
    for (size_t i = 0; i < box->child_count(); ++i) {
        const auto* other = dynamic_cast<const SmokeCloud*>(box->child(i));
        // Only a strictly older cloud hides a puff, so two overlapping clouds cannot blank each
        // other out.
        if (other && other != this && other->born < born && other->holds(point)) return true;
    }
    return false;
}

void SmokeCloud::on_draw(CanvasCommandList& canvas) {
    if (field_gone() || !_sheet.valid()) return;
    const double grow = std::min(1.0, 4.0 * _age);
    TextureDrawOptions look;
    look.filter = TextureFilter::NEAREST;
    look.modulate = Color{1.0f, 1.0f, 1.0f, static_cast<float>(0.94 * grow * _see)};
    for (const Puff& p : puffs) {
        const double x = p.off_x * grow + std::round(2.0 * std::sin(_age * p.speed + p.phase));
        const double y = p.off_y * grow + std::round(std::cos(0.7 * _age * p.speed + p.phase));
        if (_under_older(Point2{centre.x + x, centre.y + y})) continue;
        const float fx = std::round(static_cast<float>(x));
        const float fy = std::round(static_cast<float>(y));
        canvas.draw_texture_rect_region(_sheet, Rect2{fx - 32.0f, fy - 32.0f, 64.0f, 64.0f},
                                        Rect2{p.picture * 32.0f, 0.0f, 32.0f, 32.0f}, look);
    }
}

std::vector<qel::SmokeCloud> SmokeCloud::live(Combat& combat) {
    std::vector<qel::SmokeCloud> out;
    for (LastingEntity* e : combat.lasting_entities()) {
        auto* c = dynamic_cast<SmokeCloud*>(e);
        if (!c || c->field_gone()) continue;
        // The callback may outlive the cloud, so it looks it up again on each call and answers
        // false once it is gone.
        ObjectRef<SmokeCloud> ref(c);
        out.push_back(qel::SmokeCloud{c->born, [ref](EventPoint p) {
                                          const SmokeCloud* live = ref.get();
                                          return live && live->holds(Point2{p.x, p.y});
                                      }});
    }
    return out;
}

SmokeCloud* SmokeCloud::make(Combat& combat, Point2 at, int owner_seat, double radius, int turns) {
    auto cloud = std::make_unique<SmokeCloud>();
    cloud->owner_index = owner_seat;
    cloud->radius = radius;
    cloud->turns = turns;
    cloud->place(at);
    return static_cast<SmokeCloud*>(LastingField::add_to(combat, std::move(cloud)));
}

}  // namespace qel::fields
