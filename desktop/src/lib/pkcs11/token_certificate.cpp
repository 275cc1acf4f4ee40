/*
 * Searches a session for certificate objects and turns the first usable one into DER bytes and a
 * UTF-8 label. The object handle travels with it, so that the certificate's other attributes can
 * be read later.
 */
#include "pkcs11/token_certificate.hpp"

#include <array>

#include "pkcs11/base64_text.hpp"
#include "pkcs11/token_text.hpp"

namespace lom::pkcs11 {

std::optional<FoundCertificate> find_first_certificate(Pkcs11Session& session) {
  CK_OBJECT_CLASS certificate_class = CKO_CERTIFICATE;
  // The template points at the local certificate_class, which must outlive the search.
  std::array<CK_ATTRIBUTE, 1> search{{{CKA_CLASS, &certificate_class, sizeof certificate_class}}};
  auto handles = session.find_objects(search);
  if (!handles) return std::nullopt;

  // The order fixes the indexes below: 0 is the value, 1 the label.
  static constexpr std::array<CK_ATTRIBUTE_TYPE, 2> kWanted{CKA_VALUE, CKA_LABEL};
  for (CK_OBJECT_HANDLE handle : *handles) {
    auto attributes = session.read_attributes(handle, kWanted);
    if (!attributes) return std::nullopt;
    auto& value = (*attributes)[0];
    auto& label = (*attributes)[1];
    // Only a missing or empty value moves on to the next object.
    if (!value || value->empty()) continue;
    TokenCertificate certificate{std::move(*value), {}};
    if (label)
      certificate.label =
          utf8_lossy(std::string_view(reinterpret_cast<const char*>(label->data()), label->size()));
    return FoundCertificate{handle, std::move(certificate)};
  }
  return std::nullopt;
}

std::optional<TokenCertificate> find_token_certificate(Pkcs11Session& session) {
  auto found = find_first_certificate(session);
  if (!found) return std::nullopt;
  return std::move(found->certificate);
}

std::string certificate_to_base64(const TokenCertificate& certificate) {
  return encode_base64(certificate.value);
}

}  // namespace lom::pkcs11
