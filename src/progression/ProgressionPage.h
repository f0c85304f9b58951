#pragma once
// A player's progression as the profile card and the ranked tab show it: the
// league title, the prestige level, and a bar of the experience gained since
// the level began against what the next level asks; at the top level the bar
// is full and reads "Max prestige".

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/VBoxContainer.h"

namespace qel {

class ProgressBar;

class ProgressionPage : public VBoxContainer {
public:
    static constexpr const char* MAX_TEXT = "Max prestige";

    struct Progress {
        int level = 1;
        int64_t into = 0;  // xp since the level began
        int64_t span = 0;  // xp from this level to the next; 0 at the top
        bool maxed = false;
    };
    static Progress of_xp(int64_t xp);
    // "120 / 150 xp", or "Max prestige".
    static std::string xp_text(const Progress& p);

    explicit ProgressionPage(const nlohmann::json& profile);

    const Progress& progress() const { return _progress; }
    ProgressBar* bar() const { return _bar; }

private:
    Progress _progress;
    ProgressBar* _bar = nullptr;
};

}  // namespace qel
