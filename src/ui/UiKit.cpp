/*
 * Supplies fonts, scaled text sizes, book colours and version texts to the code that builds
 * widgets. Results that take work to get are kept in the one UiKitCache, filled on first request
 * and emptied by reset_caches. A text size passes from the stored setting through read_scale and
 * the cached scale to fs or chat_fs, and scale_theme applies fs to a whole theme. Version texts
 * start from version, which takes the build stamp through version_from_stamp, and the functions
 * ending in _for only word the result.
 */
#include "ui/UiKit.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/gfx/FontRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/text/GlyphAtlas.h"
#include "platform/gfx/text/TtfFace.h"
#include "platform/io/Files.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "ui/UiColour.h"
#include "ui/UiKitCache.h"
#include "ui/UiSettings.h"

namespace qel {

UiKitCache& UiKitCache::get() {
    static UiKitCache cache;
    return cache;
}

namespace {

// A setting that gives no number counts as 1.0, and a number outside the range is pulled in, so a
// stored 3.0 reads as 2.0.
double read_scale(const char* key) {
    const auto v = UiSettings::real(key, 1.0);
    if (!v) return 1.0;
    return std::clamp(*v, UiKit::SCALE_MIN, UiKit::SCALE_MAX);
}

void write_scale(std::optional<double>& cached, const char* key, double v) {
    // Refused before the cache or the settings are touched, so the previous scale stays in force.
    if (!std::isfinite(v)) {
        Log::warn("UI ", "refusing a text scale that is not a number for ", key);
        return;
    }
    // The cache takes the new value directly, so the next fs or chat_fs uses it without reading
    // the settings again.
    cached = v;
    UiSettings::write([&](ConfigFile& cfg) { cfg.set_real(UiSettings::UI, key, v); });
}

// Halves round away from zero: 15 px at 1.5 is 22.5 and becomes 23.
int scaled(int px, double scale) { return static_cast<int>(std::round(px * scale)); }

// Whether a packaged display font file opens as TrueType at both sizes.
bool display_font_opens(const std::string& path) {
    if (path.empty()) return false;
    // The trial uses its own registry and atlas, which go when the function returns, and not the
    // shared ones.
    TextureRegistry scratch;
    GlyphAtlas atlas(scratch);
    return TtfFace::open(path, UiKit::DISPLAY_1X, atlas) && TtfFace::open(path, UiKit::DISPLAY_2X, atlas);
}

}  // namespace

FontHandle UiKit::body_font() {
    auto& c = UiKitCache::get();
    // A handle that is already valid is reused, so the font is added to the shared registry once
    // until reset_caches.
    if (!c.body.valid()) c.body = FontRegistry::shared().add({FontKind::SYSTEM, BODY_FAMILIES});
    return c.body;
}

FontHandle UiKit::bold_font() {
    auto& c = UiKitCache::get();
    if (!c.bold.valid())
        c.bold = FontRegistry::shared().add({FontKind::SYSTEM, std::string(BODY_FAMILIES) + ":" + std::to_string(BOLD_WEIGHT)});
    return c.bold;
}

FontHandle UiKit::display_font() {
    auto& c = UiKitCache::get();
    if (c.display.valid()) return c.display;
    const std::string path = UserPaths::resolve(DISPLAY_FONT).string();
    if (display_font_opens(path)) {
        c.display = FontRegistry::shared().add({FontKind::TTF_FILE, path});
    } else {
        Log::warn("UI ", "display font ", DISPLAY_FONT, " does not load; the bold font stands in");
        c.display = bold_font();
    }
    return c.display;
}

// Picks one of the two fixed sizes: a request for 39 gives 26, a request for 40 gives 53.
int UiKit::display_size(int size_px) { return size_px >= 40 ? DISPLAY_2X : DISPLAY_1X; }

double UiKit::text_scale() {
    auto& c = UiKitCache::get();
    if (!c.text_scale) c.text_scale = read_scale("text_size");
    return *c.text_scale;
}

double UiKit::chat_scale() {
    auto& c = UiKitCache::get();
    if (!c.chat_scale) c.chat_scale = read_scale("chat_text_size");
    return *c.chat_scale;
}

void UiKit::set_text_scale(double v) { write_scale(UiKitCache::get().text_scale, "text_size", v); }
void UiKit::set_chat_scale(double v) { write_scale(UiKitCache::get().chat_scale, "chat_text_size", v); }

int UiKit::fs(int px) { return scaled(px, text_scale()); }
int UiKit::chat_fs(int px) { return scaled(px, chat_scale()); }

void UiKit::scale_theme(Theme* theme) {
    if (!theme) return;
    // The first call stores the unscaled sizes in the theme itself and later calls scale from
    // those. Without this the scales would multiply: a size of 20 goes to 30 at 1.5 and must
    // return to 20 at 1.0.
    if (!theme->meta("_base_sizes").is_object()) {
        nlohmann::json base = nlohmann::json::object();
        base["_default"] = theme->default_font_size();
        theme->for_each_font_size([&](const std::string& type, const std::string& name, int size) {
            base[type + "/" + name] = size;
        });
        theme->set_meta("_base_sizes", std::move(base));
    }
    const nlohmann::json& base = theme->meta("_base_sizes");
    const int base_default = base.value("_default", 0);
    if (base_default > 0) theme->set_default_font_size(fs(base_default));
    for (const auto& [key, value] : base.items()) {
        if (key == "_default" || !value.is_number_integer()) continue;
        const auto slash = key.find('/');
        if (slash == std::string::npos) continue;
        const int size = value.get<int>();
        // Entries at the two display sizes keep them at every text scale. The test looks at the
        // number alone, not at the font.
        if (size == DISPLAY_1X || size == DISPLAY_2X) continue;
        // The key was stored as type/name, while set_font_size takes the name first.
        theme->set_font_size(key.substr(slash + 1), key.substr(0, slash), fs(size));
    }
}

int UiKit::book_of_spell(int spell_id) { return BookColours::book_of_spell(spell_id); }

Color UiKit::book_colour(int book) {
    if (book < 0 || book >= static_cast<int>(BOOK_COLOURS.size())) return ELEMENT_FALLBACK;
    const BookColour& b = BOOK_COLOURS[static_cast<size_t>(book)];
    return Color::from_rgba8(b.r, b.g, b.b);
}

Color UiKit::element_colour(int spell_id, Color fallback) {
    const int book = book_of_spell(spell_id);
    // Only a negative book uses the caller's fallback; a book past the end of the table gets
    // ELEMENT_FALLBACK from book_colour.
    return book >= 0 ? book_colour(book) : fallback;
}

std::string UiKit::version_from_stamp(std::string_view text) {
    if (text.size() > MAX_STAMP_BYTES) {
        Log::warn("UI ", "build stamp is too large");
        return "";
    }
    // With exceptions turned off, malformed text parses to a discarded value, which the object
    // test below also rejects.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::warn("UI ", "build stamp is not a JSON object");
        return "";
    }
    const auto it = json.find("version");
    if (it == json.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_null()) return "";
    // Other kinds of value are returned as their JSON text, so the number 12 gives "12".
    return it->dump();
}

