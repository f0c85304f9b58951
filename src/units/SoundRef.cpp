/*
 * Reduces a content path to its bare name: "a/b.ogg" gives "b".
 */
#include "units/SoundRef.h"

namespace qel {

std::string SoundRef::base_name() const {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // A leading dot is no extension mark: ".ogg" stays whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace qel
