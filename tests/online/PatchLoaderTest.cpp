/*
 * Follows an update pack from a signed offer through its chunks to activation at the next start.
 * Offers are signed with a key made for this run and reach the loader as lobby messages, either
 * from a scripted WebSocket server or fed straight into the client. Loaders listen on the lobby
 * client they are given, so one message reaches each loader alive on it. The tests then look at
 * the loader's state and at what lies in the patch folder.
 */
#include <boost/asio/io_context.hpp>
#include <gtest/gtest.h>

#include "online/LobbyClient.h"
#include "online/PatchLoader.h"
#include "platform/crypto/Crypto.h"
#include "platform/io/Base64.h"
#include "platform/io/UserPaths.h"
#include "platform/net/WsServer.h"
#include "server/LobbyHarness.h"

namespace qel {

using nlohmann::json;

namespace {

// Made once per process and kept: generating an RSA key is slow, and the signatures and the public
// key must come from the same pair.
const std::string& test_key() {
    static const std::string key = Crypto::generate_rsa_key(2048);
    return key;
}

const std::string& test_public_key() {
    static const std::string key = Crypto::public_key_pem(test_key());
    return key;
}

std::string sample_pack() {
    return PatchManifest::make_pack({{"UI/patch_note.txt", "new words"}, {"Spells/extra.json", "{\"x\": 1}"}});
}

json offer_of(const std::string& pack, const std::string& target = "b2") {
    auto m = PatchManifest::sign(pack, "b1", target, "Linux", target + ".qelpack", test_key());
    json offer = m->to_json();
    // The message type is added after signing, so it is no part of what the signature was made
    // over.
    offer["t"] = "patch_offer";
    return offer;
}

// The offset counts raw pack bytes, not characters of the Base64 text.
json chunk(const std::string& target, int64_t offset, const std::string& bytes) {
    return {{"t", "patch_chunk"}, {"target", target}, {"offset", offset}, {"data", Base64::encode(bytes)}};
}

// A lobby that only offers an update and serves it in chunks.
struct ScriptedLobby : WsServer::Events {
    // Declared before the server, which is constructed from it.
    boost::asio::io_context io;
    WsServer server{io, *this};
    json offer;
    std::string pack;
    size_t chunk_bytes = 1000;
    std::vector<json> asked;
    WsServer::ConnId next = 1;

    WsServer::ConnId on_accept(const std::string&) override { return next++; }
    void on_open(WsServer::ConnId) override {}
    void on_closed(WsServer::ConnId) override {}
    void on_message(WsServer::ConnId id, std::string data, bool) override {
        json m = json::parse(data, nullptr, false);
        std::string t = m.value("t", "");
        if (t == "hello") {
            reply(id, {{"t", "welcome"}, {"relay", true}, {"tuning", json::object()}});
            // The offer follows the welcome unasked; from then on the client drives the transfer
            // with its requests.
            reply(id, offer);
        } else if (t == "patch_get") {
            asked.push_back(m);
            // The clamp keeps substr() from throwing on an offset past the end. An offset equal to
            // the pack's size gives an empty chunk, and the last chunk may be shorter than the
            // rest.
            int64_t at = std::clamp<int64_t>(m.value("offset", int64_t(0)), 0, int64_t(pack.size()));
            reply(id, chunk(m.value("target", ""), at, pack.substr(size_t(at), chunk_bytes)));
        }
    }
    void reply(WsServer::ConnId id, const json& m) { server.send(id, m.dump(), false, size_t(1) << 30); }
};

class PatchUpdate : public ::testing::Test {
protected:
    // The order of these members matters: the loader is built from the folder and the lobby
    // client, and being declared last it is destroyed before them.
    std::filesystem::path dir = test::fresh_dir("patches") / "patches";
    LobbyClient lobby;
    PatchLoader loader{lobby, dir, test_public_key(), "b1", "b1", "Linux"};

