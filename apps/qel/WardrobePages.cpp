/*
 * Registers the factory that builds the editor page from a JSON context, and ties each page's save
 * signal to one of two routes: back through the hub, or straight to the lobby.
 */
#include "WardrobePages.h"

#include <memory>

#include "menu/HubPages.h"
#include "online/LobbyClient.h"
#include "progression/WardrobeLinks.h"
#include "progression/WendrelEditor.h"

namespace qel {

void WardrobePages::install() {
    WardrobeLinks::install();
    HubPages::install("wendrel", [](const nlohmann::json& context) -> std::unique_ptr<Control> {
        // Only an object whose "embedded" is false opens the stand-alone route; a null context or
        // an object without the key counts as embedded.
        const bool embedded = !context.is_object() || context.value("embedded", true);
        auto page = std::make_unique<WendrelEditor>(embedded);
        page->saved.connect(page.get(), [embedded](const std::string&) {
            // Embedded, the hub rebuilds its wendrel, uploads and refreshes.
            if (embedded) return HubPages::saved().emit("wendrel");
            LobbyClient& lobby = LobbyClient::instance();
            lobby.upload_outfit();
            if (lobby.is_logged_in()) lobby.request_profile(lobby.user);
        });
        return page;
    });
}

}  // namespace qel
