/*
 * Builds the failure texts by putting a fixed Romanian head in front of the detail the caller
 * passes; two conditions have no detail and answer a fixed sentence.
 */
#include "pkcs11/pkcs11_messages.hpp"

namespace lom::pkcs11 {

namespace {

// Adds nothing between the parts, so each head passed in must end with its own colon and space.
std::string join(std::string_view head, std::string_view detail) {
  std::string text(head);
  text += detail;
  return text;
}

// The head comes without punctuation here: head "Init", path "/a.so" and detail "x" give "Init
// (/a.so): x".
std::string with_path(std::string_view head, std::string_view path, std::string_view detail) {
  std::string text(head);
  text += " (";
  text += path;
  text += "): ";
  text += detail;
  return text;
}

}  // namespace

// Written with "ş" (U+015F, s with cedilla) as the rest of the program's token texts.
std::string format_module_unreachable_error(std::string_view path, std::string_view detail) {
  return with_path("Modul PKCS#11 inaccesibil", path, detail);
}

std::string format_init_error(std::string_view path, std::string_view detail) {
  return with_path("Init PKCS#11 e\u015Fuat", path, detail);
}

std::string format_invalid_data_error(std::string_view detail) {
  return join("Date de semnat invalide: ", detail);
}

std::string format_slot_list_error(std::string_view detail) {
  return join("Listare sloturi e\u015Fuat\u0103: ", detail);
}

std::string token_unavailable_error() { return "Tokenul selectat nu mai e disponibil."; }

std::string format_session_error(std::string_view detail) {
  return join("Deschidere sesiune e\u015Fuat\u0103: ", detail);
}

std::string format_login_error(std::string_view detail) {
  return join("PIN incorect sau login e\u015Fuat: ", detail);
}

std::string format_key_search_error(std::string_view detail) {
  return join("C\u0103utare cheie privat\u0103 e\u015Fuat\u0103: ", detail);
}

std::string no_signing_key_error() { return "Nicio cheie privat\u0103 semnatar\u0103 pe token."; }

std::string format_sign_error(std::string_view detail) { return join("Semnare e\u015Fuat\u0103: ", detail); }

}  // namespace lom::pkcs11
