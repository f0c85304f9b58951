/*
 * Draws a transformed unit in one of two ways, chosen anew in each step(): beating wings when the
 * classic look is on and the first wing picture is there, otherwise one frame of a sheet. The
 * sheet is loaded on first need by _load_sheet(), which cuts it with frame_rects(); step() then
 * advances a clock by the visual's fps to pick the frame. Each way hides the other's sprite before
 * showing its own. Losing the unit or its visual hides both.
 */
#include "presentation/TransformPicture.h"

#include <algorithm>
#include <cmath>

#include "core/PixelMover.h"
#include "platform/gfx/SpriteNode.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "units/Player.h"

namespace qel {

namespace {
// Transformation sheets hold a handful of frames.
constexpr int MAX_SHEET_SIDE = 4096;
}  // namespace

std::vector<TransformPicture::Frame> TransformPicture::frame_rects(const Image* sheet, int width, int frames) {
    std::vector<Frame> even;
    if (frames <= 0) return even;
    const int w = width / frames;
    // Integer width drops the remainder: 100 columns in 3 frames give 33 each at 0, 33 and 66, and
    // the last column belongs to no frame.
    for (int i = 0; i < frames; ++i) even.push_back({i * w, w});
    if (!sheet || sheet->empty()) return even;
    // Runs of occupied columns.
    std::vector<std::pair<int, int>> runs;  // first column, width
    int start = -1;
    // Runs one column past the sheet. That extra column is never occupied, so it closes a run that
    // touches the right edge.
    for (int x = 0; x <= sheet->width(); ++x) {
        bool occupied = false;
        if (x < sheet->width())
            for (int y = 0; y < sheet->height() && !occupied; ++y)
                occupied = sheet->get_pixel(x, y).a >= OCCUPIED_ALPHA;
        if (occupied && start < 0) start = x;
        if (!occupied && start >= 0) {
            runs.emplace_back(start, x - start);
            start = -1;
        }
    }
    // Touching figures merge into one run and broken ones split into several, so with another
    // count the runs cannot be matched to frames.
    if (static_cast<int>(runs.size()) != frames) return even;
    int widest = 0;
    for (const auto& r : runs) widest = std::max(widest, r.second);
    std::vector<Frame> out;
    for (const auto& [first, run] : runs) {
        // The run's centre is first + run / 2; frames start half the widest run before it.
        const double left = std::round(first + run / 2.0 - widest / 2.0);
        // Runs of 20 columns at 10 and 30 at 50 give a widest run of 30, so the first frame,
        // centred on 20, starts at 5 and the second at 50. The clamp keeps a narrow run near an
        // edge from starting its frame outside the sheet.
        const int x = std::clamp(static_cast<int>(left), 0, std::max(0, sheet->width() - widest));
        out.push_back({x, widest});
    }
    return out;
}

int TransformPicture::wing_frame(double phase) {
    // The limits are exclusive: 1.5 still gives picture 0, and 3.2 gives picture 2.
    if (phase > 4.5) return 3;
    if (phase > 3.0) return 2;
    if (phase > 1.5) return 1;
    return 0;
}

TransformPicture::TransformPicture(Player& player, TextureRegistry& textures, bool classic_look)
    : Node2D("TransformVisual"),
      _player(&player),
      _textures(textures),
      _wings_pictures(textures),
      _classic(classic_look) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    _sheet_sprite = make_child<SpriteNode>("TransformSheet");
    _sheet_sprite->set_filter(TextureFilter::NEAREST);
    _sheet_sprite->set_z_index(SHEET_Z);
    _sheet_sprite->hide();
    _wing_sprite = make_child<SpriteNode>("Wings");
    _wing_sprite->set_filter(TextureFilter::NEAREST);
    _wing_sprite->set_centered(false);
    _wing_sprite->set_z_index(WINGS_Z);
    _wing_sprite->hide();
}

TransformPicture::~TransformPicture() {
    if (_sheet_texture.valid()) _textures.release(_sheet_texture);
}

