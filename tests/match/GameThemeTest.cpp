// The arena's dressing the match keeps: the background blur and picture
// with their change notice, the four texture adjustments brought into range,
// and the theme's copy of them onto the generic generator (not onto an
// arena from its own scene).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/MatchAssembly.h"
#include "MatchRig.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "world/MapGenerator.h"
#include "match/WatchedViews.h"

namespace qel {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

TEST(GameTheme, EachSettingIsKeptInItsRangeInTenths) {
    using Setter = void (ArenaDressing::*)(double);
    // Pointers to members let one loop drive all five settings; `name` serves just the failure
    // message.
    struct Case {
        const char* name;
        Setter set;
        double (ArenaDressing::*field)() const;
        double given, want;
    };
    // Values are rounded to tenths and held in range: 2.34 becomes 2.3, 9 stops at 5, and 1.25
    // goes up to 1.3. A value that is not finite falls back to the setting's default instead of a
    // limit: NAN gives a blur of 1.0, and INFINITY a grass offset of 0, not the upper end.
    const Case cases[] = {
        {"blur", &ArenaDressing::set_background_blur, &ArenaDressing::background_blur, 2.34, 2.3},
        {"blur", &ArenaDressing::set_background_blur, &ArenaDressing::background_blur, -1, 0},
        {"blur", &ArenaDressing::set_background_blur, &ArenaDressing::background_blur, 9, 5},
        {"blur", &ArenaDressing::set_background_blur, &ArenaDressing::background_blur, NAN, 1.0},
        {"dirt", &ArenaDressing::set_dirt_edge_expansion, &ArenaDressing::dirt_edge_expansion, -7, -4},
        {"dirt", &ArenaDressing::set_dirt_edge_expansion, &ArenaDressing::dirt_edge_expansion, 8.04, 8},
        {"grass v", &ArenaDressing::set_grass_vertical_offset, &ArenaDressing::grass_vertical_offset, 1.25, 1.3},
        {"grass v", &ArenaDressing::set_grass_vertical_offset, &ArenaDressing::grass_vertical_offset, -3, -2},
        {"grass h", &ArenaDressing::set_grass_horizontal_offset, &ArenaDressing::grass_horizontal_offset, -8.5, -8},
        {"grass h", &ArenaDressing::set_grass_horizontal_offset, &ArenaDressing::grass_horizontal_offset, INFINITY, 0},
        {"inset", &ArenaDressing::set_edge_grass_inset, &ArenaDressing::edge_grass_inset, -0.5, 0},
        {"inset", &ArenaDressing::set_edge_grass_inset, &ArenaDressing::edge_grass_inset, 16.7, 16},
        {"inset", &ArenaDressing::set_edge_grass_inset, &ArenaDressing::edge_grass_inset, 3.06, 3.1},
    };
    for (const Case& c : cases) {
        // A new Game for each row, so that no row can pass on a value left behind by the row
        // before it.
        Game g{MatchRules{}};
        // No match is played, on purpose: the theme's setters of a bare controller.
        MatchAssembly::bind_controller_only(g);
        (g.dressing().*c.set)(c.given);
        EXPECT_DOUBLE_EQ((g.dressing().*c.field)(), c.want) << c.name << " " << c.given;
    }
    Game fresh{MatchRules{}};
    // No match is played, on purpose: the theme's setters of a bare controller.
    MatchAssembly::bind_controller_only(fresh);
    // These defaults are the same values that the non-finite rows above fall back to.
    EXPECT_EQ(fresh.dressing().background_blur(), 1.0);
    for (double (ArenaDressing::*f)() const :
         {&ArenaDressing::dirt_edge_expansion, &ArenaDressing::grass_vertical_offset,
          &ArenaDressing::grass_horizontal_offset, &ArenaDressing::edge_grass_inset})
        EXPECT_EQ((fresh.dressing().*f)(), 0.0);
}

TEST(GameTheme, TheBackgroundIsToldOnlyOfARealChange) {
    Game g{MatchRules{}};
    // No match is played, on purpose: the theme's setters of a bare controller.
    MatchAssembly::bind_controller_only(g);
    // One entry for each notice, holding blur and picture as the view could read them at that
    // moment. This also shows that the new value is stored before the view is told.
    std::vector<std::pair<double, std::string>> told;
    auto views = std::make_shared<test::WatchedViews>();
    views->backdrop = [&](const Game& game) {
        told.emplace_back(game.dressing().background_blur(), game.dressing().background_texture());
    };
    change_ports(g, [&](MatchPorts& p) { p.views = views; });
    // The comparison is made after rounding: 1.04 becomes 1.0, which equals the default, so no
    // notice goes out.
    g.dressing().set_background_blur(1.04);  // still 1.0
    g.dressing().set_background_blur(2.5);
    g.dressing().set_background_blur(2.5);
    g.dressing().set_background_texture("Backdrops/a.png");
    g.dressing().set_background_texture("Backdrops/a.png");
    g.dressing().set_background_texture("");
    // Six calls leave three notices: the first rounds to the old value, and the two repeated calls
    // change nothing.
    const std::vector<std::pair<double, std::string>> want = {{2.5, ""}, {2.5, "Backdrops/a.png"}, {2.5, ""}};
    EXPECT_EQ(told, want);
}

// The generic generator of a match on "Grassy Hills" after start-up, with
// the match's adjustments set beforehand; `scene` gives the map a prepared arena.
struct Built {
    bool started = false, per_map_scene = false;
    // -99 is a value neither case expects. If the map node turns out not to be a MapGenerator, the
    // numbers stay there and the test fails instead of mistaking an untouched 0 for a result.
    double vertical = -99, horizontal = -99, inset = -99;
};

Built grassy_hills(bool scene, const std::string& name) {
    const fs::path root = fs::path(QEL_TEST_OUTPUT_DIR) / "match" / name;
    // The folder is emptied first, since a scene file left by an earlier run would turn the
    // generic case into the prepared one.
    fs::remove_all(root);
    fs::create_directories(root / "scenes" / "maps");
    if (scene)
        std::ofstream(root / "scenes/maps/grassy_hills.json")
            << R"({"width": 40, "terrain_width": 40, "height": 20, "seed": 77})";
    // Must be in place before the rig starts, because whether the map has a prepared arena depends
    // on the files under this root.
    SpellLoader::set_content(std::make_shared<FolderContentDir>(root));
    test::MatchRig rig(json{{"players", 2}, {"turn_time", 0}}, nullptr, [](Game& g) {
        g.dressing().set_grass_vertical_offset(1.5);
        g.dressing().set_grass_horizontal_offset(-6);
        g.dressing().set_edge_grass_inset(4);
        g.dressing().set_dirt_edge_expansion(2);
    });
    rig.reg.current_map_name = "Grassy Hills";
    // The name alone is not enough: the map's data is set beside it, and stays as it was if the
    // registry does not know the map.
    if (const MapRegistry::MapEntry* entry = rig.reg.find("Grassy Hills")) rig.reg.current_map_data = entry->data;
    Built b;
    b.started = rig.start(400);
    // The content source is static, so it is put back before the function returns; the values
    // below come from the rig's own objects.
    SpellLoader::set_content(nullptr);
    b.per_map_scene = rig.game->using_per_map_scene();
    if (const auto* gen = dynamic_cast<const MapGenerator*>(rig.game->map_node())) {
        b.vertical = gen->grass_vertical_offset;
        b.horizontal = gen->grass_horizontal_offset;
        b.inset = gen->edge_grass_inset;
    }
    return b;
}

TEST(GameTheme, TheGenericGeneratorTakesTheAdjustmentsAndAPreparedArenaKeepsItsOwn) {
    const Built generic = grassy_hills(false, "theme_generic");
    ASSERT_TRUE(generic.started);
    EXPECT_FALSE(generic.per_map_scene);
    EXPECT_EQ(generic.vertical, 1.5);
    EXPECT_EQ(generic.horizontal, -6);
    EXPECT_EQ(generic.inset, 4);
    const Built prepared = grassy_hills(true, "theme_prepared");
    ASSERT_TRUE(prepared.started);
    EXPECT_TRUE(prepared.per_map_scene);
    // The same adjustments were set on the match, yet the arena from the scene file shows 0 for
    // all three: the theme's copy passes it by.
    EXPECT_EQ(prepared.vertical, 0);
    EXPECT_EQ(prepared.horizontal, 0);
    EXPECT_EQ(prepared.inset, 0);
}

}  // namespace
}  // namespace qel
