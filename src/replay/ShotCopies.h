#pragma once
// The picture player's copies of the recorded shots: each shot of a shown
// frame ([id, spell index, x, y, angle x 100]) becomes, once, a projectile
// with the recorded spell that stands where the frame puts it and is turned
// by the recorded angle; the match's shot looks draw it. A copy is not
// authoritative, watches for no overlaps and carries the tag "replay"; copies
// no longer in the frame are freed. Rows of another shape (the text lines of
// older files) show nothing.

#include <cstdint>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "core/Spell.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Node;
class Projectile;

class ShotCopies {
public:
    static constexpr const char* TAG = "replay";
    static constexpr const char* TURN_TAG = "replay_turn";
    static constexpr size_t MAX_COPIES = 256;

    using SpellOf = std::function<SpellPtr(int64_t index)>;

    // `home` is the match's shot container, where the looks find shots.
    ShotCopies(Node& home, SpellOf spell_of);
    ~ShotCopies();
    ShotCopies(const ShotCopies&) = delete;
    ShotCopies& operator=(const ShotCopies&) = delete;

    // The frame's rows (none: every copy leaves).
    void show(const nlohmann::json& rows);
    size_t count() const { return _copies.size(); }
    // The copy of a recorded id, or none.
    Projectile* copy(int64_t id) const;
    // The recorded angle of a copy, in radians (0 for a live shot).
    static float turn_of(const Projectile& shot);

private:
    void _free(Projectile* p);
    ObjectRef<Node> _home;
    SpellOf _spell_of;
    std::map<int64_t, ObjectRef<Projectile>> _copies;
};

}  // namespace qel
