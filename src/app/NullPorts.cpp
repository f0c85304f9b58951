#include "app/NullPorts.h"

namespace qel {

NullPortNote NullConnection::null_port() const {
    return {"NullConnection", "one machine plays every seat: no peer, this machine serves", ""};
}

NullPortNote NullMatchLobby::null_port() const {
    return {"NullMatchLobby", "no lobby holds the match: no ranked verdict to report or leave", ""};
}

}  // namespace qel
