#pragma once
// A token's first certificate, as discovery answers it and signing sends it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pkcs11/pkcs11_module.hpp"

namespace lom::pkcs11 {

struct TokenCertificate {
  std::vector<std::uint8_t> value;  // DER, the object's CKA_VALUE
  std::string label;                // CKA_LABEL as UTF-8; empty when absent
};

// The first certificate object, in the module's order, with a non-empty value
// and the object handle it came from. A failed search or attribute read answers
// none at once: later certificates are not tried.
struct FoundCertificate {
  CK_OBJECT_HANDLE handle;
  TokenCertificate certificate;
};
std::optional<FoundCertificate> find_first_certificate(Pkcs11Session& session);

std::optional<TokenCertificate> find_token_certificate(Pkcs11Session& session);

// Standard Base64 of the DER value; the label is dropped.
std::string certificate_to_base64(const TokenCertificate& certificate);

}  // namespace lom::pkcs11
