#pragma once
// Token discovery and signing through a vendor's PKCS#11 module, as the page's
// pkcs11 commands call them. Plain types only: the shell never sees PKCS#11.
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lom {

struct Pkcs11TokenEntry {
  std::string module_path;
  std::uint64_t slot_id;
  std::string token_label;
  std::string cert_b64;
  std::string cert_label;
};

struct Pkcs11SignResult {
  std::string signature_b64;
  std::string cert_b64;
};

// Keys module_path, slot_id, token_label, cert_b64, cert_label, in that order.
nlohmann::ordered_json to_json(const Pkcs11TokenEntry& entry);
// Keys signature_b64, cert_b64, in that order.
nlohmann::ordered_json to_json(const Pkcs11SignResult& result);

// Every token with a certificate, over every module that loads; never fails.
std::vector<Pkcs11TokenEntry> pkcs11_discover(const std::vector<std::string>& module_paths);

// Signs the decoded data with the token's key after a PIN login; the PIN is wiped after use.
std::expected<Pkcs11SignResult, std::string> pkcs11_sign(const std::string& module_path,
                                                         std::uint64_t slot_id, std::string pin,
                                                         const std::string& data_b64);

}  // namespace lom