    void feed(const json& m) { lobby.handle_text(m.dump()); }
    // A missing folder and an empty one both pass, since a loader may or may not have created it.
    bool nothing_written() const {
        std::error_code ec;
        return !std::filesystem::exists(dir, ec) || std::filesystem::is_empty(dir, ec);
    }
};

}  // namespace

TEST_F(PatchUpdate, ASignedPackIsFetchedAndUsedAtTheNextStart) {
    ScriptedLobby server;
    auto noise = Crypto::random_bytes(3000);  // does not compress: several chunks
    const std::string note(noise.begin(), noise.end());
    server.pack = PatchManifest::make_pack({{"UI/patch_note.txt", note}});
    server.chunk_bytes = 200;
    server.offer = offer_of(server.pack);
    std::string error;
    // Port 0 lets the system pick a free port, so the URL can be built only after listen() has
    // succeeded.
    ASSERT_TRUE(server.server.listen(0, &error)) << error;
    LobbyEndpoint e;
    e.url = "ws://127.0.0.1:" + std::to_string(server.server.port()) + "/";
    e.fallback_url = "";
    lobby.set_endpoint(e);
    std::string ready;
    loader.ready.connect([&](const std::string& target) { ready = target; });
    lobby.connect();
    // Server and client share this thread, so each round must poll both or the transfer stands
    // still.
    ASSERT_TRUE(test::eventually([&] {
        server.io.poll();
        lobby.poll();
        return loader.state() == PatchLoader::State::READY;
    }));
    EXPECT_EQ(ready, "b2");
    ASSERT_GT(server.asked.size(), 1u);
    // Each request starts where the last chunk ended: 0, 200, 400 and so on, with no gap and no
    // repeat.
    for (size_t i = 0; i < server.asked.size(); ++i) EXPECT_EQ(server.asked[i]["offset"], int64_t(i * 200));
    EXPECT_TRUE(std::filesystem::exists(dir / "b2.qelpack"));
    EXPECT_TRUE(std::filesystem::exists(dir / PatchLoader::ACTIVE));

    // The next start: checked again and unpacked as the override pack.
    auto folder = PatchLoader::activate(dir, test_public_key(), "b1", "Linux");
    ASSERT_TRUE(folder);
    EXPECT_EQ(test::read_text(*folder / "UI/patch_note.txt"), note);
    UserPaths::set_override_pack(*folder);
    EXPECT_EQ(UserPaths::resolve("UI/patch_note.txt"), *folder / "UI/patch_note.txt");
    // The override is process-wide, so it is cleared again before other tests resolve paths.
    UserPaths::set_override_pack({});
    // Another build or system does not take it.
    EXPECT_FALSE(PatchLoader::activate(dir, test_public_key(), "b0", "Linux"));
    EXPECT_FALSE(PatchLoader::activate(dir, test_public_key(), "b1", "Windows"));
}

TEST_F(PatchUpdate, OffersThatFailAnyCheckAreRefusedBeforeAnythingIsFetched) {
    std::string pack = sample_pack();
    json good = offer_of(pack);
    // Changes one field and keeps the old signature, so even a plausible value no longer matches
    // what was signed.
    auto with = [&](const char* key, json value) {
        json o = good;
        o[key] = value;
        return o;
    };
    json resigned_wrong_key = good;
    {
        std::string other = Crypto::generate_rsa_key(2048);
        resigned_wrong_key = PatchManifest::sign(pack, "b1", "b2", "Linux", "b2.qelpack", other)->to_json();
        resigned_wrong_key["t"] = "patch_offer";
    }
    struct Case {
        const char* what;
        json offer;
    };
    // Most rows break one field of a good offer. Two are signed in full instead: one with a
    // foreign key, and one with a valid signature whose target "b1" is the build the loader
    // already runs. "sig missing" sends a JSON null, not an absent key.
    const Case cases[] = {
        {"base changed", with("base", "b0")},
        {"target changed", with("target", "b3")},
        {"platform changed", with("platform", "Windows")},
        {"hash changed", with("sha256", std::string(64, 'a'))},
        {"size changed", with("size", good["size"].get<int64_t>() + 1)},
        {"hash in capitals", with("sha256", Crypto::sha256_hex(ByteView(pack)).substr(0, 63) + "A")},
        {"size zero", with("size", 0)},
        {"size over the cap", with("size", PatchManifest::SIZE_MAX_BYTES + 1)},
        {"size a real", with("size", 10.5)},
        {"file a path", with("file", "../b2.qelpack")},
        {"file in a folder", with("file", "sub/b2.qelpack")},
        {"target with a slash", with("target", "b2/x")},
        {"sig not base64", with("sig", "***")},
        {"sig missing", with("sig", nullptr)},
        {"signed with another key", resigned_wrong_key},
        {"the build already running", offer_of(pack, "b1")},
        {"not a record field", with("base", json::array())},
    };
    for (const Case& c : cases) {
        // A new loader per case starts without the state of the case before. The fixture's own
        // loader hears the same offers and shares the folder, so the check for files covers both.
        PatchLoader fresh(lobby, dir, test_public_key(), "b1", "b1", "Linux");
        lobby.handle_text(c.offer.dump());
        EXPECT_EQ(fresh.state(), PatchLoader::State::FAILED) << c.what;
        EXPECT_TRUE(nothing_written()) << c.what;
    }
    // Base and platform that are not ours, though well signed.
    PatchLoader other_base(lobby, dir, test_public_key(), "b9", "b9", "Linux");
    PatchLoader other_os(lobby, dir, test_public_key(), "b1", "b1", "Windows");
    lobby.handle_text(good.dump());
    EXPECT_EQ(other_base.state(), PatchLoader::State::FAILED);
    EXPECT_EQ(other_os.state(), PatchLoader::State::FAILED);
    // The control: the same good offer that the two others refuse is taken by the loader with the
    // matching base and platform, even after all the bad offers above went to it.
    EXPECT_EQ(loader.state(), PatchLoader::State::FETCHING);
}

TEST_F(PatchUpdate, ChunksOutOfLineLeaveNothingWritten) {
    std::string pack = PatchManifest::make_pack({{"UI/a.txt", std::string(5000, 'a')}});
    std::string same_size_other = pack;
    // Flipping bits of one byte keeps the length, so the size still fits and the hash has to catch
    // it.
    same_size_other[same_size_other.size() / 2] ^= 0x55;
    std::string half = pack.substr(0, pack.size() / 2);
    std::string rest = pack.substr(pack.size() / 2);
    struct Case {
        const char* what;
        std::vector<json> chunks;
    };
    // Several rows begin with a good first half, so a failure midway must leave no partial file
    // either. In the gap row a pack of 100 bytes would send 50 at offset 0 and the rest at 51
    // where 50 is due. The row with too much data is over by a single byte.
    const Case cases[] = {
        {"an offset gap", {chunk("b2", 0, half), chunk("b2", int64_t(half.size()) + 1, rest)}},
        {"an offset going back", {chunk("b2", 0, half), chunk("b2", 0, rest)}},
        {"more than the size", {chunk("b2", 0, pack + "x")}},
        {"a wrong hash", {chunk("b2", 0, same_size_other)}},
        {"an empty chunk before the end", {chunk("b2", 0, half), chunk("b2", int64_t(half.size()), "")}},
        {"another target", {chunk("b3", 0, pack)}},
        {"data not base64", {json{{"t", "patch_chunk"}, {"target", "b2"}, {"offset", 0}, {"data", "@@@"}}}},
        {"the pack gone", {chunk("b2", 0, half), json{{"t", "patch_gone"}}}},
    };
    for (const Case& c : cases) {
        PatchLoader fresh(lobby, dir, test_public_key(), "b1", "b1", "Linux");
        // The other loaders of this test stay out of the way.
        lobby.handle_text(offer_of(pack).dump());
        for (const json& m : c.chunks) lobby.handle_text(m.dump());
        EXPECT_EQ(fresh.state(), PatchLoader::State::FAILED) << c.what;
        EXPECT_TRUE(nothing_written()) << c.what;
    }
}

TEST_F(PatchUpdate, AnActivePackThatNoLongerChecksOutIsNotUsed) {
    std::string pack = sample_pack();
    feed(offer_of(pack));
    // One chunk may carry the whole pack, which makes the loader ready without a server.
    feed(chunk("b2", 0, pack));
    ASSERT_EQ(loader.state(), PatchLoader::State::READY);
    // Activation works before anything is altered, so the refusals below come from the changes
    // made there.
    ASSERT_TRUE(PatchLoader::activate(dir, test_public_key(), "b1", "Linux"));
    std::string active = test::read_text(dir / PatchLoader::ACTIVE);

    // A changed pack file.
    std::string tampered = pack;
    tampered[10] ^= 1;
    test::write_text(dir / "b2.qelpack", tampered);
    EXPECT_FALSE(PatchLoader::activate(dir, test_public_key(), "b1", "Linux"));
    // The pack is restored before the record is altered, so each refusal has one cause.
    test::write_text(dir / "b2.qelpack", pack);
    // A changed or broken active.json.
    json a = json::parse(active);
    a["target"] = "b3";
    test::write_text(dir / PatchLoader::ACTIVE, a.dump());
    EXPECT_FALSE(PatchLoader::activate(dir, test_public_key(), "b1", "Linux"));
    test::write_text(dir / PatchLoader::ACTIVE, "{not json");
    EXPECT_FALSE(PatchLoader::activate(dir, test_public_key(), "b1", "Linux"));
    // The built-in key does not take a test-signed pack.
    test::write_text(dir / PatchLoader::ACTIVE, active);
    EXPECT_FALSE(PatchLoader::activate(dir, PatchLoader::release_key(), "b1", "Linux"));
    // With pack and record both restored, the same folder is accepted again: the failed attempts
    // did not spoil it.
    EXPECT_TRUE(PatchLoader::activate(dir, test_public_key(), "b1", "Linux"));
}

TEST_F(PatchUpdate, APackCarriesContentOnly) {
    // The bad entry stands last in each pack, so files.back() names it in a failure. In the third
    // pack a good file comes first, and the pack must still be refused as a whole.
    const std::vector<std::pair<std::string, std::string>> bad[] = {
        {{"../outside.txt", "x"}},
        {{"/etc/x", "x"}},
        {{"UI/ok.txt", "x"}, {"lib/evil.so", "x"}},
        {{"run.sh", "#!/bin/sh"}},
    };
    int n = 0;
    for (const auto& files : bad) {
        std::string pack = PatchManifest::make_pack(files);
        // Gives each pack its own target, "b10" for the first and "b11" for the next, so the cases
        // do not share a pack file.
        std::string target = "b" + std::to_string(10 + n++);
        PatchLoader fresh(lobby, dir, test_public_key(), "b1", "b1", "Linux");
        lobby.handle_text(offer_of(pack, target).dump());
        lobby.handle_text(chunk(target, 0, pack).dump());
        // These packs are properly signed and complete, so fetching succeeds. Their contents are
        // judged in activate(), which is where the refusal must come.
        ASSERT_EQ(fresh.state(), PatchLoader::State::READY);
        EXPECT_FALSE(PatchLoader::activate(dir, test_public_key(), "b1", "Linux")) << files.back().first;
        EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "outside.txt"));
    }
}

}  // namespace qel
