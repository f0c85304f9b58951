/*
 * Builds a layered figure from part indices and four colours, then animates and draws it. An
 * outfit becomes FigureParts through parts_of, which takes recoloured pictures from the shared
 * cache; advance moves the part clock and the walk phase, layers() turns both into an ordered list
 * of pictures with offsets, and _draw paints that list over a shadow. Textures are made on first
 * draw and kept by picture until the outfit changes or the figure is destroyed.
 */
#include "presentation/OriginalFigure.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/TextureRegistry.h"
#include "presentation/ClassicRecolour.h"
#include "presentation/OutfitPictures.h"
#include "ui/UiPictures.h"
#include "units/Outfit.h"

namespace qel {

namespace {

// Folds a missing key, a value that is not a whole number and one outside PART_MIN to PART_MAX
// into -1. The range is checked on 64 bits, before the narrowing to int could wrap a huge number
// into a valid index.
int part_index(const nlohmann::json& original, std::string_view part) {
    if (!original.is_object()) return -1;
    const auto it = original.find(std::string(part));
    if (it == original.end() || !it->is_number_integer()) return -1;
    const int64_t v = it->get<int64_t>();
    return v < Outfit::PART_MIN || v > Outfit::PART_MAX ? -1 : static_cast<int>(v);
}

// Alpha is forced to 255, so a translucent colour gives the same recolouring and the same cache
// key as its opaque twin.
Color8 bytes_of(Color c) {
    uint8_t b[4];
    c.to_rgba8(b);
    return {b[0], b[1], b[2], 255};
}

bool masks_mouth(int beard) {
    return std::find(Outfit::MASKS_MOUTH.begin(), Outfit::MASKS_MOUTH.end(), beard) != Outfit::MASKS_MOUTH.end();
}

// Looks in the cache first and recolours only on a miss. Absent art is stored too, as an entry
// with a null picture, so callers must test picture before using it.
const RecolourCache::Entry& entry_of(std::string_view part, int index, const OriginalFigure::Colours& colours,
                                     int frame) {
    RecolourCache& cache = OriginalFigure::cache();
    const std::string key(part);
    if (const RecolourCache::Entry* hit = cache.find(key, index, colours, frame)) return *hit;
    RecolourCache::Entry e;
    const OutfitPictures::Picture art = index < 0 ? nullptr : OutfitPictures::original_frame(part, index, frame);
    if (art && !art->empty()) {
        const ClassicRecolour::Palette palette{colours[0], colours[1], colours[2], colours[3]};
        auto out = std::make_shared<const Image>(ClassicRecolour::apply(*art, palette));
        e.below = RecolourCache::empty_rows_below(*out);
        e.picture = std::move(out);
    }
    return cache.put(key, index, colours, frame, std::move(e));
}

}  // namespace

OriginalFigure::Colours OriginalFigure::colours_of(Color primary, Color secondary, Color hair, Color skin) {
    return {bytes_of(primary), bytes_of(secondary), bytes_of(hair), bytes_of(skin)};
}

OriginalFigure::Colours OriginalFigure::colours_of(const nlohmann::json& outfit) {
    const Outfit o = Outfit::from_dict(outfit.is_object() ? outfit : nlohmann::json::object());
    return colours_of(o.primary_color, o.secondary_color, o.hair_color, o.skin_color);
}

RecolourCache& OriginalFigure::cache() {
    static RecolourCache c;
    return c;
}

FigureParts::Picture OriginalFigure::recoloured(std::string_view part, int index, const Colours& colours, int frame) {
    return entry_of(part, index, colours, frame).picture;
}

FigureParts OriginalFigure::parts_of(const nlohmann::json& original, const Colours& colours) {
    FigureParts out;
    out.robe_index = part_index(original, "robe");
    out.beard_index = part_index(original, "beard");
    for (std::string_view part : FigureParts::PIECES) {
        const int index = part_index(original, part);
        if (index < 0) continue;
        // This refers to an entry handed out by the cache, so what is needed from it is copied
        // before the loop over further frames can add more entries.
        const RecolourCache::Entry& e = entry_of(part, index, colours, 0);
        if (!e.picture) continue;
        const std::string key(part);
        out.pieces[key] = e.picture;
        out.below[key] = e.below;
        // Only parts with more than one frame get a list, and has_animated_parts relies on that to
        // tell whether the part clock matters.
        const int count = OutfitPictures::frame_count(part, index);
        if (count > 1) {
            std::vector<FigureParts::Picture> frames{e.picture};
            for (int f = 1; f < count; ++f) frames.push_back(recoloured(part, index, colours, f));
            out.frames[key] = std::move(frames);
        }
    }
    out.foot_back = recoloured("foot_back", 0, colours);
    out.foot_front = recoloured("foot_front", 0, colours);
    out.mouths.reserve(FigureParts::MOUTHS);
    // All mouths are prepared whatever the outfit says; the first of them stands in when no mouth
    // index is readable.
    for (int m = 0; m < FigureParts::MOUTHS; ++m) out.mouths.push_back(recoloured("mouth", m, colours));
    const int mouth = part_index(original, "mouth");
    out.mouth_chosen = mouth >= 0;
    out.mouth = out.mouth_chosen ? recoloured("mouth", mouth, colours) : out.mouths.front();
    return out;
}

OriginalFigure::OriginalFigure() : Control("OriginalFigure") {
    set_mouse_filter(MouseFilter::IGNORE);
    set_process(true);
}

OriginalFigure::~OriginalFigure() { _release_textures(); }

void OriginalFigure::set_zoom(double z) {
    // Zero, negative and non-finite zooms fall back to 2, and large ones stop at 64, so the
    // minimum size stays finite and positive.
    zoom = std::isfinite(z) && z > 0.0 ? std::min(z, 64.0) : 2.0;
    update_minimum_size();
    queue_redraw();
}

Vector2 OriginalFigure::_minimum_size() const {
    const float side = static_cast<float>(112.0 * zoom);
    return {side, side};
}

void OriginalFigure::show_outfit(const nlohmann::json& outfit) {
    // The record goes through network_dict before it is parsed, so colours and part indices are
    // both read from the cleaned form.
    const Outfit o = Outfit::from_dict(Outfit::network_dict(outfit.is_object() ? outfit : nlohmann::json::object()));
    nlohmann::json parts = nlohmann::json::object();
    for (const auto& [part, index] : o.original) parts[part] = index;
    if (parts.empty()) parts = Outfit::ORIGINAL_DEFAULT();
    set_outfit(parts, colours_of(o.primary_color, o.secondary_color, o.hair_color, o.skin_color));
}

void OriginalFigure::set_outfit(const nlohmann::json& original, const Colours& colours) {
    _parts = parts_of(original, colours);
    // The old textures belong to the previous outfit's pictures; the next draw makes new ones as
    // needed.
    _release_textures();
    queue_redraw();
}

// Feeds two separate clocks: animated parts run on even while the figure stands, the walk phase
// does not. The walk moves in fixed steps of 1 / FPS, so 0.05 seconds gives two steps, adds 0.8 to
// the phase and carries about 0.01 seconds over to the next call.
void OriginalFigure::advance(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds) || _parts.empty()) return;
    if (has_animated_parts()) {
        _anim_clock += seconds;
        queue_redraw();
    }
    if (!walking || standing) return;
    _steps += seconds;
    const double step = 1.0 / FPS;
    bool moved = false;
    while (_steps >= step) {
        _steps -= step;
        _phase += STEP;
        // The wrap subtracts 6.28 rather than resetting to zero: sixteen steps from 0 reach 6.4,
        // which becomes 0.12.
        if (_phase > PHASE_WRAP) _phase -= PHASE_WRAP;
        moved = true;
    }
    if (moved) queue_redraw();
}

