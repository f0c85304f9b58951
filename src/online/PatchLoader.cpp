/*
 * Downloads an update from the lobby in chunks, checks it and stores it for the next start, when a
 * separate step unpacks it. An offer that passes its checks moves the state to FETCHING; accepted
 * chunks gather in memory, each asking for the next, until the announced size is reached. The pack
 * is then hashed and written, followed by the record that makes it active. Activation uses none of
 * the downloading object's state: it works from the folder alone and repeats the checks, because
 * the files may have changed since they were written.
 */
#include "online/PatchLoader.h"

#include <set>

#include "online/LobbyClient.h"
#include "platform/crypto/Crypto.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Base64.h"
#include "platform/io/Files.h"
#include "platform/io/RecordContainer.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

using json = nlohmann::json;

// Our release key's public half. Operators sign with the private half,
// which never ships.
constexpr const char* RELEASE_KEY = R"(-----BEGIN PUBLIC KEY-----
MIIBojANBgkqhkiG9w0BAQEFAAOCAY8AMIIBigKCAYEAsl6727BxehF8FaMa/HU5
4ASTeqlKpabgNMASayHxutHww+rDAad9k2N1O+bS1isMn8oqh4I4D2ZIHj75s3tH
caISY2oIdPAYNKzRct0RrxP+RcnJov5DkOBSmmDyqbLHWbA6K3TRmDRb12Whq33C
1cxil2lJfcG2uExCx+JpdjLh0GEXjLv1MKC5ZBCSEhPvsB0nE5kQRKEAzRsQCl8h
WJuVss+d/ojp+cO4RHOMUkRDbZT4VpWhuHxvd3lyBISLzVFOQ1jGm8BqnYg2OM0t
LEUsJO/xtIuLRG3nmprMwsg8R5CSKWbQGV7lmFIIEj9oUqgzlwHwACTxH2yLtEpg
vpH1Z7di8j8F3J2o1miSX+63tDS+fNxWom+3JyKb88GLzEx8QV56ubWiV+gYj5Ct
shl39SRTI5e0c7QeUGhlSTz1vcQheXbCnYlqd6vpr+4LuSrMotOo0sqNUBjyHA7m
u1vc2L3C8aTgsYYKU8v5H1ndwa7ie8Q2EQFeeivyAahPAgMBAAE=
-----END PUBLIC KEY-----
)";

// What a content pack may not carry: anything a loader could run.
bool code_like(const std::string& path) {
    static const std::set<std::string> banned = {".so", ".dll", ".dylib", ".exe", ".sh",  ".bat", ".cmd",
                                                 ".py", ".lua", ".js",    ".bin", ".elf", ".app"};
    std::string ext = std::filesystem::path(path).extension().string();
    // Lower case first, so "Tool.EXE" matches ".exe"; the cast is needed because tolower is
    // undefined for negative char values.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return banned.count(ext) > 0;
}

}  // namespace

const char* PatchLoader::release_key() { return RELEASE_KEY; }

PatchLoader::PatchLoader(LobbyClient& lobby, std::filesystem::path patches_dir, std::string public_key_pem,
                         std::string base, std::string build, std::string platform)
    : _lobby(lobby),
      _dir(std::move(patches_dir)),
      _key(std::move(public_key_pem)),
      _base(std::move(base)),
      _build(std::move(build)),
      _platform(std::move(platform)) {
    _slot = _lobby.message.connect([this](const std::string& type, const json& msg) { on_message(type, msg); });
}

// The connected handler captures this, so it must be gone before the object is.
PatchLoader::~PatchLoader() { _lobby.message.disconnect(_slot); }

// FAILED does not block a later offer, since only FETCHING and READY make one ignored. The offer
// and the partial bytes are dropped, so the next attempt starts at offset 0.
void PatchLoader::_fail(const std::string& why) {
    Log::warn("UPDATE ", "update refused: ", why, "; the current files stay");
    _state = State::FAILED;
    _failure = why;
    _offer.reset();
    _bytes.clear();
    _bytes.shrink_to_fit();
}

