#pragma once
// Verification of a minisign signature against a minisign public key, both given as
// the standard Base64 encoding of the whole minisign file.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace lom::updater {

// Answers nothing when the signature is good, else why it is not. Accepts the plain
// form ("Ed", Ed25519 over the data) and the prehashed form ("ED", over its BLAKE2b-512
// hash); the global signature over the signature and its trusted comment must hold too.
std::expected<void, std::string> verify_minisign(std::span<const std::uint8_t> data, std::string_view signature_b64,
                                                 std::string_view pubkey_b64);

}  // namespace lom::updater
