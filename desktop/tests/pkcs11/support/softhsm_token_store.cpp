/*
 * Builds a SoftHSM store in a temporary folder and changes its contents for tests. The constructor
 * points SOFTHSM2_CONF at that folder, and the command-line tools and the library started
 * afterwards find the store through it. Tokens, keys and certificates are made by running
 * softhsm2-util and openssl, while certificate objects, key attributes and slot queries go through
 * with_module, which loads and initialises the library for one piece of work. A token has to be
 * initialised before anything is put on it, and later calls find it by its label. Most failures
 * surface as std::runtime_error.
 */
#include "softhsm_token_store.hpp"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "pkcs11/pkcs11_api.hpp"

namespace lom::pkcs11::testing {

namespace {

// The test's own direct line to SoftHSM, opened and finalised around each
// change so that the code under test always finds the module uninitialised.
void with_module(const std::function<void(CK_FUNCTION_LIST_PTR)>& body) {
  void* library = dlopen(SoftHsmTokenStore::module_path().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw std::runtime_error("cannot load SoftHSM");
  auto get_list = reinterpret_cast<CK_C_GetFunctionList>(dlsym(library, "C_GetFunctionList"));
  CK_FUNCTION_LIST_PTR f = nullptr;
  // The order matters: a missing entry point is not called, and f is not used until get_list has
  // filled it.
  if (get_list == nullptr || get_list(&f) != CKR_OK || f->C_Initialize(nullptr) != CKR_OK) {
    dlclose(library);
    throw std::runtime_error("cannot initialise SoftHSM");
  }
  // The body throws when a PKCS#11 call fails. Finalising on that path too keeps the next
  // C_Initialize from finding the module still initialised, and it also ends sessions the body
  // left open.
  try {
    body(f);
  } catch (...) {
    f->C_Finalize(nullptr);
    dlclose(library);
    throw;
  }
  f->C_Finalize(nullptr);
  dlclose(library);
}

// The return value appears in decimal, so CKR_PIN_INCORRECT, 0xA0, reads as "C_Login failed: 160".
void check(CK_RV rv, const char* what) {
  if (rv != CKR_OK) throw std::runtime_error(std::string(what) + " failed: " + std::to_string(rv));
}

// Asks for the number of slots first, then fetches them. CK_TRUE limits the list to slots with a
// token present.
std::vector<CK_SLOT_ID> list_slots(CK_FUNCTION_LIST_PTR f) {
  CK_ULONG count = 0;
  check(f->C_GetSlotList(CK_TRUE, nullptr, &count), "C_GetSlotList");
  std::vector<CK_SLOT_ID> slots(count);
  check(f->C_GetSlotList(CK_TRUE, slots.data(), &count), "C_GetSlotList");
  // The second call sets count to what it really wrote, which may be less than was announced.
  slots.resize(count);
  return slots;
}

// The label field has a fixed width and no terminating null, so its size is passed and the blank
// padding cut off. A slot that cannot be read gives an empty label, which lets find_slot move on
// to the next.
std::string label_of(CK_FUNCTION_LIST_PTR f, CK_SLOT_ID slot) {
  CK_TOKEN_INFO info{};
  if (f->C_GetTokenInfo(slot, &info) != CKR_OK) return {};
  std::string label(reinterpret_cast<const char*>(info.label), sizeof info.label);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

CK_SLOT_ID find_slot(CK_FUNCTION_LIST_PTR f, const std::string& token) {
  for (CK_SLOT_ID slot : list_slots(f)) {
    if (label_of(f, slot) == token) return slot;
  }
  throw std::runtime_error("no token " + token);
}

// Opens a read-write session and logs in as the user, which is needed to store token objects and
// to see private keys. The caller closes the session.
CK_SESSION_HANDLE user_session(CK_FUNCTION_LIST_PTR f, const std::string& token) {
  CK_SESSION_HANDLE session = 0;
  check(
      f->C_OpenSession(find_slot(f, token), CKF_SERIAL_SESSION | CKF_RW_SESSION, nullptr, nullptr, &session),
      "C_OpenSession");
  // A copy, because C_Login takes a pointer to non-const characters.
  std::string pin = SoftHsmTokenStore::kUserPin;
  check(f->C_Login(session, CKU_USER, reinterpret_cast<CK_UTF8CHAR_PTR>(pin.data()), pin.size()), "C_Login");
  return session;
}

// The DER element at `at`: answers where its content starts and ends.
std::pair<std::size_t, std::size_t> der_element(const Bytes& der, std::size_t at) {
  // Steps over a tag of one byte.
  std::size_t i = at + 1;
  std::size_t length = der.at(i++);
  // With the high bit set, the low seven bits say how many length bytes follow. For 30 82 03 0A at
  // offset 0, two bytes give 0x030A, 778, so the content runs from 4 to 782.
  if (length & 0x80) {
    const std::size_t octets = length & 0x7F;
    length = 0;
    for (std::size_t k = 0; k < octets; ++k) length = (length << 8) | der.at(i++);
  }
  return {i, i + length};
}

// The subject name of an X.509 certificate, DER, which SoftHSM wants beside the value.
Bytes certificate_subject(const Bytes& der) {
  const std::size_t tbs = der_element(der, 0).first;  // Certificate ::= SEQUENCE { TBSCertificate, ... }
  // The content of the outer sequence begins with the TBSCertificate header, so taking the content
  // start a second time lands on its first field.
  std::size_t at = der_element(der, tbs).first;
  // The version is optional and tagged 0xA0; a version 1 certificate starts directly with the
  // serial number.
  if (der.at(at) == 0xA0) at = der_element(der, at).second;  // version
  for (int skip = 0; skip < 4; ++skip)
    at = der_element(der, at).second;  // serial, algorithm, issuer, validity
  // Copies from the tag rather than from the content, since CKA_SUBJECT holds the complete DER
  // name with its header.
  return Bytes(der.begin() + static_cast<long>(at),
               der.begin() + static_cast<long>(der_element(der, at).second));
}

// Makes the path one shell word even if it has blanks in it. The path must not contain a single
// quote.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

// On Linux std::system gives a wait status, so a command that exits with 1 yields 256. The callers
// in this file just compare it with 0.
int run_quietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// A file that cannot be opened reads as an empty vector, not as an error.
Bytes read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

SoftHsmTokenStore::SoftHsmTokenStore() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lom-pkcs11-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so afterwards pattern holds the name of the folder
  // it created.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  std::filesystem::create_directory(folder_ / "tokens");
  std::ofstream conf(folder_ / "softhsm2.conf");
  conf << "directories.tokendir = " << (folder_ / "tokens").string() << "\n"
       << "objectstore.backend = file\n"
       << "log.level = ERROR\n"
       << "slots.removable = false\n";
  // Closing writes the buffered text out, so the configuration is complete before SoftHSM reads
  // it.
  conf.close();
  // The variable belongs to the whole process, so a second store alive at the same time would
  // redirect the first.
  setenv("SOFTHSM2_CONF", (folder_ / "softhsm2.conf").c_str(), 1);
}

SoftHsmTokenStore::~SoftHsmTokenStore() {
  // With an error_code remove_all reports a failed deletion there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  unsetenv("SOFTHSM2_CONF");
}

std::string SoftHsmTokenStore::module_path() { return LOM_SOFTHSM_MODULE; }

// --free picks a slot whose token is not yet initialised, so each call adds a token. The label
// goes into single quotes and must not contain one.
void SoftHsmTokenStore::init_token(const std::string& label) {
  const std::string command = std::string(LOM_SOFTHSM_UTIL) + " --init-token --free --label '" + label +
                              "' --so-pin " + kSoPin + " --pin " + kUserPin;
  if (run_quietly(command) != 0) throw std::runtime_error("softhsm2-util --init-token failed");
}

std::filesystem::path SoftHsmTokenStore::make_key(const std::string& name) {
  const auto path = folder_ / (name + ".pem");
  const std::string command =
      std::string(LOM_OPENSSL) + " genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + quoted(path);
  if (run_quietly(command) != 0) throw std::runtime_error("openssl genpkey failed");
  return path;
}

Bytes SoftHsmTokenStore::make_certificate(const std::filesystem::path& key, const std::string& common_name) {
  // The file is named after the key, so a.pem gives a.der, and a second certificate for the same
  // key replaces that file.
  const auto path = folder_ / (key.stem().string() + ".der");
  const std::string command = std::string(LOM_OPENSSL) + " req -x509 -new -key " + quoted(key) +
                              " -subj '/CN=" + common_name + "' -days 2 -outform DER -out " + quoted(path);
  if (run_quietly(command) != 0) throw std::runtime_error("openssl req failed");
  return read_bytes(path);
}

void SoftHsmTokenStore::import_key(const std::string& token, const std::filesystem::path& key,
                                   const std::string& label, const std::string& id_hex) {
  const std::string command = std::string(LOM_SOFTHSM_UTIL) + " --import " + quoted(key) + " --token '" +
                              token + "' --label '" + label + "' --id " + id_hex + " --pin " + kUserPin;
  if (run_quietly(command) != 0) throw std::runtime_error("softhsm2-util --import failed");
}

void SoftHsmTokenStore::add_certificate(const std::string& token, const Bytes& der, const std::string& label,
                                        const Bytes& id) {
  with_module([&](CK_FUNCTION_LIST_PTR f) {
    CK_SESSION_HANDLE session = user_session(f, token);
    CK_OBJECT_CLASS object_class = CKO_CERTIFICATE;
    CK_CERTIFICATE_TYPE type = CKC_X_509;
    CK_BBOOL yes = CK_TRUE;
    // CK_ATTRIBUTE holds plain non-const pointers, so these copies must stay alive and unchanged
    // until C_CreateObject returns.
    Bytes value = der;
    std::string text = label;
    Bytes identifier = id;
    Bytes subject = certificate_subject(der);
    std::vector<CK_ATTRIBUTE> object{
        {CKA_CLASS, &object_class, sizeof object_class},
        {CKA_CERTIFICATE_TYPE, &type, sizeof type},
        {CKA_TOKEN, &yes, sizeof yes},
        {CKA_VALUE, value.data(), value.size()},
        {CKA_LABEL, text.data(), text.size()},
        {CKA_SUBJECT, subject.data(), subject.size()},
    };
    // An empty id leaves CKA_ID out of the template altogether.
    if (!identifier.empty()) object.push_back({CKA_ID, identifier.data(), identifier.size()});
    CK_OBJECT_HANDLE handle = 0;
    check(f->C_CreateObject(session, object.data(), object.size(), &handle), "C_CreateObject");
    f->C_CloseSession(session);
  });
}

void SoftHsmTokenStore::forbid_signing(const std::string& token) {
  with_module([&](CK_FUNCTION_LIST_PTR f) {
    CK_SESSION_HANDLE session = user_session(f, token);
    CK_OBJECT_CLASS key_class = CKO_PRIVATE_KEY;
    CK_ATTRIBUTE search{CKA_CLASS, &key_class, sizeof key_class};
    check(f->C_FindObjectsInit(session, &search, 1), "C_FindObjectsInit");
    // One fetch of at most 16 handles, so keys beyond the sixteenth would keep their setting.
    CK_OBJECT_HANDLE keys[16];
    CK_ULONG found = 0;
    check(f->C_FindObjects(session, keys, 16, &found), "C_FindObjects");
    // Ends the search before the keys are changed, as a session can have one search active at a
    // time.
    f->C_FindObjectsFinal(session);
    CK_BBOOL no = CK_FALSE;
    for (CK_ULONG i = 0; i < found; ++i) {
      CK_ATTRIBUTE sign{CKA_SIGN, &no, sizeof no};
      check(f->C_SetAttributeValue(session, keys[i], &sign, 1), "C_SetAttributeValue");
    }
    f->C_CloseSession(session);
  });
}

std::vector<std::uint64_t> SoftHsmTokenStore::slot_ids() const {
  std::vector<std::uint64_t> ids;
  with_module([&](CK_FUNCTION_LIST_PTR f) {
    for (CK_SLOT_ID slot : list_slots(f)) ids.push_back(slot);
  });
  return ids;
}

std::uint64_t SoftHsmTokenStore::slot_of(const std::string& token) const {
  std::uint64_t slot = 0;
  with_module([&](CK_FUNCTION_LIST_PTR f) { slot = find_slot(f, token); });
  return slot;
}

// A slot that cannot be read gives an empty string, whereas slot_of throws for an unknown token.
std::string SoftHsmTokenStore::token_label_of(std::uint64_t slot) const {
  std::string label;
  with_module([&](CK_FUNCTION_LIST_PTR f) { label = label_of(f, slot); });
  return label;
}

// Takes the message itself, because openssl does the hashing. Both files lie beside the key under
// fixed names, so each call overwrites those of the last.
Bytes openssl_signature(const std::filesystem::path& key, const Bytes& data) {
  const auto folder = key.parent_path();
  const auto input = folder / "to-sign.bin";
  const auto output = folder / "openssl.sig";
  write_bytes(input, data);
  const std::string command = std::string(LOM_OPENSSL) + " dgst -sha256 -sign " + quoted(key) + " -out " +
                              quoted(output) + " " + quoted(input);
  if (run_quietly(command) != 0) throw std::runtime_error("openssl dgst failed");
  return read_bytes(output);
}

std::string base64_of(const Bytes& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for fewer than two bytes. Four
  // bytes take one round and leave one over.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
  }
  // One byte left gives two characters and two padding signs: FF becomes /w==.
  if (bytes.size() - i == 1) {
    const unsigned v = bytes[i] << 16;
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
  } else if (bytes.size() - i == 2) {
    const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='};
  }
  return out;
}

}  // namespace lom::pkcs11::testing