// Needs _offer to be set. The offset is the number of bytes already held: with 3000 held it asks
// for 3000, and the answering chunk must carry that same offset.
void PatchLoader::_ask() {
    _lobby.send({{"t", "patch_get"}, {"target", _offer->target}, {"offset", int64_t(_bytes.size())}});
}

void PatchLoader::on_message(const std::string& type, const json& msg) {
    if (type == "patch_offer") {
        // Taking a second offer here would throw away a running download or replace an update that
        // is already stored.
        if (_state == State::FETCHING || _state == State::READY) return;
        std::string why;
        auto offer = PatchManifest::read(msg, _key, &why);
        if (!offer) return _fail(why);
        if (offer->base != _base) return _fail("the update is for another build");
        if (offer->platform != _platform) return _fail("the update is for another system");
        if (offer->target == _build) return _fail("the update is the build already running");
        _offer = offer;
        _bytes.clear();
        _failure.clear();
        _state = State::FETCHING;
        Log::info("UPDATE ", "fetching update ", offer->target, " (", offer->size, " bytes)");
        _ask();
    } else if (type == "patch_chunk") {
        // Chunks still arriving after a failure are dropped quietly, so the first failure's reason
        // stays.
        if (_state != State::FETCHING || !_offer) return;
        if (!msg.contains("target") || !msg["target"].is_string() || msg["target"] != _offer->target) {
            return _fail("a chunk of another update came");
        }
        // Chunks must arrive in order without gaps or repeats: with 3000 bytes held, a second
        // chunk for offset 0 ends the download.
        if (!msg.contains("offset") || !msg["offset"].is_number_integer() ||
            msg["offset"].get<int64_t>() != int64_t(_bytes.size())) {
            return _fail("a chunk came at the wrong offset");
        }
        if (!msg.contains("data") || !msg["data"].is_string()) return _fail("a chunk without data came");
        const std::string& text = msg["data"].get_ref<const std::string&>();
        // Bounds the decoded size before decoding, as four base64 characters carry at most three
        // bytes. The extra 3 leaves room for padding: a 10-byte update takes 16 characters, which
        // count as 12, within the limit of 13.
        if (text.size() / 4 * 3 > size_t(_offer->size) + 3) return _fail("a chunk is larger than the update");
        auto data = Base64::decode(text);
        if (!data) return _fail("a chunk is not base64");
        // An empty chunk would leave the offset unchanged, and the same request would repeat
        // without end.
        if (data->empty()) return _fail("the update ended before its size");
        // Keeps the total from passing the announced size, so the equality test below cannot be
        // skipped over.
        if (int64_t(_bytes.size() + data->size()) > _offer->size) return _fail("the update is larger than announced");
        _bytes += *data;
        if (int64_t(_bytes.size()) == _offer->size) return _finish();
        _ask();
    } else if (type == "patch_gone") {
        if (_state == State::FETCHING) _fail("the lobby no longer has the update");
    }
}

// The hash is checked before anything touches the disk, and the pack is written before the active
// record, so a failed pack write never leaves a new record pointing at it.
void PatchLoader::_finish() {
    if (Crypto::sha256_hex(ByteView(_bytes)) != _offer->sha256) return _fail("the update's hash is wrong");
    std::error_code ec;
    std::filesystem::create_directories(_dir, ec);
    auto pack = UserPaths::inside(_dir, _offer->file);
    // The pack must sit directly in the folder; a name such as "sub/x" has another parent and is
    // refused.
    if (!pack || pack->parent_path() != _dir) return _fail("the update's file name is not allowed");
    if (!AtomicFile::write(*pack, std::string_view(_bytes))) return _fail("the update could not be written");
    if (!AtomicFile::write(_dir / ACTIVE, std::string_view(_offer->to_json().dump(1)))) {
        return _fail("the update could not be made active");
    }
    Log::info("UPDATE ", "update ", _offer->target, " is ready for the next start");
    _state = State::READY;
    _bytes.clear();
    ready.emit(_offer->target);
}

