#include "pkcs11/pkcs11_commands.hpp"

namespace lom {

nlohmann::ordered_json to_json(const Pkcs11TokenEntry& entry) {
  nlohmann::ordered_json out;
  out["module_path"] = entry.module_path;
  out["slot_id"] = entry.slot_id;
  out["token_label"] = entry.token_label;
  out["cert_b64"] = entry.cert_b64;
  out["cert_label"] = entry.cert_label;
  return out;
}

nlohmann::ordered_json to_json(const Pkcs11SignResult& result) {
  nlohmann::ordered_json out;
  out["signature_b64"] = result.signature_b64;
  out["cert_b64"] = result.cert_b64;
  return out;
}

std::vector<Pkcs11TokenEntry> pkcs11_discover(const std::vector<std::string>&) { return {}; }

std::expected<Pkcs11SignResult, std::string> pkcs11_sign(const std::string&, std::uint64_t, std::string,
                                                         const std::string&) {
  return std::unexpected(std::string("not built yet"));
}

}  // namespace lom
