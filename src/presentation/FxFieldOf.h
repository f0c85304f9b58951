#pragma once
// The pooled field of a match: the child of that name of the match's
// projectile container, made and added on first use. The match is the node
// itself when it offers FxMatch, else its child FX_MATCH_CHILD (the match
// controller keeps its effects there).
#include <memory>
#include <string_view>

#include "platform/scene/Node.h"
#include "presentation/FxSeams.h"

namespace qel {

inline constexpr std::string_view FX_MATCH_CHILD = "MatchFx";

inline FxMatch* fx_match_of(Node* game) {
    if (!game) return nullptr;
    if (auto* match = dynamic_cast<FxMatch*>(game)) return match;
    return dynamic_cast<FxMatch*>(game->find_child(FX_MATCH_CHILD));
}

template <typename Field, typename... A>
Field* fx_field_of(Node* game, std::string_view name, A&&... args) {
    FxMatch* match = fx_match_of(game);
    Node* container = match ? match->projectile_container() : nullptr;
    if (!container) return nullptr;
    if (auto* found = dynamic_cast<Field*>(container->find_child(name))) return found;
    auto field = std::make_unique<Field>(std::forward<A>(args)...);
    field->set_name(std::string(name));
    return container->add(std::move(field));
}

}  // namespace qel
