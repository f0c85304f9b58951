#pragma once
// The spellbook editor page: up to 16 spells for the saved spellbook. It
// holds the spellbook and its rules (take and drop single spells, a whole
// book, clear, named presets); the drawn view shows everything and reports
// clicks back as hot-spot records. Every change is saved at once through
// Loadout, after which `saved` is emitted; messages go to `status`.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Loadout.h"
#include "platform/scene/Signal.h"

namespace qel {

class SpellbookPage {
public:
    static constexpr int MAX_LOADOUT = Loadout::MAX;
    static constexpr const char* DESCRIPTIONS = "Spells/classic_descriptions.json";
    static constexpr size_t MAX_DESCRIPTIONS_BYTES = size_t{4} << 20;
    static constexpr const char* RULES_HINT =
        "a level 2 spell needs its level 1, a level 3 needs five spells of its book.";
    static const std::vector<std::string>& book_names();
    // Ring slot 72 (Overlight's first) shows spell 135.
    static const std::map<int, int>& slot_aliases();

    SpellbookPage();

    // Reads the catalogue and the saved spellbook, selects Arcane and prunes.
    void open();

    // --- what the view reads ---------------------------------------------------------
    std::map<std::string, SpellList> book_spells;
    std::string current_book = "Arcane";
    SpellList loadout;
    std::string status;
    bool show_staff = false;
    bool arcane_on = false;

    std::vector<SpellPtr> ring_spells(int book) const;
    std::vector<int> visible_books() const;
    std::string classic_description(int id);
    int _book_index();
    std::string _why_blocked(const SpellPtr& spell) const;
    bool _is_in_loadout(const SpellPtr& spell) const;
    SpellPtr spell_by_id(int id) const;
    // The view's click report.
    void _click(const nlohmann::json& hot);

    // --- presets ----------------------------------------------------------------------
    void use_preset(const std::string& name);
    void delete_preset(const std::string& name);
    // "" on success, else the text to show.
    std::string save_preset(const std::string& name);
    // Opens the presets dialog (the screen's; none headless).
    std::function<void()> open_presets;
    // Plays a book's selection sound when it is selected (none headless).
    std::function<void(int book)> play_book;
    // Flips the staff switch (stored through StaffMode by default).
    std::function<bool(bool on)> store_arcane;

    Signal<> saved;

private:
    void _toggle(const SpellPtr& spell);
    void _drop(const SpellPtr& spell);
    void _fill_book();
    SpellList _prune();
    void _save();
    std::string _names(const SpellList& spells) const;

    std::map<int, SpellPtr> _by_id;
    std::optional<nlohmann::json> _descriptions;
};

}  // namespace qel
