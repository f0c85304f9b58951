#pragma once
// A whole classic wendrel drawn in the menus: walking on the spot or
// standing, facing either way, from an outfit's part indices and four
// colours. The art is recoloured on the processor by the one classic rule
// (ClassicRecolour) and kept in a byte-bounded cache shared by every figure
// and by the match's stage screens, which read parts_of and draw the seats
// themselves. Ignores the mouse.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/Control.h"
#include "presentation/RecolourCache.h"
#include "ui/FigureParts.h"

namespace qel {

class OriginalFigure : public Control {
public:
    static constexpr double STEP = 0.4;
    static constexpr double FPS = 50.0;
    static constexpr double PHASE_WRAP = 6.28;
    static constexpr int ROBE_WITHOUT_FEET = 46;
    static constexpr const char* SHARP_BILINEAR = "shaders/sharp_bilinear.glsl";

    using Colours = RecolourCache::Colours;
    // Primary, secondary, hair, skin.
    static Colours colours_of(Color primary, Color secondary, Color hair, Color skin);
    // The colours of an outfit record's four keys (white where unreadable).
    static Colours colours_of(const nlohmann::json& outfit);

    // One recoloured picture; none when the art is missing.
    static FigureParts::Picture recoloured(std::string_view part, int index, const Colours& colours, int frame = 0);
    // The figure parts of a part map ("robe" ... "mouth" to art index; a
    // missing or unreadable part counts as -1).
    static FigureParts parts_of(const nlohmann::json& original, const Colours& colours);
    // The process-wide cache (tests and benchmarks size and empty it).
    static RecolourCache& cache();

    OriginalFigure();
    ~OriginalFigure() override;

    double zoom = 2.0;
    bool walking = true;
    bool standing = false;
    bool facing_left = false;
    void set_zoom(double z);

    void set_outfit(const nlohmann::json& original, const Colours& colours);
    // A whole outfit record from a file or a peer: passed through the wire
    // cleaning first; without parts the classic default figure.
    void show_outfit(const nlohmann::json& outfit);
    const FigureParts& parts() const { return _parts; }
    bool has_animated_parts() const { return !_parts.frames.empty(); }

    // One frame's time: the part clock and the walk steps.
    void advance(double seconds);
    double phase() const { return _phase; }
    double anim_clock() const { return _anim_clock; }

    // One layer as drawn, bottom first, in art pixels from the origin.
    struct Layer {
        std::string name;
        FigureParts::Picture picture;
        int x = 0;
        int y = 0;
    };
    std::vector<Layer> layers() const;
    // Where art pixel (0, 0) lands in the control, before mirroring.
    Vector2 origin() const;

    std::string_view theme_class() const override { return "OriginalFigure"; }

protected:
    void on_process(double delta) override { advance(delta); }
    Vector2 _minimum_size() const override;
    void _draw(CanvasCommandList& canvas) override;
    void _on_resized() override { queue_redraw(); }

private:
    FigureParts::Picture _current(std::string_view part, const FigureParts::Picture& base) const;
    TextureHandle _texture(const FigureParts::Picture& picture);
    void _release_textures();

    FigureParts _parts;
    double _phase = 0.0;
    double _steps = 0.0;
    double _anim_clock = 0.0;
    std::map<const Image*, std::pair<FigureParts::Picture, TextureHandle>> _textures;
};

}  // namespace qel