// Swaps in the animation frame only if base is the first frame of that part's list; any other
// picture comes back unchanged.
FigureParts::Picture OriginalFigure::_current(std::string_view part, const FigureParts::Picture& base) const {
    const auto it = _parts.frames.find(part);
    if (!base || it == _parts.frames.end() || it->second.empty() || it->second.front() != base) return base;
    const int64_t n = static_cast<int64_t>(it->second.size());
    const int64_t k = static_cast<int64_t>(std::floor(_anim_clock * Outfit::ANIM_FPS)) % n;
    // The remainder keeps the sign of k, so a negative one is moved back into the list's range.
    return it->second[static_cast<size_t>(k < 0 ? k + n : k)];
}

// Returns the layers bottom first, so the order of the add calls is the drawing order. A missing
// picture adds no layer, feet are left out for ROBE_WITHOUT_FEET, and the mouth is left out under
// a beard that masks it.
std::vector<OriginalFigure::Layer> OriginalFigure::layers() const {
    std::vector<Layer> out;
    if (_parts.empty()) return out;
    const double f = standing ? 0.0 : _phase;
    const int c = static_cast<int>(std::trunc(std::cos(f) * 16.0));
    const int s = static_cast<int>(std::trunc(std::sin(f) * 16.0));
    const bool feet = _parts.robe_index != ROBE_WITHOUT_FEET;
    const bool mouth = !masks_mouth(_parts.beard_index);
    auto add = [&](std::string name, const FigureParts::Picture& pic, int x, int y) {
        if (!pic) return;
        // The frame is looked up before name is moved into the layer on the next line.
        FigureParts::Picture shown = _current(name, pic);
        out.push_back({std::move(name), std::move(shown), x, y});
    };
    auto piece = [&](std::string_view p) { return _parts.piece(p); };
    if (standing) {
        add("glove", piece("glove"), 8, 0);
        if (feet) add("foot_back", _parts.foot_back, 0, 0);
        add("robe", piece("robe"), 0, 0);
        add("head", piece("head"), 0, -16);
        add("necklace", piece("necklace"), 0, 0);
        add("beard", piece("beard"), 0, 0);
        if (mouth) add("mouth", _parts.mouth, 0, 0);
        add("hat", piece("hat"), 0, -16);
        add("earring", piece("earring"), 0, -16);
        if (feet) add("foot_front", _parts.foot_front, 0, 0);
        add("staff", piece("staff"), -8, 0);
        return out;
    }
    // Arithmetic shifts: halves and quarters round toward minus infinity.
    const int half_c = c >> 1, quarter_s = s >> 2;
    // At phase 0, c is 16 and s is 0: the glove sits at x 24 and the staff at x -24, foot_back is
    // lifted to y -18 and foot_front rests at y 2. Taking the smaller value with below_of stops
    // glove and staff from sinking further than the empty rows under their art.
    add("glove", piece("glove"), 16 + half_c, std::min(quarter_s, _parts.below_of("glove")));
    if (feet) add("foot_back", _parts.foot_back, s, (c > 0 ? -c : 0) - 2);
    add("robe", piece("robe"), 0, 0);
    add("head", piece("head"), 0, -24);
    add("necklace", piece("necklace"), 0, -8);
    add("beard", piece("beard"), 0, -8);
    if (mouth) add("mouth", _parts.mouth, 0, -8);
    add("hat", piece("hat"), 0, -24);
    add("earring", piece("earring"), 0, -24);
    if (feet) add("foot_front", _parts.foot_front, -s, (c < 0 ? c : 0) + 2);
    add("staff", piece("staff"), -16 - half_c, std::min(-quarter_s, _parts.below_of("staff")));
    return out;
}