// Returns the folder of unpacked content, or nothing when the shipped files are to be used.
std::optional<std::filesystem::path> PatchLoader::activate(const std::filesystem::path& dir,
                                                           std::string_view public_key_pem, const std::string& base,
                                                           const std::string& platform) {
    std::error_code ec;
    // Having no active update is the normal case, so it gives no warning.
    if (!std::filesystem::exists(dir / ACTIVE, ec)) return std::nullopt;
    auto refuse = [](const std::string& why) -> std::optional<std::filesystem::path> {
        Log::warn("UPDATE ", "the active update is not used: ", why, "; the shipped files stay");
        return std::nullopt;
    };
    auto text = Files::read(dir / ACTIVE, ACTIVE_MAX_BYTES);
    if (!text) return refuse("active.json cannot be read");
    std::string why;
    // With exceptions turned off, broken JSON becomes a discarded value that goes to the manifest
    // reader instead of throwing.
    auto m = PatchManifest::read(json::parse(*text, nullptr, false), public_key_pem, &why);
    if (!m) return refuse(why);
    if (m->base != base || m->platform != platform) return refuse("it is for another build or system");
    auto pack_path = UserPaths::inside(dir, m->file);
    if (!pack_path || pack_path->parent_path() != dir) return refuse("its file name is not allowed");
    auto pack = Files::read(*pack_path, size_t(m->size));
    if (!pack || int64_t(pack->size()) != m->size) return refuse("the pack is missing or of the wrong size");
    // Comes before unpacking, so the unpacker only gets bytes that match the manifest.
    if (Crypto::sha256_hex(ByteView(*pack)) != m->sha256) return refuse("the pack's hash is wrong");
    auto records = RecordContainer::unpack(*pack, size_t(PatchManifest::SIZE_MAX_BYTES) * 4);
    if (!records || records->size() > PACK_FILES_MAX) return refuse("the pack cannot be unpacked");
    // Each start unpacks afresh, so edits to the unpacked files never last.
    std::filesystem::path out = dir / (m->target + ".content");
    // Unpacking goes to a side folder that takes the final name only when complete. Remains of an
    // interrupted start are cleared first, so they cannot mix with the new files.
    std::filesystem::path fresh = dir / (m->target + ".content.new");
    std::filesystem::remove_all(fresh, ec);
    std::filesystem::create_directories(fresh, ec);
    for (const json& r : *records) {
        if (!r.is_object() || !r.contains("path") || !r["path"].is_string() || !r.contains("data") ||
            !r["data"].is_binary()) {
            std::filesystem::remove_all(fresh, ec);
            return refuse("the pack holds a broken entry");
        }
        std::string path = r["path"].get<std::string>();
        auto target = UserPaths::inside(fresh, path);
        // One refused entry rejects the whole pack, and the partly filled side folder is removed.
        if (!target || path.empty() || code_like(path)) {
            std::filesystem::remove_all(fresh, ec);
            return refuse("the pack holds a file that is not content");
        }
        std::filesystem::create_directories(target->parent_path(), ec);
        const auto& bytes = r["data"].get_binary();
        if (!AtomicFile::write(*target, std::span<const uint8_t>(bytes.data(), bytes.size()))) {
            std::filesystem::remove_all(fresh, ec);
            return refuse("the pack could not be unpacked");
        }
    }
    // The old folder has to go first, because a rename onto a folder that is not empty fails. A
    // successful rename clears ec, so the test below sees only the rename's own result.
    std::filesystem::remove_all(out, ec);
    std::filesystem::rename(fresh, out, ec);
    if (ec) return refuse("the unpacked folder could not be put in place");
    Log::info("UPDATE ", "using update ", m->target);
    return out;
}

}  // namespace qel
