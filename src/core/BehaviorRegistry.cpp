/*
 * Maps a pair of kind and name to a factory, in one table shared by the whole process. add()
 * checks the name and the factory before storing them, and create() looks the pair up and calls
 * what it finds.
 */
#include "core/BehaviorRegistry.h"

#include <map>

#include "platform/log/Log.h"

namespace qel {

namespace {

using Table = std::map<std::pair<int, std::string>, BehaviorRegistry::Factory, std::less<>>;

// The table is built on the first call, so registration does not depend on the order in which
// static objects are initialised.
Table& table() {
    static Table t;
    return t;
}

}  // namespace

bool BehaviorRegistry::valid_name(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool BehaviorRegistry::add(BehaviorKind kind, std::string_view name, Factory factory) {
    // Refusing an empty factory here is what lets create() call the stored one without a test;
    // calling an empty std::function throws.
    if (!valid_name(name) || !factory) {
        Log::warn("BEHAVIOR ", "refused to register \"", name, "\"");
        return false;
    }
    table()[{static_cast<int>(kind), std::string(name)}] = std::move(factory);
    return true;
}

bool BehaviorRegistry::has(BehaviorKind kind, std::string_view name) {
    return table().count(std::pair<int, std::string>(static_cast<int>(kind), std::string(name))) > 0;
}

std::unique_ptr<SpellBehavior> BehaviorRegistry::create(BehaviorKind kind, std::string_view name) {
    auto it = table().find(std::pair<int, std::string>(static_cast<int>(kind), std::string(name)));
    if (it == table().end()) {
        Log::warn("BEHAVIOR ", "no behaviour named \"", name, "\" of kind ", static_cast<int>(kind));
        return nullptr;
    }
    return it->second();
}

std::vector<std::string> BehaviorRegistry::names(BehaviorKind kind) {
    std::vector<std::string> out;
    // The map orders by kind and then by name, so the names of one kind come out sorted without a
    // sort.
    for (const auto& [key, factory] : table()) {
        if (key.first == static_cast<int>(kind)) out.push_back(key.second);
    }
    return out;
}

void BehaviorRegistry::clear() { table().clear(); }

}  // namespace qel
