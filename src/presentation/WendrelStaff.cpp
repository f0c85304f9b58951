/*
 * Ties a staff effect to a seat and answers its questions about the wearer. make() decides whether
 * the seat's item gets an effect, gives the effect to the new node and keeps a plain pointer to
 * it, then follow() sets the first position and visibility. The wendrel is looked up by seat at
 * each use, so the answers that need it have a fallback for an empty seat. Hand, facing and centre
 * come from the drawn figure first.
 */
#include "presentation/WendrelStaff.h"

#include "match/Game.h"
#include "match/SmokeView.h"
#include "presentation/RunePictures.h"
#include "presentation/WendrelLook.h"
#include "presentation/WendrelTickLook.h"
#include "units/Outfit.h"
#include "units/Player.h"

namespace qel {

WendrelStaff::WendrelStaff(Game& game, int seat) : Node2D("WendrelStaff"), _game(game), _seat(seat) {}

int WendrelStaff::item_of(const Player& p) {
    // The arcane form always carries the beam, whatever staff it wore.
    if (p.arcane_form) return StaffEffects::BEAM;
    // Tested after the arcane form, so a wendrel without an outfit still gets the beam there.
    if (!p.outfit) return 0;
    const auto it = p.outfit->original.find("staff");
    return it == p.outfit->original.end() ? 0 : it->second;
}

std::unique_ptr<WendrelStaff> WendrelStaff::make(Game& game, int seat) {
    const Player* p = game.player(seat);
    if (!p) return nullptr;
    const int item = item_of(*p);
    if (item != StaffEffects::ORB && item != StaffEffects::GLOW && item != StaffEffects::BEAM) return nullptr;
    auto node = std::make_unique<WendrelStaff>(game, seat);
    auto fx = std::make_unique<StaffEffects>();
    fx->rune_texture = &RunePictures::quarter;
    // The effect is set up before it joins the node; on failure both owners drop their objects and
    // the caller gets null.
    if (!fx->setup(node.get(), item)) return nullptr;
    node->_fx = node->add(std::move(fx));
    node->follow();
    return node;
}

Player* WendrelStaff::_player() const { return _game.player(_seat); }

void WendrelStaff::follow() {
    const Player* p = _player();
    if (!p) {
        queue_free();
        return;
    }
    set_position(centre_world());
    set_visible(wearer_visible());
}

Vector2 WendrelStaff::staff_limb() const {
    // The drawn figure's own staff hand, when the wendrel has one.
    if (const Player* p = _player())
        if (const WendrelLook* figure = WendrelTickLook::figure_of(*p)) return figure->_limb_staff;
    // Without a figure the hand is derived from the size: 32 facing left gives (-12.8, -4.8), a
    // little above the centre.
    const float s = character_size();
    return {(shown_facing_right() ? 0.4f : -0.4f) * s, -0.15f * s};
}

float WendrelStaff::character_size() const {
    const Player* p = _player();
    return p ? static_cast<float>(p->CHARACTER_SIZE) : 32.0f;
}

bool WendrelStaff::shown_facing_right() const {
    const Player* p = _player();
    // The figure may be holding its facing through a hidden aim, so its answer goes before the
    // unit's. An empty seat counts as facing right.
    if (const WendrelLook* figure = p ? WendrelTickLook::figure_of(*p) : nullptr) return figure->shown_facing_right();
    return !p || p->facing_right;
}

std::optional<Color> WendrelStaff::secondary_colour() const {
    const Player* p = _player();
    if (!p || !p->outfit) return std::nullopt;
    return p->outfit->secondary_color;
}

bool WendrelStaff::wearer_visible() const { return _player() && !_game.player_dead(_seat); }

bool WendrelStaff::unseen() const {
    const Player* p = _player();
    return p && SmokeView::unseen_in(_game, *p);
}

bool WendrelStaff::mounted() const {
    const Player* p = _player();
    return p && p->is_mounted;
}

const PixelTerrain* WendrelStaff::terrain() const { return _game.pixel_terrain(); }

Vector2 WendrelStaff::centre_world() const {
    const Player* p = _player();
    if (!p) return {};
    // Where the figure is drawn; its tick position before it is.
    if (const WendrelLook* figure = WendrelTickLook::figure_of(*p)) return figure->position();
    return {p->position.x, p->position.y};
}

}  // namespace qel
