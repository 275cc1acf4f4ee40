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

// The same records as compact JSON text (no white space), keys in the order above.
std::string serialize_token_entry(const Pkcs11TokenEntry& entry);
std::string serialize_sign_result(const Pkcs11SignResult& result);

// One entry per token slot of every module path that exists and loads, in the
// given order (a path given twice is listed twice); never fails.
std::vector<Pkcs11TokenEntry> pkcs11_discover(const std::vector<std::string>& module_paths);

// Signs the Base64-decoded data with the token's private key (RSA PKCS#1 v1.5,
// SHA-256) after a PIN login; answers a Romanian message on failure. The PIN's
// buffer is overwritten with zeros as soon as the login returns.
std::expected<Pkcs11SignResult, std::string> pkcs11_sign(const std::string& module_path,
                                                         std::uint64_t slot_id, std::string pin,
                                                         const std::string& data_b64);

}  // namespace lom
