/*
 * Matches private keys to a certificate by comparing CKA_ID bytes, reading ids only when there is
 * a choice to make.
 */
#include "pkcs11/signing_key_choice.hpp"

#include <array>

namespace lom::pkcs11 {

namespace {

AttributeValue read_id(Pkcs11Session& session, CK_OBJECT_HANDLE object) {
  static constexpr std::array<CK_ATTRIBUTE_TYPE, 1> kId{CKA_ID};
  auto values = session.read_attributes(object, kId);
  // A failed read and an absent id look the same to the caller.
  if (!values) return std::nullopt;
  return std::move((*values)[0]);
}

}  // namespace

CK_OBJECT_HANDLE choose_signing_key(Pkcs11Session& session, std::span<const CK_OBJECT_HANDLE> keys,
                                    CK_OBJECT_HANDLE certificate) {
  // `keys` must not be empty: front() on an empty span is undefined.
  const CK_OBJECT_HANDLE first = keys.front();
  if (keys.size() < 2) return first;
  const AttributeValue certificate_id = read_id(session, certificate);
  // An empty id identifies nothing and could match an unrelated key.
  if (!certificate_id || certificate_id->empty()) return first;
  for (CK_OBJECT_HANDLE key : keys) {
    const AttributeValue key_id = read_id(session, key);
    if (key_id && *key_id == *certificate_id) return key;
  }
  return first;
}

}  // namespace lom::pkcs11
