#pragma once
// A cloud of smoke: it hurts nobody but hides the units inside it from the
// other sides (the visibility rules ask `holds`), and ends at its owner's
// second turn start after it was made. No 50 Hz step: the picture runs on
// display time, and where an older cloud covers a puff that puff is not
// drawn.
//
// The visibility rules' own record of a cloud is qel::SmokeCloud; this entity
// lives in qel::fields so the two never meet in one scope.

#include <functional>
#include <vector>

#include "fields/LastingField.h"
#include "match/SmokeView.h"
#include "platform/gfx/GfxHandles.h"
#include "world/SmokeRules.h"

namespace qel {

class Combat;

namespace fields {

class SmokeCloud : public LastingField, public SmokePlace {
public:
    static constexpr double RADIUS = 96.0;
    static constexpr int TURNS = 2;
    static constexpr double THIN = 0.16;
    static constexpr int PICTURES = 6;

    SmokeCloud() : LastingField("SmokeCloud") {
        add_to_group("smoke_clouds");
        add_to_group(SmokeView::PLACES_GROUP);
        add_to_group("turn_start_listeners");
        add_to_group("hold_emitters");
        set_z_index(4);
        set_z_as_relative(false);
    }

    int owner_index = -1;
    double radius = RADIUS;
    int turns = TURNS;
    int _turns_seen = 0;
    int64_t born = 0;
    double _age = 0.0;
    double _see = 1.0;
    // Whether the viewing side sees a shown unit inside; none: what the
    // match's smoke view told the cloud last.
    std::function<bool(const SmokeCloud&)> seen_inside;
    bool _seen_by_viewer = false;
    // The match's smoke view, every frame: is a unit the viewer sees inside?
    void smoke_view(Game& game, int side) override;

    struct Puff {
        double off_x, off_y, phase, speed;
        int picture;
    };
    std::vector<Puff> puffs;

    bool holds(Point2 point) const;
    void advance_picture(double delta);

    // The live clouds as the visibility rules read them, in container order.
    static std::vector<qel::SmokeCloud> live(Combat& combat);
    // Adds a cloud to the match (the maker Smoke Step's cast uses).
    static SmokeCloud* make(Combat& combat, Point2 at, int owner_seat, double radius, int turns);

    static void set_sheet(TextureHandle sheet) { _sheet = sheet; }

protected:
    bool has_step() const override { return false; }
    void begin() override;
    void turn_start(int seat) override;
    int64_t kind_code() const override { return 3; }
    void hash_own(std::vector<int64_t>& out) const override;
    void hold_visual(double delta) override { advance_picture(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    bool _under_older(Point2 point) const;
    static inline TextureHandle _sheet{};
};

}  // namespace fields
}  // namespace qel
