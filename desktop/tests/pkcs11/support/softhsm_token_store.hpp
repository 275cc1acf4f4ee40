#pragma once
// A SoftHSM2 token store in a temporary folder, made fresh for each test:
// tokens, imported RSA keys and certificate objects, set up the way a user's
// card would hold them. Keys and certificates come from openssl at test time.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lom::pkcs11::testing {

using Bytes = std::vector<std::uint8_t>;

// Runs a shell command quietly; answers its exit status.
int run_quietly(const std::string& command);
Bytes read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes bytes_of(std::string_view text);

class SoftHsmTokenStore {
 public:
  static constexpr const char* kSoPin = "87654321";
  static constexpr const char* kUserPin = "1234";

  SoftHsmTokenStore();
  ~SoftHsmTokenStore();
  SoftHsmTokenStore(const SoftHsmTokenStore&) = delete;
  SoftHsmTokenStore& operator=(const SoftHsmTokenStore&) = delete;

  static std::string module_path();
  const std::filesystem::path& folder() const { return folder_; }

  void init_token(const std::string& label);
  // A fresh RSA key (PKCS#8 PEM) in the folder; answers its path.
  std::filesystem::path make_key(const std::string& name);
  // A self-signed certificate for the key, DER.
  Bytes make_certificate(const std::filesystem::path& key, const std::string& common_name);
  // The key pair onto the token, with CKA_ID given in hex.
  void import_key(const std::string& token, const std::filesystem::path& key, const std::string& label,
                  const std::string& id_hex);
  // A certificate object written with C_CreateObject.
  void add_certificate(const std::string& token, const Bytes& der, const std::string& label, const Bytes& id);
  // Turns CKA_SIGN off on the token's private keys.
  void forbid_signing(const std::string& token);

  // The slot ids the module lists, in its order, and the slot of a token.
  std::vector<std::uint64_t> slot_ids() const;
  std::uint64_t slot_of(const std::string& token) const;
  std::string token_label_of(std::uint64_t slot) const;

 private:
  std::filesystem::path folder_;
};

// What openssl makes of the same key: RSA PKCS#1 v1.5 over SHA-256.
Bytes openssl_signature(const std::filesystem::path& key, const Bytes& data);
std::string base64_of(const Bytes& bytes);

}  // namespace lom::pkcs11::testing
