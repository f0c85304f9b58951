/*
 * Turns a JSON record into an update manifest only when its fields are well formed and the
 * signature holds, and builds signed manifests and packs for the other end. read() tests the shape
 * of the fields first and runs the RSA check last, on a text rebuilt from the parsed values.
 * sign() builds its text through the same signed_text(), so the two agree as long as both go
 * through that function. The result of make_pack() can be handed to sign() as the pack.
 */
#include "online/PatchManifest.h"

#include "online/BuildInfo.h"
#include "platform/crypto/Crypto.h"
#include "platform/io/Base64.h"
#include "platform/io/RecordContainer.h"

namespace qel {

namespace {

using json = nlohmann::json;

bool lower_hex(std::string_view s) {
    if (s.size() != 64) return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Writes *out only when the field passes and *why only when it fails. "." and ".." are refused by
// hand, because as file names they would mean folders.
bool name_field(const json& record, const char* key, std::string* out, std::string* why) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_string()) {
        *why = std::string("\"") + key + "\" is missing or not text";
        return false;
    }
    const std::string& text = it->get_ref<const std::string&>();
    if (text.empty() || text.size() > PatchManifest::FIELD_MAX || !BuildInfo::plain_name(text) || text == "." ||
        text == "..") {
        *why = std::string("\"") + key + "\" is not a plain name";
        return false;
    }
    *out = text;
    return true;
}

}  // namespace

// The order of the parts and the "|" between them belong to the format: changing either makes
// existing signatures fail. A pack of 10 bytes ends the text in "|10".
std::string PatchManifest::signed_text() const {
    return "QEL-PATCH|" + base + "|" + target + "|" + platform + "|" + sha256 + "|" + std::to_string(size);
}

nlohmann::json PatchManifest::to_json() const {
    return {{"base", base}, {"target", target}, {"platform", platform}, {"sha256", sha256},
            {"size", size}, {"sig", sig},       {"file", file}};
}

std::optional<PatchManifest> PatchManifest::read(const json& record, std::string_view public_key_pem,
                                                 std::string* why) {
    std::string ignored;
    if (!why) why = &ignored;
    if (!record.is_object()) {
        *why = "the manifest is not a record";
        return std::nullopt;
    }
    PatchManifest m;
    if (!name_field(record, "base", &m.base, why) || !name_field(record, "target", &m.target, why) ||
        !name_field(record, "platform", &m.platform, why) || !name_field(record, "file", &m.file, why)) {
        return std::nullopt;
    }
    auto sha = record.find("sha256");
    if (sha == record.end() || !sha->is_string() || !lower_hex(sha->get_ref<const std::string&>())) {
        *why = "\"sha256\" is not 64 lower-case hex digits";
        return std::nullopt;
    }
    m.sha256 = sha->get<std::string>();
    auto size = record.find("size");
    // A value such as 5.0 is not an integer to the JSON library and fails. An unsigned value
    // beyond int64_t turns negative in get<int64_t>() and falls below the lower bound. The cap is
    // 64 << 20 = 67108864 bytes.
    if (size == record.end() || !size->is_number_integer() || size->get<int64_t>() < 1 ||
        size->get<int64_t>() > SIZE_MAX_BYTES) {
        *why = "\"size\" is not a whole number from 1 to the cap";
        return std::nullopt;
    }
    m.size = size->get<int64_t>();
    auto sig = record.find("sig");
    if (sig == record.end() || !sig->is_string() || sig->get_ref<const std::string&>().size() > SIG_TEXT_MAX) {
        *why = "\"sig\" is missing or too long";
        return std::nullopt;
    }
    m.sig = sig->get<std::string>();
    auto raw = Base64::decode(m.sig);
    if (!raw || raw->empty()) {
        *why = "\"sig\" is not base64";
        return std::nullopt;
    }
    std::string text = m.signed_text();
    if (!Crypto::rsa_verify_sha256(public_key_pem, ByteView(text), ByteView(*raw))) {
        *why = "the signature does not hold";
        return std::nullopt;
    }
    return m;
}

// The fields are taken as given: an empty pack gets size 0, which read() then refuses. Size and
// hash must be set before signed_text() is called, since both are part of the signed text.
std::optional<PatchManifest> PatchManifest::sign(std::string_view pack, const std::string& base,
                                                 const std::string& target, const std::string& platform,
                                                 const std::string& file, std::string_view private_key_pem) {
    PatchManifest m;
    m.base = base;
    m.target = target;
    m.platform = platform;
    m.file = file;
    m.size = int64_t(pack.size());
    m.sha256 = Crypto::sha256_hex(ByteView(pack));
    std::string text = m.signed_text();
    std::vector<uint8_t> sig = Crypto::rsa_sign_sha256(private_key_pem, ByteView(text));
    if (sig.empty()) return std::nullopt;
    m.sig = Base64::encode(std::span<const uint8_t>(sig));
    return m;
}

std::string PatchManifest::make_pack(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<json> records;
    for (const auto& [path, bytes] : files) {
        // Stored as binary because content bytes need not be valid UTF-8, which JSON text has to
        // be.
        records.push_back({{"path", path}, {"data", json::binary(std::vector<uint8_t>(bytes.begin(), bytes.end()))}});
    }
    return RecordContainer::pack(records);
}

}  // namespace qel
