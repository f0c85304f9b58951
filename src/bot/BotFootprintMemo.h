#pragma once
// The last few answers of one footprint test at whole pixels, kept for one
// flight over unchanging rock: a bomb that rolls or comes to rest asks about
// the same pixel with the same footprint step after step. Only answers that
// read the rock alone may be kept (nearby bodies move between flights).

#include <array>
#include <cstddef>

#include "bot/BotFootprint.h"

namespace qel {

template <class Answer>
class BotFootprintMemo {
public:
    const Answer* find(const BotFootprint::Pixels* pixels, int x, int y) const {
        for (const Entry& e : _entries)
            if (e.pixels == pixels && e.x == x && e.y == y) return &e.answer;
        return nullptr;
    }
    void keep(const BotFootprint::Pixels* pixels, int x, int y, const Answer& answer) {
        _entries[_next] = {pixels, x, y, answer};
        _next = (_next + 1) % _entries.size();
    }

private:
    struct Entry {
        const BotFootprint::Pixels* pixels = nullptr;
        int x = 0;
        int y = 0;
        Answer answer{};
    };
    std::array<Entry, 4> _entries{};
    size_t _next = 0;
};

}  // namespace qel
