#pragma once
// The rock slab under the pointer while its targeting is open: the slab's
// silhouette in flat green where the match would stamp it and red where it
// would refuse, with the slab picture itself over it at half opacity. It
// covers exactly the pixels the cast would stamp (the pointer is the slab's
// bottom centre) and reads the match's own spot rule, a pure query.

#include <functional>
#include <memory>

#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class Image;

class SlabPreview : public Node2D {
public:
    static constexpr int Z = 50;
    static constexpr int ROCK_SLAB_ID = 30;
    // The slab layer's opacity, in 256ths.
    static constexpr int SLAB_ALPHA = 128;

    // What the preview reads of the match in one frame.
    struct View {
        bool exists = false;
        bool turn_private = false;
        bool targeting = false;
        int targeting_spell = -1;
        Vector2 pointer;
        std::shared_ptr<const Image> slab;
        // The match's slab spot rule at a point.
        std::function<bool(Vector2)> spot_ok;
    };

    SlabPreview();
    ~SlabPreview() override;

    std::function<View()> source;

    // Reads the source, places the preview and redraws.
    void refresh();
    bool showing() const { return _showing; }
    bool spot_ok() const { return _ok; }
    // The top-left corner of the stamped area for a pointer and a slab size.
    static Vector2 corner(Vector2 pointer, int width, int height);

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    void _textures_for(const std::shared_ptr<const Image>& slab);

    bool _showing = false;
    bool _ok = false;
    int _w = 0, _h = 0;
    std::shared_ptr<const Image> _made_from;
    TextureHandle _picture;
    TextureHandle _silhouette;
};

}  // namespace qel
