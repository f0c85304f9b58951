/*
 * Keeps one login session on disk, encrypted under a key made from the device id and a salt in the
 * file. save() lays out magic, salt, nonce and sealed JSON in one buffer and writes it atomically;
 * load() walks the same layout back and returns nothing at the first check that fails. Both apply
 * the same length limits to name and token, so a change to the layout or the limits has to be made
 * on both sides.
 */
#include "online/SessionStore.h"

#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>
#include <sodium.h>

#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// "QSS1" | salt | nonce | sealed JSON {"user", "token"}
constexpr char MAGIC[4] = {'Q', 'S', 'S', '1'};
constexpr size_t SALT_BYTES = 16;
// 4 + 16 + 24 = 44 bytes stand before the sealed part. With the 16-byte authentication tag, the
// shortest file load() goes on to open is 60 bytes.
constexpr size_t HEADER = sizeof(MAGIC) + SALT_BYTES + crypto_secretbox_NONCEBYTES;

// sodium_init() returns 0 the first time, 1 when already initialised and -1 on failure, so both 0
// and 1 count as ready. The static runs it once.
bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Hashes the device id with the salt as the hash key. The same id and salt give the same key
// again, which is what lets load() open what save() sealed.
std::vector<unsigned char> key_for(const std::string& device_id, const unsigned char* salt) {
    std::vector<unsigned char> key(crypto_secretbox_KEYBYTES);
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(device_id.data()),
                       device_id.size(), salt, SALT_BYTES);
    return key;
}

}  // namespace

SessionStore::SessionStore(std::filesystem::path file, std::string device_id)
    : _file(std::move(file)), _device_id(std::move(device_id)) {}

std::optional<SavedSession> SessionStore::load() const {
    std::error_code ec;
    if (_file.empty() || !std::filesystem::exists(_file, ec)) return std::nullopt;
    if (!sodium_ready() || _device_id.empty()) {
        Log::warn("LOBBY ", "the saved session cannot be opened on this machine");
        return std::nullopt;
    }
    auto bytes = Files::read(_file, MAX_FILE_BYTES);
    if (!bytes || bytes->size() < HEADER + crypto_secretbox_MACBYTES ||
        std::memcmp(bytes->data(), MAGIC, sizeof(MAGIC)) != 0) {
        Log::warn("LOBBY ", "the saved session is damaged; log in again");
        return std::nullopt;
    }
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes->data());
    const unsigned char* salt = raw + sizeof(MAGIC);
    const unsigned char* nonce = salt + SALT_BYTES;
    std::vector<unsigned char> key = key_for(_device_id, salt);
    size_t sealed = bytes->size() - HEADER;
    // The subtraction cannot wrap, because the size check above guarantees at least the tag's
    // length after the header.
    std::vector<unsigned char> plain(sealed - crypto_secretbox_MACBYTES);
    int bad = crypto_secretbox_open_easy(plain.data(), raw + HEADER, sealed, nonce, key.data());
    // The key is wiped before the result is looked at, so the failure path clears it too.
    sodium_memzero(key.data(), key.size());
    if (bad != 0) {
        Log::warn("LOBBY ", "the saved session does not open on this machine; log in again");
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which the is_object() test
    // below rejects.
    auto record = nlohmann::json::parse(plain.begin(), plain.end(), nullptr, false);
    sodium_memzero(plain.data(), plain.size());
    if (!record.is_object() || !record.contains("user") || !record["user"].is_string() || !record.contains("token") ||
        !record["token"].is_string()) {
        Log::warn("LOBBY ", "the saved session is damaged; log in again");
        return std::nullopt;
    }
    SavedSession out{record["user"].get<std::string>(), record["token"].get<std::string>()};
    if (out.user.empty() || out.user.size() > USER_MAX || out.token.empty() || out.token.size() > TOKEN_MAX) {
        Log::warn("LOBBY ", "the saved session is damaged; log in again");
        return std::nullopt;
    }
    return out;
}

bool SessionStore::save(const SavedSession& session) const {
    if (!sodium_ready() || _device_id.empty() || _file.empty()) {
        Log::warn("LOBBY ", "the session cannot be saved on this machine");
        return false;
    }
    // These limits also keep the file under MAX_FILE_BYTES. Even if JSON escaping made each of the
    // 64 + 512 bytes six long, the file would be 3456 + 22 + 60 = 3538 bytes, below 4096.
    if (session.user.empty() || session.user.size() > USER_MAX || session.token.empty() ||
        session.token.size() > TOKEN_MAX) {
        Log::warn("LOBBY ", "not saving a session without a usable name and token");
        return false;
    }
    std::string plain = nlohmann::json{{"user", session.user}, {"token", session.token}}.dump();
    std::string out(HEADER + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* raw = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(raw, MAGIC, sizeof(MAGIC));
    unsigned char* salt = raw + sizeof(MAGIC);
    unsigned char* nonce = salt + SALT_BYTES;
    // Keep the install's salt when a sealed file already carries one.
    auto old = Files::read(_file, MAX_FILE_BYTES);
    if (old && old->size() >= HEADER && std::memcmp(old->data(), MAGIC, sizeof(MAGIC)) == 0) {
        std::memcpy(salt, old->data() + sizeof(MAGIC), SALT_BYTES);
    } else {
        randombytes_buf(salt, SALT_BYTES);
    }
    // Drawn anew for each save: a kept salt gives the same key as before, and secretbox must not
    // use a nonce twice under one key.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    std::vector<unsigned char> key = key_for(_device_id, salt);
    crypto_secretbox_easy(raw + HEADER, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key.data());
    sodium_memzero(key.data(), key.size());
    sodium_memzero(plain.data(), plain.size());
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    if (!AtomicFile::write(_file, std::string_view(out), AtomicFile::PRIVATE_MODE)) {
        Log::warn("LOBBY ", "could not save the session");
        return false;
    }
    return true;
}

// The salt goes with the file, so the next save() draws a new one. A file that is already absent
// is no error.
void SessionStore::forget() const {
    std::error_code ec;
    std::filesystem::remove(_file, ec);
}

}  // namespace qel
