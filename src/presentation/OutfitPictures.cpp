/*
 * Loads the picture files of outfit pieces and blends them in layers into one image.
 * `original_picture` asks `original_frame` for each layer's piece, which wraps the frame number by
 * `frame_count` and reads the file through `_load`. Files, frame counts and finished pictures are
 * cached for the whole process until `reset_caches`.
 */
#include "presentation/OutfitPictures.h"

#include <algorithm>

#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"

namespace qel {

namespace {

struct Caches {
    std::map<std::string, OutfitPictures::Picture, std::less<>> files;
    std::map<std::string, int, std::less<>> counts;
    std::map<std::string, OutfitPictures::Picture, std::less<>> composed;
};

Caches& caches() {
    static Caches c;
    return c;
}

// Frame 0 has no suffix: index 3 gives "3.png" for frame 0 and "3_f2.png" for frame 2.
std::string piece_path(std::string_view part, int index, int frame) {
    std::string p = std::string(Outfit::ORIGINAL_DIR) + std::string(part) + "/" + std::to_string(index);
    if (frame > 0) p += "_f" + std::to_string(frame);
    return p + ".png";
}

// Straight-alpha "over" in whole numbers.
void blend_over(Image& dst, const Image& src, int ox, int oy) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const Color8 s = src.get_pixel(x, y);
            if (s.a == 0 || !dst.in_bounds(ox + x, oy + y)) continue;
            const Color8 d = dst.get_pixel(ox + x, oy + y);
            // Source alpha 128 over an opaque pixel gives da = 127 and oa = 255, so a channel of
            // 200 over 100 becomes 150. Transparent source pixels were skipped above, so `oa` is
            // at least 1 and the division is defined.
            const int sa = s.a, da = d.a * (255 - sa) / 255, oa = sa + da;
            auto ch = [&](int sc, int dc) { return static_cast<uint8_t>((sc * sa + dc * da + oa / 2) / oa); };
            dst.set_pixel(ox + x, oy + y, Color8{ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), static_cast<uint8_t>(oa)});
        }
}

}  // namespace

OutfitPictures::Picture OutfitPictures::_load(const std::string& content_path) {
    Caches& c = caches();
    if (auto it = c.files.find(content_path); it != c.files.end()) return it->second;
    Picture pic;
    const auto file = UserPaths::resolve(content_path);
    if (!file.empty()) {
        ImageLimits limits;
        limits.max_width = MAX_SIDE;
        limits.max_height = MAX_SIDE;
        Image img = ImageIO::load(file.string(), limits);
        if (!img.empty()) pic = std::make_shared<const Image>(std::move(img));
    }
    // A missing or unreadable file is stored as null, so it is not tried again until
    // `reset_caches`.
    c.files.emplace(content_path, pic);
    return pic;
}

OutfitPictures::Picture OutfitPictures::original_texture(std::string_view part, int index) {
    if (index < 0) return nullptr;
    return _load(piece_path(part, index, 0));
}

int OutfitPictures::frame_count(std::string_view part, int index) {
    if (index < 0) return 1;
    const std::string key = std::string(part) + "/" + std::to_string(index);
    Caches& c = caches();
    if (auto it = c.counts.find(key); it != c.counts.end()) return it->second;
    // The base picture counts as one frame even if its file is missing. Counting stops at the
    // first gap: with _f1, _f2 and _f4 present the result is 3.
    int n = 1;
    while (n < MAX_FRAMES && !UserPaths::resolve(piece_path(part, index, n)).empty()) ++n;
    c.counts.emplace(key, n);
    return n;
}

OutfitPictures::Picture OutfitPictures::original_frame(std::string_view part, int index, int frame) {
    if (index < 0) return nullptr;
    const int n = frame_count(part, index);
    // Adding `n` before the second remainder keeps negative frames in range: with 3 frames, -1
    // gives 2 and 7 gives 1.
    const int k = ((frame % n) + n) % n;
    if (k == 0) return original_texture(part, index);
    // `frame_count` only checks that the file resolves, so a frame may still fail to decode; the
    // base picture then stands in.
    if (Picture p = _load(piece_path(part, index, k))) return p;
    return original_texture(part, index);
}

// All layers get the same frame number; `original_frame` later wraps it by each piece's own count,
// so pieces of different lengths can be combined.
std::vector<OutfitPictures::FramedLayer> OutfitPictures::framed(const std::vector<Outfit::Layer>& layers, int frame) {
    std::vector<FramedLayer> out;
    for (const Outfit::Layer& l : layers) out.push_back({l, frame});
    return out;
}

nlohmann::json OutfitPictures::parts_of(const Outfit& outfit) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [part, index] : outfit.original) j[part] = index;
    return j;
}

// Draws the layers in the given order, later ones on top, each shifted only downwards by its `y`.
// Missing pieces are left out; if none can be drawn the result is null.
OutfitPictures::Picture OutfitPictures::original_picture(const std::vector<FramedLayer>& layers, bool crop) {
    std::string key;
    // The key holds everything that affects the image, layer order and cropping included. A new
    // input to the drawing must be added here, or calls that differ in it would share one picture.
    for (const FramedLayer& l : layers)
        key += l.layer.part + "," + std::to_string(l.layer.index) + "," + std::to_string(l.layer.y) + "," +
               std::to_string(l.frame) + ";";
    key += crop ? "1" : "0";
    Caches& c = caches();
    if (auto it = c.composed.find(key); it != c.composed.end()) return it->second;
    Image canvas(CANVAS_W, CANVAS_H);
    bool drew = false;
    for (const FramedLayer& l : layers) {
        const Picture p = original_frame(l.layer.part, l.layer.index, l.frame);
        if (!p) continue;
        blend_over(canvas, *p, 0, l.layer.y);
        drew = true;
    }
    if (!drew) return nullptr;
    if (crop) {
        // The box starts inside out, so the first visible pixel sets all four edges; `x1` still at
        // -1 afterwards means that nothing visible was drawn.
        int x0 = CANVAS_W, y0 = CANVAS_H, x1 = -1, y1 = -1;
        for (int y = 0; y < CANVAS_H; ++y)
            for (int x = 0; x < CANVAS_W; ++x)
                if (canvas.get_pixel(x, y).a > 0) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0) return nullptr;
        const int ex = 2 * (x0 / 2), ey = 2 * (y0 / 2);
        const int ew = 2 * ((x1 - x0 + 1 + 1) / 2), eh = 2 * ((y1 - y0 + 1 + 1) / 2);
        Image out(ew, eh);
        for (int y = 0; y < eh; ++y)
            for (int x = 0; x < ew; ++x) out.set_pixel(x, y, canvas.get_pixel(ex + x, ey + y));
        canvas = std::move(out);
    }
    Picture pic = std::make_shared<const Image>(std::move(canvas));
    c.composed.emplace(key, pic);
    return pic;
}

OutfitPictures::Picture OutfitPictures::head_picture(const nlohmann::json& original, int mouth) {
    return original_picture(framed(Outfit::head_layers(original, mouth)), true);
}

// Pictures already handed out stay valid, as their holders share ownership; later calls read the
// files again.
void OutfitPictures::reset_caches() { caches() = Caches{}; }

}  // namespace qel
