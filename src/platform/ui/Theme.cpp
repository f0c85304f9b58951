/*
 * Stores themed items in ordered maps, keyed by type and then by item name, along with type
 * variations and metadata. Setters create a type's entry on demand, while lookups go through
 * _find, which creates nothing, and return a pointer into the map or null. Lookups do not follow
 * variations; type_chain gives the names to query in turn. A separate process-wide slot shares
 * ownership of the project theme.
 */
#include "platform/ui/Theme.h"

#include "platform/log/Log.h"

namespace qel {

namespace {

template <typename Map>
auto* find_in(const Map& m, std::string_view key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

std::shared_ptr<const Theme>& project_slot() {
    static std::shared_ptr<const Theme> theme;
    return theme;
}

}  // namespace

// Looks the type up first, so a std::string key is built only for a new type. Map nodes do not
// move, so the reference survives later insertions.
Theme::TypeItems& Theme::_type(std::string_view type) {
    auto it = _types.find(type);
    if (it == _types.end()) it = _types.emplace(std::string(type), TypeItems{}).first;
    return it->second;
}

const Theme::TypeItems* Theme::_find(std::string_view type) const { return find_in(_types, type); }

void Theme::set_color(std::string_view name, std::string_view type, Color c) {
    _type(type).colors[std::string(name)] = c;
}
void Theme::set_constant(std::string_view name, std::string_view type, int value) {
    _type(type).constants[std::string(name)] = value;
}
void Theme::set_font(std::string_view name, std::string_view type, FontHandle font) {
    _type(type).fonts[std::string(name)] = font;
}
void Theme::set_font_size(std::string_view name, std::string_view type, int size) {
    _type(type).font_sizes[std::string(name)] = size;
}
void Theme::set_stylebox(std::string_view name, std::string_view type, StyleBoxRef box) {
    // A null box erases the entry instead of storing null, so a non-null result from stylebox()
    // leads to a real box. An unknown type is not created just to be left empty.
    if (!box) {
        if (auto it = _types.find(type); it != _types.end()) {
            auto& boxes = it->second.styleboxes;
            if (auto b = boxes.find(name); b != boxes.end()) boxes.erase(b);
        }
        return;
    }
    _type(type).styleboxes[std::string(name)] = std::move(box);
}

// The pointer leads into the map itself: setting the same colour again changes the value behind
// it, and it must not outlive the theme.
const Color* Theme::color(std::string_view name, std::string_view type) const {
    const TypeItems* t = _find(type);
    return t ? find_in(t->colors, name) : nullptr;
}
const int* Theme::constant(std::string_view name, std::string_view type) const {
    const TypeItems* t = _find(type);
    return t ? find_in(t->constants, name) : nullptr;
}
const FontHandle* Theme::font(std::string_view name, std::string_view type) const {
    const TypeItems* t = _find(type);
    return t ? find_in(t->fonts, name) : nullptr;
}
const int* Theme::font_size(std::string_view name, std::string_view type) const {
    const TypeItems* t = _find(type);
    return t ? find_in(t->font_sizes, name) : nullptr;
}
const StyleBoxRef* Theme::stylebox(std::string_view name, std::string_view type) const {
    const TypeItems* t = _find(type);
    return t ? find_in(t->styleboxes, name) : nullptr;
}

bool Theme::set_type_variation(std::string_view variation, std::string_view base) {
    if (variation.empty() || variation == base) {
        Log::warn("THEME ", "type variation '", variation, "' cannot be based on itself");
        return false;
    }
    if (base.empty()) {
        if (auto it = _variations.find(variation); it != _variations.end()) _variations.erase(it);
        return true;
    }
    // Walks up from the proposed base: with B based on A, basing A on B gives the chain B, A, and
    // the hit on A refuses it.
    for (const std::string& t : type_chain(base)) {
        if (t == variation) {
            Log::warn("THEME ", "type variation '", variation, "' on '", base, "' would loop");
            return false;
        }
    }
    _variations[std::string(variation)] = std::string(base);
    return true;
}

// The view refers to the stored string, so changing or removing this variation invalidates it. The
// names in type_chain are copies and are not affected.
std::string_view Theme::variation_base(std::string_view type) const {
    const std::string* base = find_in(_variations, type);
    return base ? std::string_view(*base) : std::string_view();
}

std::vector<std::string> Theme::type_chain(std::string_view type) const {
    std::vector<std::string> chain;
    std::string_view t = type;
    // The type itself counts towards the limit, so a chain holds at most 16 names: the type and 15
    // bases.
    for (int depth = 0; !t.empty() && depth < MAX_VARIATION_DEPTH; ++depth) {
        chain.emplace_back(t);
        t = variation_base(t);
    }
    return chain;
}

const nlohmann::json& Theme::meta(std::string_view key) const {
    // A missing key yields this shared null, so the reference is valid either way; has_meta tells
    // an absent key from a stored null.
    static const nlohmann::json null_value;
    auto it = _meta.find(key);
    return it == _meta.end() ? null_value : *it;
}

bool Theme::has_meta(std::string_view key) const { return _meta.contains(key); }

void Theme::for_each_stylebox(
    const std::function<void(const std::string&, const std::string&, const StyleBoxRef&)>& fn) const {
    // fn runs in the middle of the map walk, so it must not erase the style box it is visiting.
    for (const auto& [type, items] : _types)
        for (const auto& [name, box] : items.styleboxes) fn(type, name, box);
}

void Theme::for_each_font_size(const std::function<void(const std::string&, const std::string&, int)>& fn) const {
    for (const auto& [type, items] : _types)
        for (const auto& [name, size] : items.font_sizes) fn(type, name, size);
}

std::vector<std::string> Theme::stylebox_names(std::string_view type) const {
    std::vector<std::string> names;
    if (const TypeItems* t = _find(type))
        for (const auto& [name, box] : t->styleboxes) names.push_back(name);
    return names;
}

std::vector<std::string> Theme::types() const {
    std::vector<std::string> out;
    for (const auto& [type, items] : _types) out.push_back(type);
    return out;
}

void Theme::set_project_theme(std::shared_ptr<const Theme> theme) { project_slot() = std::move(theme); }
// The pointer carries no ownership: replacing the project theme may destroy what it points to.
const Theme* Theme::project_theme() { return project_slot().get(); }

}  // namespace qel
