#pragma once
// Which private key signs when a token holds more than one.
#include <span>

#include "pkcs11/pkcs11_module.hpp"

namespace lom::pkcs11 {

// The key whose CKA_ID equals the certificate's, so that the signature belongs
// to the certificate sent along with it. With a single key, with no matching
// key, or when the ids cannot be read: the first key.
CK_OBJECT_HANDLE choose_signing_key(Pkcs11Session& session, std::span<const CK_OBJECT_HANDLE> keys,
                                    CK_OBJECT_HANDLE certificate);

}  // namespace lom::pkcs11
