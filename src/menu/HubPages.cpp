/*
 * Keeps one table from page name to factory and builds pages from it on request. A page without a
 * usable factory, or whose factory answers null, becomes an empty named control, so make() never
 * returns null.
 */
#include "menu/HubPages.h"

#include <map>

#include "platform/ui/Control.h"

namespace qel {

namespace {

// The table is built on first use, so install() does not depend on the order in which static
// objects are set up.
std::map<std::string, HubPages::Factory>& factories() {
    static std::map<std::string, HubPages::Factory> table;
    return table;
}

}  // namespace

void HubPages::install(const std::string& page, Factory factory) { factories()[page] = std::move(factory); }

bool HubPages::installed(const std::string& page) {
    auto it = factories().find(page);
    return it != factories().end() && it->second;
}

std::unique_ptr<Control> HubPages::make(const std::string& page, const nlohmann::json& context) {
    auto it = factories().find(page);
    if (it != factories().end() && it->second) {
        if (auto made = it->second(context)) return made;
    }
    auto empty = std::make_unique<Control>();
    empty->set_name("EmptyPage:" + page);
    return empty;
}

void HubPages::reset() { factories().clear(); }

Signal<const std::string&>& HubPages::saved() {
    static Signal<const std::string&> signal;
    return signal;
}

}  // namespace qel
