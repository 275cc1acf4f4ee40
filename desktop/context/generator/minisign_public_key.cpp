/*
 * Checks the form of a two-line minisign public-key file and then Base64-encodes the file text as
 * a whole. The checks run from the outside in: line structure, line endings, decoded length,
 * algorithm letters. The decoded key serves only for checking and is dropped; the result still
 * holds the comment line and both line feeds.
 */
#include "minisign_public_key.hpp"

#include <sodium.h>

#include <vector>

#include "text_of.hpp"

namespace lom::context_gen {
namespace {

constexpr std::string_view kCommentPrefix = "untrusted comment: ";
constexpr std::size_t kKeyBytes = 2 + 8 + 32;  // "Ed", key id, Ed25519 public key

std::string base64(std::string_view bytes) {
  // The length libsodium reports includes the terminating NUL: 42 bytes need 56 characters, so 57
  // are reserved here and the last is cut off below.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

}  // namespace

std::expected<std::string, std::string> encode_public_key_file(std::string_view file_text) {
  // A repeated call returns 1, not an error, so only negative results count as failure.
  if (sodium_init() < 0) return std::unexpected("libsodium failed to initialise");
  std::size_t first_end = file_text.find('\n');
  if (first_end == std::string_view::npos) return std::unexpected("the key file has no line feed");
  std::string_view comment = file_text.substr(0, first_end);
  std::string_view rest = file_text.substr(first_end + 1);
  if (!comment.starts_with(kCommentPrefix)) {
    return std::unexpected("the first line is not an \"untrusted comment:\" line");
  }
  if (rest.empty() || rest.back() != '\n' || rest.find('\n') != rest.size() - 1) {
    return std::unexpected("the key line must be the second and last line, ended by a line feed");
  }
  std::string_view key_line = rest.substr(0, rest.size() - 1);
  if (comment.find('\r') != std::string_view::npos || key_line.find('\r') != std::string_view::npos) {
    return std::unexpected("the key file must use line feeds only");
  }

  // The spare byte lets a 43-byte key decode and then fail the length test; anything longer fails
  // in the decoder. With no ignore set and no end pointer, stray characters after the Base64 are
  // an error too.
  std::vector<unsigned char> key(kKeyBytes + 1);
  std::size_t key_length = 0;
  if (sodium_base642bin(key.data(), key.size(), key_line.data(), key_line.size(), nullptr, &key_length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      key_length != kKeyBytes) {
    return std::unexpected(text_of("the key line is not the Base64 of a ", kKeyBytes, "-byte minisign key"));
  }
  if (key[0] != 'E' || key[1] != 'd') return std::unexpected("the key is not an Ed25519 (\"Ed\") minisign key");
  return base64(file_text);
}

}  // namespace lom::context_gen
