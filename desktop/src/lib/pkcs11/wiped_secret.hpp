#pragma once
// Overwrites a secret string's whole buffer with zeros when asked and, at the
// latest, when the holder goes out of scope.
#include <sodium.h>

#include <string>

namespace lom::pkcs11 {

class WipedSecret {
 public:
  explicit WipedSecret(std::string& secret) : secret_(secret) {}
  WipedSecret(const WipedSecret&) = delete;
  WipedSecret& operator=(const WipedSecret&) = delete;
  ~WipedSecret() { wipe(); }

  std::string_view view() const { return secret_; }

  void wipe() noexcept {
    // The whole allocation, not only the characters in use.
    secret_.resize(secret_.capacity());
    sodium_memzero(secret_.data(), secret_.size());
    secret_.clear();
    secret_.shrink_to_fit();
  }

 private:
  std::string& secret_;
};

}  // namespace lom::pkcs11
