#pragma once
// Keys and certificates the tests make for themselves: a certificate authority trusted
// only by the tests' fetcher, and minisign key pairs made by Debian's minisign.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lom::updater::test {

struct TestAuthority {
  std::filesystem::path ca_file;
  std::filesystem::path server_cert_file;  // for 127.0.0.1 and localhost
  std::filesystem::path server_key_file;
  // Another authority's certificate for the same names, which the fetcher must not trust.
  std::filesystem::path stranger_cert_file;
  std::filesystem::path stranger_key_file;

  static TestAuthority make(const std::filesystem::path& folder);
};

class MinisignKey {
 public:
  static MinisignKey make(const std::filesystem::path& folder, const std::string& name);

  // Base64 of the public-key file, as the updater's `pubkey` setting holds it.
  std::string pubkey_b64() const;
  // Base64 of the signature file of these bytes, as a manifest's `signature` holds it.
  std::string sign_b64(const std::vector<std::uint8_t>& data, bool legacy = false,
                       const std::string& trusted_comment = "timestamp:1 file:package") const;

 private:
  std::filesystem::path folder_, public_file_, secret_file_;
};

std::string base64(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> unbase64(const std::string& text);

}  // namespace lom::updater::test
