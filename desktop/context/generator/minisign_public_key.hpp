#pragma once
// The updater's public key as the configuration carries it: the whole
// minisign public-key file, Base64-encoded.
#include <expected>
#include <string>
#include <string_view>

namespace lom::context_gen {

// Checks that the text is a minisign public-key file (an "untrusted comment:"
// line, then the Base64 of an Ed25519 key, each ended by a line feed) and
// answers its standard Base64 encoding, or what is wrong with it.
std::expected<std::string, std::string> encode_public_key_file(std::string_view file_text);

}  // namespace lom::context_gen
