/*
 * Checks an update's bytes against a minisign signature and public key. Both texts are Base64
 * around a whole file whose key and signature lines are Base64 again, so each is decoded, split
 * into lines and decoded once more. Sizes and algorithm letters are checked before any byte is
 * used, then the key ids are compared, then the signature over the data, and last the global
 * signature over that signature and its trusted comment. The first check that fails ends the run
 * with its reason, and nothing is kept between calls.
 */
#include "minisign_verification.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include <sodium.h>

namespace lom::updater {
namespace {

// The key and signature blobs share one layout: two algorithm letters, this id, then the key or
// signature itself.
constexpr std::size_t kKeyIdBytes = 8;
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

std::expected<std::vector<std::uint8_t>, std::string> decode_base64(std::string_view text, const char* what) {
  // Four characters give three bytes, and the extra 3 covers an incomplete last group: 56
  // characters get room for 45 bytes, of which a 42-byte key blob fills 42.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an `end` pointer, libsodium reports where it stopped instead of failing on leftover
  // characters, so the comparison with the text's end is what refuses trailing junk. Spaces and
  // line breaks are skipped.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::unexpected(std::string("the ") + what + " is not valid Base64");
  }
  out.resize(length);
  return out;
}

// Empty lines in the middle are kept, because callers pick lines by position. A final newline adds
// no empty line, and "a\r\nb" gives "a" and "b".
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

struct PublicKey {
  std::array<std::uint8_t, kKeyIdBytes> key_id{};
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> key{};
};

std::expected<PublicKey, std::string> read_public_key(std::string_view pubkey_b64) {
  const std::string bad = "the configured updater public key is not a minisign public key";
  auto file = decode_base64(pubkey_b64, "configured updater public key");
  if (!file) return std::unexpected(file.error());
  auto lines = split_lines(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
  // An untrusted comment line, then the key line.
  if (lines.size() < 2 || !lines[0].starts_with("untrusted comment:")) return std::unexpected(bad);
  auto raw = decode_base64(lines[1], "configured updater public key");
  // The size must be exactly 2 + 8 + 32 = 42 and is tested first, so the two letters are read only
  // from a blob that has them. The fixed-length copies below rely on it too.
  if (!raw || raw->size() != 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES || (*raw)[0] != 'E' || (*raw)[1] != 'd') {
    return std::unexpected(bad);
  }
  PublicKey key;
  std::copy_n(raw->begin() + 2, kKeyIdBytes, key.key_id.begin());
  std::copy_n(raw->begin() + 2 + kKeyIdBytes, crypto_sign_PUBLICKEYBYTES, key.key.begin());
  return key;
}

std::string key_id_text(const std::array<std::uint8_t, kKeyIdBytes>& id) {
  // minisign shows the id as the little-endian number in upper-case hex.
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  // The index is unsigned, so it is tested before it is lowered: the body sees 7 down to 0. Bytes
  // 01 02 03 04 05 06 07 08 come out as "0807060504030201".
  for (std::size_t i = kKeyIdBytes; i-- > 0;) {
    text += digits[id[i] >> 4];
    text += digits[id[i] & 15];
  }
  return text;
}

}  // namespace

std::expected<void, std::string> verify_minisign(std::span<const std::uint8_t> data, std::string_view signature_b64,
                                                 std::string_view pubkey_b64) {
  // libsodium answers 1 when it is already initialised, so only a negative value is a failure and
  // repeated calls are fine.
  if (sodium_init() < 0) return std::unexpected("the signature library could not be initialised");
  auto key = read_public_key(pubkey_b64);
  if (!key) return std::unexpected(key.error());

  const std::string bad = "the update's signature is not a minisign signature";
  auto file = decode_base64(signature_b64, "update's signature");
  if (!file) return std::unexpected(file.error());
  auto lines = split_lines(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
  // Four lines are needed: untrusted comment, signature, trusted comment, global signature.
  // Requiring the prefix here is what lets the last step cut it off without running past the line.
  if (lines.size() < 4 || !lines[0].starts_with("untrusted comment:") || !lines[2].starts_with(kTrustedPrefix)) {
    return std::unexpected(bad);
  }
  auto sig = decode_base64(lines[1], "update's signature");
  auto global = decode_base64(lines[3], "update's signature");
  // The signature blob is 2 + 8 + 64 = 74 bytes; the global signature is a bare 64, without
  // letters or id.
  if (!sig || sig->size() != 2 + kKeyIdBytes + crypto_sign_BYTES || !global || global->size() != crypto_sign_BYTES) {
    return std::unexpected(bad);
  }
  const bool prehashed = (*sig)[0] == 'E' && (*sig)[1] == 'D';
  if (!prehashed && !((*sig)[0] == 'E' && (*sig)[1] == 'd')) {
    return std::unexpected("the update's signature uses an unsupported algorithm");
  }
  std::array<std::uint8_t, kKeyIdBytes> sig_key_id{};
  std::copy_n(sig->begin() + 2, kKeyIdBytes, sig_key_id.begin());
  // Matching ids prove nothing by themselves; this test gives a clearer message than the failed
  // signature check that another key would cause.
  if (sig_key_id != key->key_id) {
    return std::unexpected("the update was signed with another key (key id " + key_id_text(sig_key_id) +
                           ", expected " + key_id_text(key->key_id) + ")");
  }
  // Points into `sig`, past the 10 bytes of letters and id, so `sig` must stay alive and unresized
  // until the end.
  const std::uint8_t* signature = sig->data() + 2 + kKeyIdBytes;

  int verified;
  if (prehashed) {
    // The prehashed form signs the full 64-byte unkeyed hash; a shorter output would be a
    // different hash, not a prefix of this one.
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
    verified = crypto_sign_verify_detached(signature, hash.data(), hash.size(), key->key.data());
  } else {
    verified = crypto_sign_verify_detached(signature, data.data(), data.size(), key->key.data());
  }
  if (verified != 0) return std::unexpected("the update package does not match its signature");

  // The global signature covers the signature and the trusted comment after its prefix.
  std::vector<std::uint8_t> covered(signature, signature + crypto_sign_BYTES);
  // Only the text after the prefix is signed: "trusted comment: v1" adds the two bytes "v1" to the
  // 64 of the signature. `split_lines` has already removed the line ending, which is not covered.
  covered.insert(covered.end(), lines[2].begin() + kTrustedPrefix.size(), lines[2].end());
  if (crypto_sign_verify_detached(global->data(), covered.data(), covered.size(), key->key.data()) != 0) {
    return std::unexpected("the trusted comment of the update's signature does not match its signature");
  }
  return {};
}

}  // namespace lom::updater
