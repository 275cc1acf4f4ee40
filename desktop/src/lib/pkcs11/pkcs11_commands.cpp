/*
 * Lists the tokens that vendor modules can see and signs data with one of them, turning results
 * into plain structs and JSON. Discovery skips whatever fails and needs no PIN, while signing
 * stops at the first failure and returns its message. Signing follows a fixed order: decode, open
 * the module, check the slot, open a session, log in, find the key, sign, attach the certificate.
 * No state is kept between calls; each one opens the module again.
 */
#include "pkcs11/pkcs11_commands.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <system_error>

#include "pkcs11/base64_text.hpp"
#include "pkcs11/pkcs11_messages.hpp"
#include "pkcs11/pkcs11_module.hpp"
#include "pkcs11/signing_key_choice.hpp"
#include "pkcs11/token_certificate.hpp"
#include "pkcs11/token_text.hpp"
#include "pkcs11/wiped_secret.hpp"

namespace lom {

namespace {

using namespace lom::pkcs11;

// Checked before any load: the page passes a dozen vendors' default paths on
// every discovery, and most of them are not installed.
bool path_exists(const std::string& path) {
  // The error_code overload keeps a bad path from throwing; an unreadable one counts as absent.
  // Going through u8string makes the bytes count as UTF-8 instead of the Windows code page.
  std::error_code error;
  const auto status =
      std::filesystem::status(std::filesystem::path(std::u8string(path.begin(), path.end())), error);
  return !error && std::filesystem::exists(status);
}

// A module that does not open or list its slots adds nothing. A slot whose label, session or
// certificate fails still gets an entry, with those fields left empty.
void append_module_tokens(const std::string& path, std::vector<Pkcs11TokenEntry>& entries) {
  auto module = open_pkcs11_module(path);
  if (!module) return;
  auto slots = (*module)->slots_with_token();
  if (!slots) return;
  for (CK_SLOT_ID slot : *slots) {
    Pkcs11TokenEntry entry{path, static_cast<std::uint64_t>(slot), {}, {}, {}};
    if (auto label = (*module)->token_label(slot)) entry.token_label = trim_white_space(utf8_lossy(*label));
    // Without CKF_RW_SESSION this is a read-only session, and no login follows, so only objects
    // readable without a PIN can be found.
    if (auto session = (*module)->open_session(slot, CKF_SERIAL_SESSION)) {
      if (auto certificate = find_token_certificate(*session)) {
        entry.cert_b64 = certificate_to_base64(*certificate);
        entry.cert_label = std::move(certificate->label);
      }
    }
    entries.push_back(std::move(entry));
  }
}

bool slot_listed(const std::vector<CK_SLOT_ID>& slots, std::uint64_t slot_id) {
  // Compared at the platform's slot id width: on Windows ids are 32-bit, so
  // a larger slotId never matches.
  if (slot_id > std::numeric_limits<CK_SLOT_ID>::max()) return false;
  // Without the range check, slot 4294967297 would narrow to 1 on Windows and match slot 1.
  return std::ranges::find(slots, static_cast<CK_SLOT_ID>(slot_id)) != slots.end();
}

}  // namespace

// ordered_json keeps insertion order, so the order of these assignments is the order of the keys.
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

// dump() throws on strings that are not valid UTF-8, so the fields must be UTF-8 by now.
std::string serialize_token_entry(const Pkcs11TokenEntry& entry) { return to_json(entry).dump(); }

std::string serialize_sign_result(const Pkcs11SignResult& result) { return to_json(result).dump(); }

std::vector<Pkcs11TokenEntry> pkcs11_discover(const std::vector<std::string>& module_paths) {
  std::vector<Pkcs11TokenEntry> entries;
  // One module at a time: each is finalised and unloaded before the next loads.
  for (const std::string& path : module_paths) {
    if (!path_exists(path)) continue;
    append_module_tokens(path, entries);
  }
  return entries;
}

std::expected<Pkcs11SignResult, std::string> pkcs11_sign(const std::string& module_path,
                                                         std::uint64_t slot_id, std::string pin,
                                                         const std::string& data_b64) {
  WipedSecret secret(pin);

  // Decoding comes first, so malformed input never loads a module or uses up a PIN attempt.
  auto data = decode_base64(data_b64);
  if (!data) return std::unexpected(format_invalid_data_error(data.error()));

  auto module = open_pkcs11_module(module_path);
  if (!module) return std::unexpected(module.error());

  // Slots are listed afresh, because the token may have been removed since discovery.
  auto slots = (*module)->slots_with_token();
  if (!slots) return std::unexpected(format_slot_list_error(slots.error()));
  if (!slot_listed(*slots, slot_id)) return std::unexpected(token_unavailable_error());

  auto session =
      (*module)->open_session(static_cast<CK_SLOT_ID>(slot_id), CKF_SERIAL_SESSION | CKF_RW_SESSION);
  if (!session) return std::unexpected(format_session_error(session.error()));

  auto login = session->login_user(secret.view());
  // Wiped before the login result is tested, so a refused PIN is cleared as well.
  secret.wipe();
  if (!login) return std::unexpected(format_login_error(login.error()));

  // key_search stores pointers to these two locals, so they must stay alive until find_objects
  // returns. Private keys are normally visible only after login, so the search has to follow it.
  CK_OBJECT_CLASS key_class = CKO_PRIVATE_KEY;
  CK_BBOOL can_sign = CK_TRUE;
  std::array<CK_ATTRIBUTE, 2> key_search{{
      {CKA_CLASS, &key_class, sizeof key_class},
      {CKA_SIGN, &can_sign, sizeof can_sign},
  }};
  auto keys = session->find_objects(key_search);
  if (!keys) return std::unexpected(format_key_search_error(keys.error()));
  if (keys->empty()) return std::unexpected(no_signing_key_error());

  // With several key pairs, the certificate sent along decides the key.
  std::optional<FoundCertificate> certificate;
  bool certificate_looked_up = false;
  // The first key is the fallback: it is used when it is the only one, or when there is no
  // certificate to choose by.
  CK_OBJECT_HANDLE key = keys->front();
  if (keys->size() > 1) {
    certificate = find_first_certificate(*session);
    certificate_looked_up = true;
    if (certificate) key = choose_signing_key(*session, *keys, certificate->handle);
  }

  // This mechanism hashes inside the module, so it takes the whole data and not a digest.
  auto signature = session->sign(key, CKM_SHA256_RSA_PKCS, *data);
  if (!signature) return std::unexpected(format_sign_error(signature.error()));

  // The flag, not the optional, records the lookup: with two keys and no certificate, the search
  // is not repeated. A missing certificate is no failure and gives an empty cert_b64.
  if (!certificate_looked_up) certificate = find_first_certificate(*session);
  return Pkcs11SignResult{encode_base64(*signature),
                          certificate ? certificate_to_base64(certificate->certificate) : std::string()};
}

}  // namespace lom