void TransformPicture::_load_sheet() {
    const Player* p = _player.get();
    if (!p || !p->transform_visual || p->transform_visual->sheet == _loaded) return;
    // Noted before the load is tried, so a sheet that fails is not read again on every frame; a
    // different path starts a new load.
    _loaded = p->transform_visual->sheet;
    if (_sheet_texture.valid()) _textures.release(_sheet_texture);
    // Handle and frames are emptied together, so after a failed load step() hides the sprite
    // instead of showing the released texture.
    _sheet_texture = {};
    _frames.clear();
    const auto file = UserPaths::resolve(_loaded);
    ImageLimits limits;
    limits.max_width = MAX_SHEET_SIDE;
    limits.max_height = MAX_SHEET_SIDE;
    const Image sheet = file.empty() ? Image() : ImageIO::load(file.string(), limits);
    if (sheet.empty()) {
        Log::warn("LOOKS ", "no transformation sheet at ", _loaded);
        return;
    }
    _sheet_texture = _textures.create(sheet);
    _sheet_height = sheet.height();
    _frames = frame_rects(&sheet, sheet.width(), p->transform_visual->frames);
    _time = 0;
}

void TransformPicture::step(double delta) {
    Player* p = _player.get();
    if (!p || !p->transform_visual) {
        _sheet_sprite->hide();
        _wing_sprite->hide();
        return;
    }
    const float s = static_cast<float>(p->CHARACTER_SIZE);
    const bool left = !p->facing_right;
    // Picture 0 decides whether wings are drawn at all and also stands in below for a beat whose
    // own picture does not load.
    const TextureHandle wing0 = _classic ? _wings_pictures.get(std::string(WINGS_DIR) + "0.png") : TextureHandle{};
    _wings = wing0.valid();
    if (_wings) {
        _sheet_sprite->hide();
        const bool moving = p->mover && std::fabs(p->mover->vel_x) + std::fabs(p->mover->vel_y) > 0.01;
        // Moving beats at 20 radians per second, about 0.31 seconds a cycle; standing still at 5,
        // about 1.26 seconds.
        _phase += (moving ? 0.4 : 0.1) * 50.0 * delta;
        if (_phase > 6.28) _phase -= 6.28;
        const TextureHandle t =
            _wings_pictures.get(std::string(WINGS_DIR) + std::to_string(wing_frame(_phase)) + ".png");
        const TextureHandle shown = t.valid() ? t : wing0;
        const float w = static_cast<float>(_textures.width(shown));
        _wing_sprite->set_texture(shown, Vector2{w, static_cast<float>(_textures.height(shown))});
        _wing_sprite->set_flip_h(left);
        // The two cases mirror each other about the origin: a picture 80 wide spans -48 to 32
        // facing right and -32 to 48 facing left.
        _wing_sprite->set_position({left ? 48 - w : -48.0f, s / 2 - 48});
        _wing_sprite->show();
        return;
    }
    _wing_sprite->hide();
    _load_sheet();
    if (!_sheet_texture.valid() || _frames.empty()) {
        _sheet_sprite->hide();
        return;
    }
    _time += delta * p->transform_visual->fps;
    // With 4 frames a clock at 9.7 shows frame 9 % 4 = 1.
    _shown = static_cast<int>(std::floor(_time)) % static_cast<int>(_frames.size());
    const Frame& f = _frames[_shown];
    _sheet_sprite->set_texture(_sheet_texture, Vector2{static_cast<float>(f.w), static_cast<float>(_sheet_height)});
    _sheet_sprite->set_region(Rect2{Vector2{static_cast<float>(f.x), 0},
                                    Vector2{static_cast<float>(f.w), static_cast<float>(_sheet_height)}});
    const Vec2 off = p->transform_visual->offset;
    // The horizontal offset changes sign with the flip, so the sheet stays on the same side of the
    // figure relative to its facing.
    _sheet_sprite->set_position(
        {left ? -static_cast<float>(off.x) : static_cast<float>(off.x), static_cast<float>(off.y)});
    _sheet_sprite->set_flip_h(left);
    _sheet_sprite->show();
}

}  // namespace qel
