#pragma once
// A theme: named colours, constants, fonts, font sizes and style boxes per
// widget type, a default font and size, named type variations and free
// metadata. A control looks its items up through its own overrides, then the
// themes of itself and its ancestors, then the project theme, then the
// built-in default theme.
//
// A type variation names a base type ("HeaderLabel" based on "Label"): a
// lookup for the variation that finds nothing falls back to its base, within
// the same theme.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/ui/StyleBox.h"

namespace qel {

class Theme {
public:
    static constexpr int MAX_VARIATION_DEPTH = 16;

    void set_default_font(FontHandle font) { _default_font = font; }
    FontHandle default_font() const { return _default_font; }
    bool has_default_font() const { return _default_font.valid(); }
    // 0 leaves it unset.
    void set_default_font_size(int size) { _default_font_size = size > 0 ? size : 0; }
    int default_font_size() const { return _default_font_size; }

    void set_color(std::string_view name, std::string_view type, Color c);
    void set_constant(std::string_view name, std::string_view type, int value);
    void set_font(std::string_view name, std::string_view type, FontHandle font);
    void set_font_size(std::string_view name, std::string_view type, int size);
    void set_stylebox(std::string_view name, std::string_view type, StyleBoxRef box);

    // Exact lookups in this theme for one type (no variation fallback).
    const Color* color(std::string_view name, std::string_view type) const;
    const int* constant(std::string_view name, std::string_view type) const;
    const FontHandle* font(std::string_view name, std::string_view type) const;
    const int* font_size(std::string_view name, std::string_view type) const;
    const StyleBoxRef* stylebox(std::string_view name, std::string_view type) const;

    // A variation refuses itself as its own base and bases that would loop.
    bool set_type_variation(std::string_view variation, std::string_view base);
    // The base of a variation, "" for a plain type.
    std::string_view variation_base(std::string_view type) const;
    // The type followed by its bases, nearest first.
    std::vector<std::string> type_chain(std::string_view type) const;

    void set_meta(const std::string& key, nlohmann::json value) { _meta[key] = std::move(value); }
    const nlohmann::json& meta(std::string_view key) const;
    bool has_meta(std::string_view key) const;

    // Every style box, by type then name (ordered by name).
    void for_each_stylebox(const std::function<void(const std::string& type, const std::string& name,
                                                    const StyleBoxRef& box)>& fn) const;
    std::vector<std::string> stylebox_names(std::string_view type) const;
    // Every font size entry, by type then name (for rescaling a theme).
    void for_each_font_size(const std::function<void(const std::string& type, const std::string& name, int size)>& fn) const;
    std::vector<std::string> types() const;

    // The project theme, consulted after every theme of the tree (null: none).
    static void set_project_theme(std::shared_ptr<const Theme> theme);
    static const Theme* project_theme();

private:
    template <typename T>
    using Table = std::map<std::string, T, std::less<>>;
    struct TypeItems {
        Table<Color> colors;
        Table<int> constants;
        Table<FontHandle> fonts;
        Table<int> font_sizes;
        Table<StyleBoxRef> styleboxes;
    };
    TypeItems& _type(std::string_view type);
    const TypeItems* _find(std::string_view type) const;

    Table<TypeItems> _types;
    Table<std::string> _variations;
    nlohmann::json _meta = nlohmann::json::object();
    FontHandle _default_font;
    int _default_font_size = 0;
};

using ThemeRef = std::shared_ptr<const Theme>;

}  // namespace qel
