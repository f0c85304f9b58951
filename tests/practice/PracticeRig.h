#pragma once
// A headless lesson or sandbox match: the shipped content, the combat side,
// the practice rules installed, a flat arena and a scripted seat sample that
// also takes the commands the rules queue.

#include <filesystem>
#include <memory>

#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "practice/PracticeInstall.h"
#include "practice/Sandbox.h"
#include "practice/Tutorial.h"
#include "spells/SpellBehaviours.h"
#include "rules/StandardRules.h"

namespace qel::test {

inline void use_shipped_content() {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
    Loadout::reset_catalog();
    SpellBehaviours::register_all();
    PracticeInstall::install();
}

struct PracticeRig {
    std::unique_ptr<MatchRig> rig;
    std::shared_ptr<MatchCombat> combat;
    std::vector<std::string> queued;

    explicit PracticeRig(nlohmann::json settings, std::shared_ptr<Image> arena = flat_land(1920, 960, 700),
                         const nlohmann::json& loadout = nullptr) {
        use_shipped_content();
        rig = std::make_unique<MatchRig>(
            StandardRules::build(), std::move(settings), std::move(arena),
            [this](Game& g) {
                change_ports(g, [&](MatchPorts& p) {
                    p.queue_command = [this](const std::string& name, std::vector<double>) {
                        queued.push_back(name);
                        rig->script.push_front(with_command(name));
                    };
                });
            },
            test::assembled(&combat));
        if (!loadout.is_null()) rig->reg.set_meta(Game::PLAYER_LOADOUT, loadout);
    }
    Game& g() { return *rig->game; }
    void tick(int n = 1) { rig->tick(n); }
    Tutorial* lesson() { return dynamic_cast<Tutorial*>(g().practice); }
    Sandbox* sandbox() { return dynamic_cast<Sandbox*>(g().practice); }
    // Starts the match and runs until the practice rules have begun.
    bool begin(int limit = 600) {
        if (!rig->start()) return false;
        for (int i = 0; i < limit; ++i) {
            tick();
            if ((lesson() && lesson()->begun) || (sandbox() && sandbox()->begun)) return true;
        }
        return false;
    }
    int until(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (done()) return i;
        }
        return -1;
    }
    void play(nlohmann::json sample) { rig->script.push_back(std::move(sample)); }
};

// Flat land with a pit down to the water between x 1200 and 1300.
inline std::shared_ptr<Image> pit_land() {
    auto img = flat_land(1920, 960, 700);
    for (int x = 1200; x < 1300; ++x)
        for (int y = 0; y < 960; ++y) img->set_pixel(x, y, Color8{0, 0, 0, 0});
    return img;
}

inline PracticeRig lesson_rig(int n, std::shared_ptr<Image> arena = flat_land(1920, 960, 700)) {
    use_shipped_content();
    return PracticeRig(Tutorial::settings_for(n), std::move(arena), Tutorial::loadout_paths(n));
}

}  // namespace qel::test
