#pragma once
// A lit stick of dynamite set 30 px beside the minion that cast it: the
// minion is ordered every step to walk away from it, and the stick explodes
// with its own record on its 51st step, stopping the minion.

#include <array>
#include <memory>
#include <utility>

#include "combat/ProjectileBehavior.h"
#include "platform/det/Pcg32.h"

namespace qel {

class Image;
class Node2D;

class KablamBehavior : public ProjectileBehavior {
public:
    static constexpr int FUSE = 50;
    static constexpr double SET_OUT = 30.0;
    static constexpr int PUFF_KIND = 87;
    static constexpr int SIDE = 15;
    // The set pixels of each row of the stick picture, first to last inclusive.
    static constexpr std::array<std::pair<int, int>, SIDE> ROWS = {{{5, 9},
                                                                    {3, 11},
                                                                    {2, 12},
                                                                    {1, 13},
                                                                    {1, 13},
                                                                    {0, 14},
                                                                    {0, 14},
                                                                    {0, 14},
                                                                    {0, 14},
                                                                    {0, 14},
                                                                    {1, 13},
                                                                    {1, 13},
                                                                    {2, 12},
                                                                    {3, 11},
                                                                    {5, 9}}};

    KablamBehavior();

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    // The stick's picture, white where set: made once for the process.
    static const std::shared_ptr<Image>& picture();
    // The drawing child that shows the stick over its shot.
    static std::unique_ptr<Node2D> make_stick();

    int counter() const { return _counter; }

private:
    int _counter = 0;
    bool _placed = false;
    Pcg32 _sparks;
};

}  // namespace qel