// Centres a block of 64 by 88 art pixels and leaves its top 24 rows for layers with negative y. In
// a control of 224 by 224 at zoom 2 the origin is (48, 72).
Vector2 OriginalFigure::origin() const {
    const float z = static_cast<float>(zoom);
    return (size() - Vector2{64.0f * z, 88.0f * z}) / 2.0f + Vector2{0.0f, 24.0f * z};
}

TextureHandle OriginalFigure::_texture(const FigureParts::Picture& picture) {
    auto it = _textures.find(picture.get());
    // A handle the registry no longer accepts is replaced by a new texture made from the same
    // picture.
    if (it != _textures.end() && TextureRegistry::shared().is_valid(it->second.second)) return it->second.second;
    const TextureHandle t = TextureRegistry::shared().create(*picture);
    // The map holds the picture as well as the handle: its address is the key, and must not be
    // reused by another image while the entry lives.
    _textures[picture.get()] = {picture, t};
    return t;
}

void OriginalFigure::_release_textures() {
    for (auto& [key, held] : _textures) TextureRegistry::shared().release(held.second);
    _textures.clear();
}

void OriginalFigure::_draw(CanvasCommandList& canvas) {
    const std::vector<Layer> drawn = layers();
    if (drawn.empty()) return;
    const float z = static_cast<float>(zoom);
    const Vector2 o = origin();
    // Facing left flips x and shifts by the 64-pixel width, so art x 0 lands where x 64 would and
    // the figure stays in place.
    const Transform2D t = facing_left
                              ? Transform2D::translation(o + Vector2{64.0f * z, 0.0f}) * Transform2D::scaling({-z, z})
                              : Transform2D::translation(o) * Transform2D::scaling({z, z});
    canvas.set_transform(t);
    // The shadow is a 32-point ellipse centred on art pixel (32, 56), drawn before the layers so
    // that it lies under them.
    std::vector<Vector2> shadow;
    shadow.reserve(32);
    for (int i = 0; i < 32; ++i) {
        const double a = 2.0 * M_PI * i / 32.0;
        shadow.push_back(
            {static_cast<float>(32.0 + 32.0 * std::cos(a)), static_cast<float>(56.0 + 16.0 * std::sin(a))});
    }
    canvas.draw_colored_polygon(std::move(shadow), Color(0.0f, 0.0f, 0.0f, 0.5f));
    ShaderMaterial sharp;
    sharp.shader = UiPictures::shader(SHARP_BILINEAR);
    // Without a valid shader the layers are still drawn, with plain linear filtering; the material
    // is cleared below under the same condition.
    if (sharp.shader.valid()) canvas.set_material(sharp);
    TextureDrawOptions opts;
    opts.filter = TextureFilter::LINEAR;
    for (const Layer& l : drawn) {
        const TextureHandle tex = _texture(l.picture);
        canvas.draw_texture_rect(tex,
                                 {{static_cast<float>(l.x), static_cast<float>(l.y)},
                                  {static_cast<float>(l.picture->width()), static_cast<float>(l.picture->height())}},
                                 opts);
    }
    if (sharp.shader.valid()) canvas.clear_material();
    canvas.set_transform(Transform2D());
}

}  // namespace qel
