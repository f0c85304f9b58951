#pragma once
// A shot's pixel footprint: the opaque pixels of its spell's picture at the
// sprite's scale, as offsets from the shot's centre, its rim (the points on
// the footprint's edge) and both turned to each of 256 headings. Shots, the
// bots' forecast and behaviours use the same operations, so a shot and its
// forecast meet the same pixels.
//
// Pictures are read through the spell loader's content on every run,
// headless included; the drawing side is never asked. Footprints, rims and
// turned copies are cached for the process by picture path, region and
// scale, each turned copy made once on first use, with DetMath so every
// machine gets the same points. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/Point2.h"
#include "core/Spell.h"
#include "core/Vec2.h"
#include "platform/image/Image.h"

namespace qel {

class Silhouette {
public:
    using Points = std::vector<Point2>;
    static constexpr double DEFAULT_DISC_RADIUS = 7.5;
    static constexpr int TURN_STEPS = 256;
    // Pictures larger than this are not read (a footprint of a few pixels is
    // all a shot needs).
    static constexpr int MAX_PICTURE_SIDE = 1024;
    static constexpr double MAX_SCALE = 16.0;

    // A turned list as whole pixel offsets (each point floored, in the
    // list's order) and their bounds, for loops that test pixels.
    struct Cells {
        std::vector<Vec2i> offsets;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };

    // Entry 0 is the unturned list; the others, and the cells of each, are
    // filled on first use.
    struct TurnTable {
        std::array<std::optional<Points>, TURN_STEPS> turns;
        std::array<std::optional<Cells>, TURN_STEPS> cells;
    };
    using TablePtr = std::shared_ptr<TurnTable>;

    static const Points& default_disc();
    static Points of_spell(const Spell* spell);
    static Points rim_of_spell(const Spell* spell);
    static Points rim_of(const Points& footprint);
    static double reach(const Points& footprint);
    static int heading_step(const Spell* spell, double vx, double vy, int last, bool spins = false);
    // Whether that velocity sets the heading (otherwise the last one stays),
    // so a caller may turn its footprint only when it reads it.
    static bool heading_follows(const Spell* spell, double vx, double vy, bool spins = false) {
        if (!spell || !spell->rotate_to_velocity || spins) return true;
        if (spell->sprite_points_up) return vx != 0.0 && vy != 0.0;
        return vx != 0.0 || vy != 0.0;
    }
    static TablePtr full_turns(const Spell* spell);
    static TablePtr rim_turns(const Spell* spell);
    static const Points& turn_of(TurnTable& table, int step);
    static const Cells& cells_of(TurnTable& table, int step);
    static Points turned(const Points& points, int step);

    // The footprint of a picture at a scale (region already cut); the
    // default disc when no pixel is opaque.
    static Points of_picture(const Image& picture, double scale);
    // Forgets every cache (tests).
    static void clear_caches();

private:
    static std::string _key(const Spell& spell);
    static Points _build(const Spell& spell);
};

}  // namespace qel
