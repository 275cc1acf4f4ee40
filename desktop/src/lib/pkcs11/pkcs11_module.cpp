/*
 * Opens a PKCS#11 module through its function list and runs slot listing, login, object search,
 * attribute reads and signing on it. open_pkcs11_module loads the library, fetches the list, and
 * hands out the module only once C_Initialize has succeeded; open_session then gives sessions that
 * call through the same list with their own handle. A private key normally becomes visible to
 * find_objects only after login_user. Return codes other than CKR_OK become error text in
 * std::expected, apart from the few that the slot listing and the attribute length query handle
 * themselves.
 */
#include "pkcs11/pkcs11_module.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "pkcs11/pkcs11_error.hpp"
#include "pkcs11/pkcs11_messages.hpp"

namespace lom::pkcs11 {

namespace {

// One byte that stands in for an empty input: a module may answer
// CKR_ARGUMENTS_BAD to a null pointer even when the length is 0.
constexpr CK_BYTE kEmptyInput[1] = {0};

// Calls one entry of the function list; a missing entry or an error return
// becomes the layer's error text.
template <typename Function, typename... Args>
std::expected<void, std::string> call(std::string_view name, Function function, Args... args) {
  // Entries come from the module and may be null; this text names no function, unlike the one for
  // an error return.
  if (function == nullptr) return std::unexpected(std::string(kNullFunctionPointer));
  const CK_RV rv = function(args...);
  if (rv != CKR_OK) return std::unexpected(function_error(name, rv));
  return {};
}

// The same, answering the raw return value for callers that treat some errors apart.
template <typename Function, typename... Args>
std::expected<CK_RV, std::string> call_raw(Function function, Args... args) {
  if (function == nullptr) return std::unexpected(std::string(kNullFunctionPointer));
  return function(args...);
}

CK_BYTE_PTR input_pointer(std::span<const std::uint8_t> data) {
  return const_cast<CK_BYTE_PTR>(data.empty() ? kEmptyInput : data.data());
}

}  // namespace

// `functions` must be non-null and come from `library`: the methods and the destructor dereference
// it unchecked, and it is usable only while that library stays loaded.
Pkcs11Module::Pkcs11Module(ModuleLibrary library, CK_FUNCTION_LIST_PTR functions)
    : library_(std::move(library)), functions_(functions) {}

Pkcs11Module::~Pkcs11Module() {
  // Also after a failed C_Initialize: some modules keep state from a half-done start.
  if (functions_->C_Finalize != nullptr) functions_->C_Finalize(nullptr);
  initialized_ = false;
  // library_ unloads after this body.
}

std::expected<void, std::string> Pkcs11Module::initialize() {
  CK_C_INITIALIZE_ARGS args{};
  args.CreateMutex = nullptr;
  args.DestroyMutex = nullptr;
  args.LockMutex = nullptr;
  args.UnlockMutex = nullptr;
  args.flags = CKF_OS_LOCKING_OK;
  args.pReserved = nullptr;
  // Any return but CKR_OK is a failure, CKR_CRYPTOKI_ALREADY_INITIALIZED included, so
  // open_pkcs11_module then gives no module.
  auto result = call("Initialize", functions_->C_Initialize, &args);
  if (result) initialized_ = true;
  return result;
}

std::expected<std::vector<CK_SLOT_ID>, std::string> Pkcs11Module::slots_with_token() const {
  CK_ULONG count = 0;
  // A null list pointer asks only for the number of slots.
  if (auto counted = call("GetSlotList", functions_->C_GetSlotList, CK_TRUE, nullptr, &count); !counted) {
    return std::unexpected(counted.error());
  }
  std::vector<CK_SLOT_ID> slots;
  for (;;) {
    // A token inserted between the two calls makes the list longer: ask again
    // with the count the module just reported.
    slots.assign(count, 0);
    // With a count of 0 the pointer is null, so this is a second count query and the answer stays
    // empty.
    auto rv = call_raw(functions_->C_GetSlotList, CK_TRUE, slots.empty() ? nullptr : slots.data(), &count);
    if (!rv) return std::unexpected(rv.error());
    if (*rv == CKR_BUFFER_TOO_SMALL) continue;
    if (*rv != CKR_OK) return std::unexpected(function_error("GetSlotList", *rv));
    break;
  }
  // A token removed between the calls makes the list shorter: room for 3 and a count of 2 leaves 2
  // slots. The minimum keeps resize from adding zero slots the module never wrote.
  slots.resize(std::min<std::size_t>(count, slots.size()));
  return slots;
}

std::expected<std::string, std::string> Pkcs11Module::token_label(CK_SLOT_ID slot) const {
  CK_TOKEN_INFO info{};
  if (auto read = call("GetTokenInfo", functions_->C_GetTokenInfo, slot, &info); !read) {
    return std::unexpected(read.error());
  }
  // The field has no terminating zero, so the length comes from its size; the padding is left for
  // the caller to trim.
  return std::string(reinterpret_cast<const char*>(info.label), sizeof info.label);
}

std::expected<Pkcs11Session, std::string> Pkcs11Module::open_session(CK_SLOT_ID slot, CK_FLAGS flags) {
  CK_SESSION_HANDLE handle = 0;
  if (auto opened = call("OpenSession", functions_->C_OpenSession, slot, flags, nullptr, nullptr, &handle);
      !opened) {
    return std::unexpected(opened.error());
  }
  // shared_from_this needs a module already owned by a shared_ptr and throws std::bad_weak_ptr
  // otherwise. From here the session owns the handle and closes it.
  return Pkcs11Session(shared_from_this(), handle);
}

std::expected<std::shared_ptr<Pkcs11Module>, std::string> open_pkcs11_module(const std::string& path) {
  auto library = ModuleLibrary::load(path);
  if (!library) return std::unexpected(format_module_unreachable_error(path, library.error()));
  auto entry = library->symbol("C_GetFunctionList");
  if (!entry) return std::unexpected(format_module_unreachable_error(path, entry.error()));

  auto get_function_list = reinterpret_cast<CK_C_GetFunctionList>(*entry);
  CK_FUNCTION_LIST_PTR functions = nullptr;
  // The standard allows C_GetFunctionList before C_Initialize, and C_Initialize itself is reached
  // through the list it returns.
  const CK_RV rv = get_function_list(&functions);
  if (rv != CKR_OK) {
    return std::unexpected(format_module_unreachable_error(path, function_error("GetFunctionList", rv)));
  }
  // A module can answer CKR_OK and still leave the pointer null; this must be caught before the
  // constructor stores it.
  if (functions == nullptr) {
    return std::unexpected(format_module_unreachable_error(path, kNullFunctionPointer));
  }

  // `library` is moved from here on; the module object holds the loaded library.
  auto module = std::make_shared<Pkcs11Module>(std::move(*library), functions);
  if (auto initialized = module->initialize(); !initialized) {
    // Dropping `module` on the way out finalises and unloads it.
    return std::unexpected(format_init_error(path, initialized.error()));
  }
  return module;
}

Pkcs11Session::Pkcs11Session(std::shared_ptr<Pkcs11Module> module, CK_SESSION_HANDLE handle)
    : module_(std::move(module)), handle_(handle) {}

// The source is left with a null module_, which its destructor takes as nothing to close, so
// C_CloseSession runs once per handle.
Pkcs11Session::Pkcs11Session(Pkcs11Session&& other) noexcept
    : module_(std::move(other.module_)), handle_(std::exchange(other.handle_, 0)) {}

Pkcs11Session::~Pkcs11Session() {
  if (!module_) return;
  if (auto close = module_->functions().C_CloseSession) close(handle_);
}

std::expected<void, std::string> Pkcs11Session::login_user(std::string_view pin) {
  auto length = to_module_length(pin.size());
  if (!length) return std::unexpected(length.error());
  // std::string_view of an empty std::string still points at its buffer; keep
  // a non-null pointer for every PIN.
  auto bytes = reinterpret_cast<CK_UTF8CHAR_PTR>(const_cast<char*>(pin.data() != nullptr ? pin.data() : ""));
  // Login state is shared by the program's sessions on a token, so a module may answer
  // CKR_USER_ALREADY_LOGGED_IN; that too is returned as an error.
  return call("Login", module_->functions().C_Login, handle_, CKU_USER, bytes, *length);
}

// Runs one search from C_FindObjectsInit to C_FindObjectsFinal. The values the template points to
// must stay alive during the call. An empty result is a success, not an error.
std::expected<std::vector<CK_OBJECT_HANDLE>, std::string> Pkcs11Session::find_objects(
    std::span<CK_ATTRIBUTE> search) {
  const auto& functions = module_->functions();
  auto template_length = to_module_length(search.size());
  if (!template_length) return std::unexpected(template_length.error());
  if (auto started =
          call("FindObjectsInit", functions.C_FindObjectsInit, handle_, search.data(), *template_length);
      !started) {
    return std::unexpected(started.error());
  }

  constexpr CK_ULONG kBatch = 10;
  std::vector<CK_OBJECT_HANDLE> found;
  std::array<CK_OBJECT_HANDLE, kBatch> batch{};
  for (;;) {
    CK_ULONG count = 0;
    if (auto next = call("FindObjects", functions.C_FindObjects, handle_, batch.data(), kBatch, &count);
        !next) {
      return std::unexpected(next.error());
    }
    // Only a count of 0 ends the search, not a short batch: 23 matches may arrive as 10, 10, 3 and
    // then 0.
    if (count == 0) break;
    // The minimum keeps the copy inside the array should a module report more than kBatch.
    found.insert(found.end(), batch.begin(), batch.begin() + std::min(count, kBatch));
  }

  // A session can have only one search active, so it must be ended before find_objects can run
  // again on this session.
  if (auto finished = call("FindObjectsFinal", functions.C_FindObjectsFinal, handle_); !finished) {
    return std::unexpected(finished.error());
  }
  return found;
}

// The result has one entry per requested type at the same index, so callers can address attributes
// by position even when some are absent.
std::expected<std::vector<AttributeValue>, std::string> Pkcs11Session::read_attributes(
    CK_OBJECT_HANDLE object, std::span<const CK_ATTRIBUTE_TYPE> types) {
  const auto get_attribute_value = module_->functions().C_GetAttributeValue;

  // Length of each attribute; absent ones stay out of the read.
  std::vector<std::optional<CK_ULONG>> lengths;
  lengths.reserve(types.size());
  for (CK_ATTRIBUTE_TYPE type : types) {
    CK_ATTRIBUTE query{type, nullptr, 0};
    // Types are queried one at a time so that a sensitive or unknown one marks only its own entry
    // absent.
    auto rv = call_raw(get_attribute_value, handle_, object, &query, CK_ULONG{1});
    if (!rv) return std::unexpected(rv.error());
    if (*rv == CKR_ATTRIBUTE_SENSITIVE || *rv == CKR_ATTRIBUTE_TYPE_INVALID) {
      lengths.emplace_back();
    } else if (*rv != CKR_OK) {
      return std::unexpected(function_error("GetAttributeValue", *rv));
    } else if (query.ulValueLen == CK_UNAVAILABLE_INFORMATION) {
      // This value is a marker, not a length, and must not reach the buffer allocation below.
      lengths.emplace_back();
    } else {
      lengths.emplace_back(query.ulValueLen);
    }
  }

  std::vector<AttributeValue> values(types.size());
  std::vector<CK_ATTRIBUTE> read;
  // Maps entries of `read` back to the caller's order: with three types and the second absent,
  // positions is {0, 2}.
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (!lengths[i]) continue;
    // One spare byte keeps the buffer's address non-null for a zero-length value.
    values[i].emplace(static_cast<std::size_t>(*lengths[i]) + 1, std::uint8_t{0});
    // The pointer stays valid because `values` has its final size and no buffer is resized before
    // the read. The length given excludes the spare byte.
    read.push_back(CK_ATTRIBUTE{types[i], values[i]->data(), *lengths[i]});
    positions.push_back(i);
  }
  if (read.empty()) return values;

