#pragma once
// What a neutral answer says about itself. The composition root binds a null
// object only where a match profile names it; the port table test reads the
// marker of every null object it meets, so a neutral answer is always a
// named choice with a reason, never a forgotten binding.

#include <string_view>

namespace qel {

struct NullPortNote {
    // The null object's own name ("NullConnection").
    std::string_view name;
    // One line: why answering nothing is right where the root picks it.
    std::string_view reason;
    // Empty when neutral is the right answer for good; otherwise the title of
    // the work that binds the real answer (a gap the test lists).
    std::string_view known_gap;
};

class NullPortMarker {
public:
    virtual ~NullPortMarker() = default;
    virtual NullPortNote null_port() const = 0;
};

}  // namespace qel
