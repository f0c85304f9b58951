#pragma once
// The wire text of the "profile" answer, written straight from the account
// record: the same bytes as building the answer as a JSON value and
// serialising it (keys in name order, no blanks), without copying the
// record's lists and objects into a value first. A profile is asked for far
// more often than anything else a logged-in client sends.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class ProfileWire {
public:
    // What the answer adds to the account record.
    struct Extra {
        std::string name;    // the stored name
        std::string status;  // the owner's status, "offline" without a connection
        int64_t rank = 0;    // rating rank, 0 without ranked games
    };

    // {"t": "profile", "profile": {...}} for the record (which may be empty).
    static std::string answer(const nlohmann::json& record, const Extra& extra);
};

}  // namespace qel