  auto read_length = to_module_length(read.size());
  if (!read_length) return std::unexpected(read_length.error());
  // Unlike in the length queries, any error here fails the whole call, even a sensitive or invalid
  // attribute.
  if (auto done = call("GetAttributeValue", get_attribute_value, handle_, object, read.data(), *read_length);
      !done) {
    return std::unexpected(done.error());
  }
  for (std::size_t k = 0; k < read.size(); ++k) {
    auto& value = values[positions[k]];
    const CK_ULONG returned = read[k].ulValueLen;
    // A length of 5 has a 6-byte buffer: a returned 5 cuts off the spare byte, while a returned 7
    // makes the value absent. A returned 0 gives a present but empty value, which callers can tell
    // from an absent one.
    if (returned == CK_UNAVAILABLE_INFORMATION || returned > *lengths[positions[k]]) {
      value.reset();
    } else {
      value->resize(static_cast<std::size_t>(returned));
    }
  }
  return values;
}

std::expected<std::vector<std::uint8_t>, std::string> Pkcs11Session::sign(
    CK_OBJECT_HANDLE key, CK_MECHANISM_TYPE mechanism, std::span<const std::uint8_t> data) {
  const auto& functions = module_->functions();
  auto data_length = to_module_length(data.size());
  if (!data_length) return std::unexpected(data_length.error());

  // The mechanism is passed without a parameter, so only mechanisms that need none work here.
  CK_MECHANISM how{mechanism, nullptr, 0};
  if (auto started = call("SignInit", functions.C_SignInit, handle_, &how, key); !started) {
    return std::unexpected(started.error());
  }

  CK_ULONG signature_length = 0;
  // A length query leaves the signing operation active, so the second C_Sign needs no new
  // C_SignInit. Both calls must get the same data.
  if (auto sized = call("Sign", functions.C_Sign, handle_, input_pointer(data), *data_length, nullptr,
                        &signature_length);
      !sized) {
    return std::unexpected(sized.error());
  }
  std::vector<std::uint8_t> signature(static_cast<std::size_t>(signature_length), 0);
  CK_ULONG written = signature_length;
  if (auto signed_ = call("Sign", functions.C_Sign, handle_, input_pointer(data), *data_length,
                          signature.data(), &written);
      !signed_) {
    return std::unexpected(signed_.error());
  }
  // The length query may answer an upper bound: 72 reported and 70 written leaves 70 bytes.
  signature.resize(std::min<std::size_t>(written, signature.size()));
  return signature;
}

}  // namespace lom::pkcs11
