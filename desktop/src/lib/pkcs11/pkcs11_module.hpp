#pragma once
// An opened PKCS#11 module and the sessions opened on it.
//
// The module is shared: the handle from open_pkcs11_module holds one reference
// and every session another. The last one to go calls C_Finalize and unloads
// the library, so a session always closes before its module is finalised.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pkcs11/module_library.hpp"
#include "pkcs11/pkcs11_api.hpp"

namespace lom::pkcs11 {

class Pkcs11Session;

class Pkcs11Module : public std::enable_shared_from_this<Pkcs11Module> {
 public:
  Pkcs11Module(ModuleLibrary library, CK_FUNCTION_LIST_PTR functions);
  Pkcs11Module(const Pkcs11Module&) = delete;
  Pkcs11Module& operator=(const Pkcs11Module&) = delete;
  ~Pkcs11Module();

  // C_Initialize with operating-system locking and no mutex callbacks.
  std::expected<void, std::string> initialize();

  // Slots with a token present, in the module's order.
  std::expected<std::vector<CK_SLOT_ID>, std::string> slots_with_token() const;

  // The token's label as the module pads it (32 bytes, blank padded).
  std::expected<std::string, std::string> token_label(CK_SLOT_ID slot) const;

  std::expected<Pkcs11Session, std::string> open_session(CK_SLOT_ID slot, CK_FLAGS flags);

  const CK_FUNCTION_LIST& functions() const { return *functions_; }

 private:
  ModuleLibrary library_;
  CK_FUNCTION_LIST_PTR functions_;
  bool initialized_ = false;
};

// Loads the module at `path`, takes its function list and initialises it.
// Failures: "Modul PKCS#11 inaccesibil (path): ..." or "Init PKCS#11 eşuat (path): ...".
std::expected<std::shared_ptr<Pkcs11Module>, std::string> open_pkcs11_module(const std::string& path);

// An attribute as read from an object: absent when sensitive, invalid or unavailable.
using AttributeValue = std::optional<std::vector<std::uint8_t>>;

class Pkcs11Session {
 public:
  Pkcs11Session(std::shared_ptr<Pkcs11Module> module, CK_SESSION_HANDLE handle);
  Pkcs11Session(Pkcs11Session&& other) noexcept;
  Pkcs11Session& operator=(Pkcs11Session&&) = delete;
  Pkcs11Session(const Pkcs11Session&) = delete;
  Pkcs11Session& operator=(const Pkcs11Session&) = delete;
  // C_CloseSession (its result ignored), then the module reference goes.
  ~Pkcs11Session();

  // C_Login as the normal user with the PIN's bytes.
  std::expected<void, std::string> login_user(std::string_view pin);

  // Every object matching the template, in the module's order.
  std::expected<std::vector<CK_OBJECT_HANDLE>, std::string> find_objects(std::span<CK_ATTRIBUTE> search);

  // The listed attributes of one object, in the order asked: a length query per
  // attribute, then one read of all those that have a length.
  std::expected<std::vector<AttributeValue>, std::string> read_attributes(
      CK_OBJECT_HANDLE object, std::span<const CK_ATTRIBUTE_TYPE> types);

  // C_SignInit, then C_Sign as a length query and again into a zeroed buffer.
  std::expected<std::vector<std::uint8_t>, std::string> sign(CK_OBJECT_HANDLE key,
                                                             CK_MECHANISM_TYPE mechanism,
                                                             std::span<const std::uint8_t> data);

 private:
  std::shared_ptr<Pkcs11Module> module_;
  CK_SESSION_HANDLE handle_;
};

}  // namespace lom::pkcs11