const std::string& UiKit::version() {
    auto& c = UiKitCache::get();
    if (c.version) return *c.version;
    std::string v = "dev";
#ifdef QEL_EXPORTED_PACKAGE
    // An exported build starts from an empty version, so each failure below leaves "" and never
    // "dev".
    v.clear();
    const auto path = UserPaths::resolve(BUILD_STAMP);
    if (path.empty()) {
        Log::warn("UI ", "no build stamp ", BUILD_STAMP);
    } else if (auto text = Files::read(path, MAX_STAMP_BYTES)) {
        v = version_from_stamp(*text);
    } else {
        Log::warn("UI ", "build stamp unreadable or too large");
    }
#endif
    // Even an empty result is cached, so a failed read is not repeated. The returned reference
    // points into the cache and must not be held across reset_caches.
    c.version = v;
    return *c.version;
}

std::string UiKit::version_text_for(const std::string& v) {
    if (v == "dev") return "Qel - development build";
    if (!v.empty()) return "Qel " + v;
    return "Qel";
}

std::string UiKit::version_mismatch_for(const std::string& v) {
    std::string out = "That game is on a different version of Qel - everyone needs the same version to play together.";
    if (!v.empty() && v != "dev") out += " You have Qel " + v + ".";
    return out;
}

std::string UiKit::version_text() { return version_text_for(version()); }
std::string UiKit::version_mismatch() { return version_mismatch_for(version()); }

Color UiKit::darken(Color c, float k) { return UiColour::darken(c, k); }
Color UiKit::lighten(Color c, float k) { return UiColour::lighten(c, k); }
Color UiKit::blend(Color a, Color b, float t) { return UiColour::blend(a, b, t); }
double UiKit::luminance(Color c) { return UiColour::luminance(c); }

void UiKit::reset_caches() {
    auto& c = UiKitCache::get();
    // The window is attached from outside and cannot be read back from settings. If it were lost
    // here, the window mode calls would do nothing until the next attach_window.
    GlWindow* window = c.window;
    c = UiKitCache{};
    c.window = window;
}

}  // namespace qel
