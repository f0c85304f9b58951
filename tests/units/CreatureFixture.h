#pragma once
// Minions on small arenas for the minion tests: summon records made in
// code, a content folder in memory, and the shore arena (ground left of
// x = 120, the sea beyond; surface 208, floor 240).

#include <map>
#include <memory>
#include <string>

#include "core/ContentDir.h"
#include "core/WaterRules.h"
#include "support/MinionMatch.h"
#include "units/UnitFixture.h"

namespace qel::test {

inline SpellPtr minion_spell(std::string name, int type, int hp = 60, int size = 32) {
    auto s = std::make_shared<Spell>();
    s->spell_name = std::move(name);
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_hp = hp;
    s->creature_size = size;
    return s;
}

inline SpellPtr plain_spell(int id, std::string name = "Spell") {
    auto s = std::make_shared<Spell>();
    s->spell_id = id;
    s->spell_name = std::move(name);
    return s;
}

// Twelve spells of one book: the book's familiar is fielded.
inline SpellList whole_book(int first) {
    SpellList out;
    for (int id = first; id < first + 12; ++id) out.push_back(plain_spell(id));
    return out;
}

class MemoryContent : public ContentDir {
public:
    std::map<std::string, std::string, std::less<>> files_by_path;
    std::vector<std::string> files(std::string_view, std::string_view = "") const override { return {}; }
    std::vector<std::string> dirs(std::string_view) const override { return {}; }
    bool exists(std::string_view path) const override { return files_by_path.find(path) != files_by_path.end(); }
    std::optional<std::string> read(std::string_view path, size_t max_bytes) const override {
        auto it = files_by_path.find(path);
        if (it == files_by_path.end() || it->second.size() > max_bytes) return std::nullopt;
        return it->second;
    }
};

inline std::shared_ptr<Image> shore() {
    auto img = std::make_shared<Image>(600, 240);
    for (int x = 0; x < 120; ++x)
        for (int y = 150; y < 240; ++y) img->set_pixel(x, y, Color8{90, 140, 60, 255});
    return img;
}

inline void white_ice_sheet() {
    Image sheet(160, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 160; ++x) sheet.set_pixel(x, y, Color8{200, 220, 255, 255});
    WaterRules::set_ice_sheet(sheet);
}

// A match with one wendrel far left and its turn given.
struct MinionWorld {
    explicit MinionWorld(std::shared_ptr<Image> picture = flat_arena(400, 300, 200), SpellList book = {})
        : m(std::move(picture), 7) {
        m.add_player(Vec2{20.0f, 0.0f}, std::move(book));
        m.give_control(0);
    }
    Creature* make(const SpellPtr& s, Vec2 at) { return m.summon(s, 0, at); }
    void run(int n, const nlohmann::json& sample = idle()) {
        for (int i = 0; i < n; ++i) m.tick(sample);
    }
    void settle(Creature* c, int limit = 600) {
        for (int i = 0; i < limit && !(c->mover && c->mover->on_ground && i > 2); ++i) m.tick(idle());
    }
    MinionMatch m;
};

}  // namespace qel::test
