/*
 * Builds lobby clients for the test's own server and pumps them on stepped time, so waits in the
 * clients pass without real delay.
 */
#include "online/OnlineRig.h"

namespace qel::test {

std::unique_ptr<LobbyClient> OnlineTest::client(const std::string& folder, const std::string& device) {
    auto c = std::make_unique<LobbyClient>();
    LobbyEndpoint endpoint;
    endpoint.url = lobby.url();
    endpoint.fallback_url = "";
    endpoint.pinned_cert_pem = pinned_cert;
    c->set_endpoint(endpoint);
    // The client reads the fixture's clock through this pointer, so it must not outlive the
    // fixture.
    c->now = [this] { return clock.t; };
    c->set_session_store(SessionStore(folder_of(folder) / SessionStore::FILE_NAME, device));
    return c;
}

bool OnlineTest::pump(std::initializer_list<LobbyClient*> clients, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout) {
    return eventually(
        [&] {
            for (LobbyClient* c : clients) c->poll();
            clock.step(std::chrono::milliseconds(1000));
            return done();
        },
        timeout);
}

std::unique_ptr<LobbyClient> OnlineTest::logged_in(const std::string& name, bool remember) {
    auto c = client(name);
    c->register_account(name, "secret1", remember);
    // Without a login before pump() times out the result is null, so callers check it before use.
    if (!pump({c.get()}, [&] { return c->is_logged_in(); })) return nullptr;
    return c;
}

}  // namespace qel::test
