#pragma once
// The signed update manifest: {"base", "target", "platform", "sha256",
// "size", "sig", "file"}. "sig" is base64 of an RSA-SHA256 signature of
// "QEL-PATCH|base|target|platform|sha256|size" under the release key; the
// public half is built into the program. Every field is checked before
// anything is fetched: names of [A-Za-z0-9._-] only, "sha256" 64 lower-case
// hex, "size" a whole number from 1 to SIZE_MAX_BYTES.
//
// A pack (format ours) is a record container of {"path": content path,
// "data": bytes} records: content that shadows the shipped files, never code.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

struct PatchManifest {
    static constexpr int64_t SIZE_MAX_BYTES = int64_t(64) << 20;
    static constexpr size_t FIELD_MAX = 64;
    static constexpr size_t SIG_TEXT_MAX = 4096;

    std::string base;
    std::string target;
    std::string platform;
    std::string sha256;
    int64_t size = 0;
    std::string sig;
    std::string file;

    // The text the signature covers.
    std::string signed_text() const;
    nlohmann::json to_json() const;

    // The manifest when every field is well formed and the signature holds
    // under `public_key_pem`; else nothing, with the reason in *why.
    static std::optional<PatchManifest> read(const nlohmann::json& record, std::string_view public_key_pem,
                                             std::string* why);
    // For operators and tests: the manifest of a pack, signed with a private key.
    static std::optional<PatchManifest> sign(std::string_view pack, const std::string& base, const std::string& target,
                                             const std::string& platform, const std::string& file,
                                             std::string_view private_key_pem);

    // A pack of content files (path -> bytes).
    static std::string make_pack(const std::vector<std::pair<std::string, std::string>>& files);
};

}  // namespace qel
