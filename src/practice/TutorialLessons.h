#pragma once
// The seven lessons: their rows (arena, spells, the player's start, the three
// units fielded for the second seat) and the instruction lines they show.

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

struct LessonUnit {
    int x = 0;
    bool cyclops = false;
};

struct LessonRow {
    std::string_view title;
    int seed = 0;
    int width = 0;  // 0: the classic size
    int height = 0;
    std::vector<int> spells;
    int x = 0;
    std::array<LessonUnit, 3> units;
    bool move = false;
    bool combat = false;
    int clock = 0;  // turn time in seconds; 0: no turn clock
};

class TutorialLessons {
public:
    static constexpr int COUNT = 7;
    static constexpr int LAST = COUNT - 1;
    static constexpr int TEXT_COUNT = 51;
    static constexpr const char* MAP = "Grassy Hills";

    static const LessonRow& row(int n);  // n clamped to 0..LAST
    static int clamp(int n) { return n < 0 ? 0 : (n > LAST ? LAST : n); }
    // Instruction line `key` (0..50); "" outside.
    static std::string_view text(int key);
};

}  // namespace qel
